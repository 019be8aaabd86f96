// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVDocumentXml.h"

#include "base/KVXmlDocument.h"
#include "base/KVXmlText.h"
#include "base/KVXmlValues.h"
#include "base/KVXmlWriter.h"
#include "document/KVDaten.h"
#include "document/KVDiagramXml.h"
#include "document/KVEquationsXml.h"
#include "document/KVPictureXml.h"
#include "document/KVValueElements.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <ostream>

namespace {

constexpr int kMinZoom = 10; // the zoom box's range, percent
constexpr int kMaxZoom = 1000;

// Gives the local time as day.month.year hours:minutes:seconds for the root's date attribute.
// tm_mon counts from 0 and tm_year from 1900, so the values 0 and 100 are written as 01 and 2000.
RVPStr DateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the struct given here, where localtime would return storage shared by the
    // whole process.
    localtime_r(&now, &local);
    // Six ints of at most 11 characters, five separators and the final null need 72, so even the
    // widest values fit.
    char text[96];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    RVPStr result;
    for (const char* c = text; *c; ++c)
        result.AppendChar(static_cast<char16_t>(*c));
    return result;
}

// The editor line of a function entry: label, parameters, " = ", expression
// (the texts as stored), built in line (whose room is kept from one entry to
// the next) unless it is the expression alone, as every line read from a
// file is until evaluated.
std::u16string_view FunctionLine(const CpxObj& entry, const KVStoredLineTexts& stored, std::u16string& line)
{
    // The result is a view, here of the stored expression and otherwise of line. It must be used
    // before the next call, which overwrites line.
    if (entry.Label().IsEmpty() && stored.parameters.empty())
        return stored.expression;
    line.assign(entry.Label().View());
    line.append(stored.parameters);
    // Label "f", parameters "(x)" and expression "x^2" give "f(x) = x^2"; without an expression
    // the line stays "f(x)", with no dangling equals sign.
    if (!line.empty() && !entry.m_expression.IsEmpty())
        line.append(u" = ");
    line.append(stored.expression);
    return line;
}

// Items are numbered from 0, and ReadHistory uses that number directly as the array index.
void WriteHistory(const char16_t* name, const KVComboData& history, KVXmlOut root)
{
    KVXmlElement element(root, name);
    // The cap keeps the loop inside m_Items even if m_Count is larger than the array.
    const int count = std::min<int>(history.m_Count, KVComboData::kMaxItems);
    for (int i = 0; i < count; ++i)
        AddNumberedTextElement(u"Item", i, history.m_Items[i], element.Out());
}

// Writes each template as Item0, Item1 and so on, the numbers being the list positions that
// ReadSolve goes back to. The list is not const because the current position is set at the end.
void WriteSolveTemplates(AuflVorlageObj& templates, KVXmlOut root)
{
    KVXmlElement solve(root, u"Solve");
    int i = 0;
    for (const AuflVorlageStruct& entry : templates) {
        KVXmlElement itemElement(solve.Out(), u"Item", i);
        const KVXmlOut item = itemElement.Out();
        // Template 0 goes out without its name, so reading a file written here leaves the name of
        // entry 0 as it was.
        if (i > 0)
            AddTextElement(u"Name", entry.m_Name, item);
        if (entry.m_ParamList.Count() > 0) {
            RVPStr count;
            count.AppendInt(entry.m_ParamList.Count());
            KVXmlElement params(item, u"ParamList");
            params.AddProperty(u"count", count.Buffer());
            // Parameters count from 1 although the items around them count from 0; ReadTemplate
            // subtracts the 1 again.
            int k = 1;
            for (const RVPStr& param : entry.m_ParamList)
                AddNumberedTextElement(u"Param", k++, param, params.Out());
        }
        AddTextElement(u"ErgStr", entry.m_ErgStr, item);
        AddTextElement(u"KeepStr", entry.m_KeepStr, item);
        AddTextElement(u"KeeptogetherStr", entry.m_KeeptogetherStr, item);
        AddUShortElement(u"Mode", static_cast<uint16_t>(entry.m_Mode), item);
        AddUShortElement(u"Range", static_cast<uint16_t>(entry.m_Range), item);
        AddUShortElement(u"Append", static_cast<uint16_t>(entry.m_Append), item);
        ++i;
    }
    // Leaves the last template current. The test keeps an empty list from being sent to position
    // -1.
    if (templates.Count() > 0)
        templates.Goto(templates.Count() - 1);
}

// Each flag bit gets an element of its own with 0 or 1, so the file does not depend on where the
// bits lie in m_EditorFlags. An element added here also needs its branch in ReadEditor, which
// passes over names it does not know.
void WriteEditor(const KVDaten& data, KVXmlOut root)
{
    KVXmlElement editorElement(root, u"Editor");
    const KVXmlOut editor = editorElement.Out();
    auto flag = [&](const char16_t* name, uint32_t bit) {
        AddIntElement(name, (data.m_EditorFlags & bit) ? 1 : 0, editor);
    };
    flag(u"FractionDisplay", KVDaten::kFractionDisplay);
    flag(u"Brackets", KVDaten::kBrackets);
    flag(u"HideDiags", KVDaten::kHideDiags);
    flag(u"MarkLabels", KVDaten::kMarkLabels);
    AddIntElement(u"Zoom", data.m_Zoom, editor);
    AddIntElement(u"PageLandscape", data.m_PageLandscape, editor);
    KVDaten::WriteFontElement(editor, data.m_EditorFont);
    AddUnsignedElement(u"ScrollLine", data.m_ScrollLine, editor);
    AddUnsignedElement(u"ScrollPosX", data.m_ScrollPosX, editor);
    AddUnsignedElement(u"ScrollPosY", data.m_ScrollPosY, editor);
    AddUnsignedElement(u"SelStart", data.m_SelStart, editor);
    AddUnsignedElement(u"SelEnd", data.m_SelEnd, editor);
}

// The three X and three Y texts are numbered 0 to 2, the range ReadApproximation accepts. The
// texts go out as they stand, so any conversion to the file's number format has to be done before
// the call.
void WriteApproximation(const KVDaten& data, KVXmlOut root)
{
    KVXmlElement approxElement(root, u"ApproximationData");
    const KVXmlOut approx = approxElement.Out();
    for (int i = 0; i < 3; ++i) {
        AddNumberedTextElement(u"XStr", i, data.m_Approx.m_XStr[i], approx);
        AddNumberedTextElement(u"YStr", i, data.m_Approx.m_YStr[i], approx);
    }
    AddTextElement(u"ErgStr", data.m_Approx.m_ErgStr, approx);
    AddTextElement(u"ParamStr", data.m_Approx.m_ParamStr, approx);
    AddIntElement(u"CurGraph", data.m_Approx.m_CurGraph ? 1 : 0, approx);
    AddIntElement(u"NumPts", data.m_Approx.m_NumPts, approx);
    AddUShortElement(u"Mode", static_cast<uint16_t>(data.m_Approx.m_Mode), approx);
}

} // namespace

// Streams the whole document in one pass under a single root element. beforeLine, when given,
// supplies the stored texts of a function line just before that line is written, so the lines need
// not all be converted at once. diagrams, when given, is written in place of the document's own
// diagram list. The result is true only if both the writer and the stream ended without an error.
bool WriteDocumentXml(KVDaten& data, std::ostream& out, DiagDataPtArrObj* diagrams,
                      const std::function<KVStoredLineTexts(CpxObj&)>& beforeLine)
{
    // Every element goes straight to the file as it is written: no tree.
    KVXmlWriter writer(out, RVPStr(u"utf-8"));
    writer.Begin(RVPStr(u"1.0"));
    const KVXmlOut file(writer);
    {
        // The root element lives in a block of its own, so it and everything nested in it are gone
        // before writer.Finish() runs.
        KVXmlElement rootElement(file, u"Kalvora_Document");
        rootElement.AddProperty(u"version", kDocumentFormatVersion);
        rootElement.AddProperty(u"date", DateText().Buffer());
        const KVXmlOut root = rootElement.Out();

        FunctionArrObj& functions = *data.m_FunctionList;
        {
            KVXmlElement functionsElement(root, u"Functions");
            RVPStr count;
            // The placeholder is not counted: a list of four entries gives "3". An empty list
            // gives "0" instead of "-1".
            count.AppendInt(std::max(0, functions.Count() - 1));
            functionsElement.AddProperty(u"count", count.Buffer());
            std::u16string line;
            // Measured once, not at every line.
            constexpr std::u16string_view kFunction = u"Function";
            int n = 0;
            for (CpxObj& entry : functions) {
                if (n > 0) { // the placeholder entry 0 is not written
                    // Without a callback the entry's own expression and parameter texts are
                    // written.
                    const KVStoredLineTexts stored = beforeLine
                        ? beforeLine(entry)
                        : KVStoredLineTexts{entry.m_expression.Buffer(), entry.ParamText().Buffer()};
                    functionsElement.Out().AddEscapedValue(kFunction, n, FunctionLine(entry, stored, line));
                }
                ++n;
            }
        }
        WriteHistory(u"ResultHistory", data.m_ResultHistory, root);
        WriteHistory(u"KeepHistory", data.m_KeepHistory, root);
        WriteHistory(u"KeeptogetherHistory", data.m_KeeptogetherHistory, root);
        WriteHistory(u"SinglevalueHistory", data.m_SinglevalueHistory, root);
        WriteSolveTemplates(data.m_SolveTemplates, root);
        WriteEditor(data, root);
        WriteApproximation(data, root);

        // Diagrams are numbered from 1 in list order, whichever list is used; ReadDocumentXml
        // turns the number back into index n - 1.
        int n = 1;
        const auto writeDiagram = [&](DiagDataObj& diagram) {
            KVXmlElement element(root, u"Diagram", n++);
            WriteDiagramXml(diagram, element.Out(), nullptr);
        };
        if (diagrams) {
            for (DiagDataObj* diagram : *diagrams)
                writeDiagram(*diagram);
        } else {
            for (DiagDataObj& diagram : *data.m_DiagramList)
                writeDiagram(diagram);
        }
        n = 1;
        for (const PictureObj& picture : *data.m_PictureList) {
            if (picture.HasData()) {
                KVXmlElement element(root, u"Picture", n);
                WritePictureXml(picture, element.Out());
            }
            // The number advances for a picture without data too, so it keeps meaning the list
            // position. With data in the first and third of three pictures, Picture1 and Picture3
            // are written, and the third returns to index 2.
            ++n;
        }
        n = 1;
        for (const EquationsObj& equations : *data.m_EquationsList) {
            KVXmlElement element(root, u"Equations", n++);
            WriteEquationsXml(equations, element.Out());
        }
        // An empty list writes no element at all, and the reader then leaves the list alone. The
        // same holds for the open panels below.
        if (data.m_Submodules.Count() > 0) {
            KVXmlElement modules(root, u"Submodules");
            n = 1;
            for (const RVPStr& path : data.m_Submodules)
                AddNumberedTextElement(u"Module", n++, path, modules.Out());
        }
        if (data.m_OpenPanels.Count() > 0) {
            KVXmlElement panels(root, u"OpenPanels");
            n = 1;
            for (int code : data.m_OpenPanels)
                AddNumberedIntElement(u"Panel", n++, code, panels.Out());
        }
    }
    // Finish comes first because it may still write; the stream's state is meaningful only after
    // it.
    return writer.Finish() && out.good();
}

// Parses the stream, copies the tree into data and then clamps the values. error, endedEarly and
// line may be null where tested here; the last two are set only on failure, so the caller must
// give them starting values. After a failure data can hold part of the document, since the parser
// is given data as well.
bool LoadDocumentXml(KVDaten& data, std::istream& in, wxString* error, bool* endedEarly, int* line)
{
    KVXmlDocument document(&data);
    // Whatever the parse ends with, no graph keeps Y values owed to it.
    struct Settled {
        KVDaten& data;
        ~Settled() { data.SettleOwedYZeros(); }
    } settled{data};
    // Both returns below run the destructor of settled, and they do so before document is
    // destroyed, because it was declared later.
    if (!document.Load(in, error)) {
        if (endedEarly)
            *endedEarly = document.LoadEndedEarly();
        if (line)
            *line = document.LoadErrorLine();
        return false;
    }
    ReadDocumentXml(data, document);
    // Runs after every section is read, so it sees the final values whatever order the elements
    // came in.
    data.ClampLoadedValues();
    return true;
}

namespace {

// Puts each line at the list position its number names, so "Function12" fills entry 12 and the
// order of the elements does not matter. The count attribute is not used.
void ReadFunctions(KVDaten& data, const KVXmlNode& element)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        // Entry 0 is the placeholder: "Function0" names no line.
        const int n = HasXmlNamePrefix(child->GetName(), u"Function") ? ElementNumber(child->GetName(), 8) : -1;
        // The test for n < 1 comes first, so neither a foreign name (-1) nor number 0 moves the
        // list to the placeholder.
        if (n < 1 || !GotoElement(*data.m_FunctionList, n, &data.ReadBudget()))
            continue;
        RVPStr& expression = data.m_FunctionList->Current().m_expression;
        // The whole line, label and parameters included, lands in the expression; nothing is split
        // here. Unescaping must follow the read, as it undoes the escaping of AddEscapedValue on
        // the text in place.
        ReadXmlText(*child, expression);
        UnescapeControlChars(expression);
    }
}

// Fills the slots named by the item numbers. The caller passes the history to fill, so the four
// histories share this code.
void ReadHistory(KVComboData& history, const KVXmlNode& element)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const int i = HasXmlNamePrefix(child->GetName(), u"Item") ? ElementNumber(child->GetName(), 4) : -1;
        // A number outside the array is skipped, which also covers the -1 of a foreign name.
        if (i < 0 || i >= KVComboData::kMaxItems)
            continue;
        ReadXmlText(*child, history.m_Items[i]);
        // The count becomes the highest index read plus one: Item2 alone gives 3, and slots 0 and
        // 1 keep what they held. Taking the maximum keeps items that come out of order from
        // lowering it.
        history.m_Count = std::max<uint32_t>(history.m_Count, static_cast<uint32_t>(i) + 1);
    }
}

// Reads one solve template. A field whose element is absent keeps its value, and unknown names are
// ignored.
void ReadTemplate(AuflVorlageStruct& entry, const KVXmlNode& item, KVElementBudget& budget)
{
    for (const KVXmlNode* child = item.GetChildren(); child; child = child->GetNext()) {
        const RVPStr& name = child->GetName();
        if (IsXmlName(name, u"Name"))
            ReadXmlText(*child, entry.m_Name);
        else if (IsXmlName(name, u"ErgStr"))
            ReadXmlText(*child, entry.m_ErgStr);
        else if (IsXmlName(name, u"KeepStr"))
            ReadXmlText(*child, entry.m_KeepStr);
        else if (IsXmlName(name, u"KeeptogetherStr"))
            ReadXmlText(*child, entry.m_KeeptogetherStr);
        else if (IsXmlName(name, u"Mode"))
            entry.m_Mode = ReadShortValue(*child);
        else if (IsXmlName(name, u"Range"))
            entry.m_Range = ReadShortValue(*child);
        else if (IsXmlName(name, u"Append"))
            entry.m_Append = ReadShortValue(*child);
        else if (IsXmlName(name, u"ParamList")) {
            for (const KVXmlNode* param = child->GetChildren(); param; param = param->GetNext()) {
                const int k = HasXmlNamePrefix(param->GetName(), u"Param") ? ElementNumber(param->GetName(), 5) : -1;
                // Param1 goes to index 0. A foreign name gives k = -1 and so asks for index -2,
                // which relies on GotoElement refusing negative positions.
                if (GotoElement(entry.m_ParamList, k - 1, &budget))
                    ReadXmlText(*param, entry.m_ParamList.Current());
            }
        }
    }
}

// Item numbers are used as list positions without subtracting 1, since WriteSolveTemplates counts
// from 0. The same budget covers the templates and the parameters inside them.
void ReadSolve(KVDaten& data, const KVXmlNode& element)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const int i = HasXmlNamePrefix(child->GetName(), u"Item") ? ElementNumber(child->GetName(), 4) : -1;
        if (GotoElement(data.m_SolveTemplates, i, &data.ReadBudget()))
            ReadTemplate(data.m_SolveTemplates.Current(), *child, data.ReadBudget());
    }
}

// Changes one bit and leaves the others: flags 5 with bit 4 off gives 1, and with bit 2 on gives
// 7.
void SetBit(uint32_t& flags, uint32_t bit, bool on)
{
    flags = on ? (flags | bit) : (flags & ~bit);
}

// Takes over the elements present; the rest of the editor state stays as it was. Zoom is clamped
// on reading, so a stored 5 becomes 10 and a stored 5000 becomes 1000.
void ReadEditor(KVDaten& data, const KVXmlNode& element)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const RVPStr& name = child->GetName();
        if (IsXmlName(name, u"FractionDisplay"))
            SetBit(data.m_EditorFlags, KVDaten::kFractionDisplay, ReadFlagValue(*child));
        else if (IsXmlName(name, u"Brackets"))
            SetBit(data.m_EditorFlags, KVDaten::kBrackets, ReadFlagValue(*child));
        else if (IsXmlName(name, u"HideDiags"))
            SetBit(data.m_EditorFlags, KVDaten::kHideDiags, ReadFlagValue(*child));
        else if (IsXmlName(name, u"MarkLabels"))
            SetBit(data.m_EditorFlags, KVDaten::kMarkLabels, ReadFlagValue(*child));
        else if (IsXmlName(name, u"Zoom"))
            data.m_Zoom = std::clamp(ReadIntValue(*child), kMinZoom, kMaxZoom);
        else if (IsXmlName(name, u"PageLandscape"))
            data.m_PageLandscape = ReadIntValue(*child);
        else if (IsXmlName(name, u"ScrollLine"))
            data.m_ScrollLine = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"ScrollPosX"))
            data.m_ScrollPosX = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"ScrollPosY"))
            data.m_ScrollPosY = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"SelStart"))
            data.m_SelStart = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"SelEnd"))
            data.m_SelEnd = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"Font")) {
            ReadFontRecordXml(data.m_EditorFont, child);
            // A size of 0 or below, as a damaged file could hold, becomes 1.
            data.m_EditorFont.m_size = std::max(1, data.m_EditorFont.m_size);
        }
    }
}

// The switch for the current graph is read from "CurGraph" or from "Options", and any value above
// 0 turns it on. If both occur, the later one in the file decides.
void ReadApproximation(KVDaten& data, const KVXmlNode& element)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const RVPStr& name = child->GetName();
        if (HasXmlNamePrefix(name, u"XStr") || HasXmlNamePrefix(name, u"YStr")) {
            // Both prefixes are four characters long, so one offset serves both: "YStr2" gives 2.
            const int i = ElementNumber(name, 4);
            // The range test guards the fixed arrays of three; the first letter then selects the X
            // or the Y array.
            if (i >= 0 && i < 3)
                ReadXmlText(*child, (name.At(0) == u'X' ? data.m_Approx.m_XStr : data.m_Approx.m_YStr)[i]);
        } else if (IsXmlName(name, u"ErgStr"))
            ReadXmlText(*child, data.m_Approx.m_ErgStr);
        else if (IsXmlName(name, u"ParamStr"))
            ReadXmlText(*child, data.m_Approx.m_ParamStr);
        else if (IsXmlName(name, u"CurGraph") || IsXmlName(name, u"Options"))
            data.m_Approx.m_CurGraph = ReadIntValue(*child) > 0;
        else if (IsXmlName(name, u"NumPts"))
            data.m_Approx.m_NumPts = ReadIntValue(*child);
        else if (IsXmlName(name, u"Mode"))
            data.m_Approx.m_Mode = ReadShortValue(*child);
    }
}

// Shared reader for lists whose elements are a prefix and a number from 1. read gets the list's
// current element and the node, so it depends on GotoElement having made the wanted position
// current.
template <typename List, typename Read>
void ReadNumberedList(List& list, const KVXmlNode& element, std::u16string_view prefix, KVElementBudget& budget,
                      Read read)
{
    const auto length = static_cast<uint32_t>(prefix.size());
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const RVPStr& name = child->GetName();
        // With prefix "Module", "Module3" gives 3 and the path goes to index 2. A name without the
        // prefix gives -1, so the position asked for is negative.
        const int n = HasXmlNamePrefix(name, prefix) ? ElementNumber(name, length) : -1;
        if (GotoElement(list, n - 1, &budget))
            read(list.Current(), *child);
    }
}

} // namespace

// Hands each top-level element to the reader for its name. Sections may come in any order, a
// missing one leaves its part of data unchanged, and a root with another name reads nothing.
void ReadDocumentXml(KVDaten& data, const KVXmlDocument& tree)
{
    const KVXmlNode* root = tree.GetRoot();
    if (!root || !IsXmlName(root->GetName(), u"Kalvora_Document"))
        return;
    // The numbered lists read here draw on one budget, so a limit on elements holds for the
    // document as a whole and not for each list separately.
    KVElementBudget& budget = data.ReadBudget();
    for (const KVXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != KVXML_ELEMENT_NODE)
            continue;
        const RVPStr& name = child->GetName();
        if (IsXmlName(name, u"Functions"))
            ReadFunctions(data, *child);
        else if (IsXmlName(name, u"ResultHistory"))
            ReadHistory(data.m_ResultHistory, *child);
        else if (IsXmlName(name, u"KeepHistory"))
            ReadHistory(data.m_KeepHistory, *child);
        else if (IsXmlName(name, u"KeeptogetherHistory"))
            ReadHistory(data.m_KeeptogetherHistory, *child);
        else if (IsXmlName(name, u"SinglevalueHistory"))
            ReadHistory(data.m_SinglevalueHistory, *child);
        else if (IsXmlName(name, u"Solve"))
            ReadSolve(data, *child);
        else if (IsXmlName(name, u"Editor"))
            ReadEditor(data, *child);
        else if (IsXmlName(name, u"ApproximationData"))
            ReadApproximation(data, *child);
        else if (HasXmlNamePrefix(name, u"Diagram")) {
            // The offset is the length of the prefix "Diagram"; it must change with the name. The
            // same goes for the 7 and the 9 below.
            const int n = ElementNumber(name, 7);
            if (GotoElement(*data.m_DiagramList, n - 1, &budget))
                ReadDiagramXml(data.m_DiagramList->Current(), *child, &budget, data.m_DocumentFolder,
                               data.SectionOwedYZeros());
        } else if (HasXmlNamePrefix(name, u"Picture")) {
            const int n = ElementNumber(name, 7);
            if (GotoElement(*data.m_PictureList, n - 1, &budget))
                ReadPictureXml(data.m_PictureList->Current(), *child);
        } else if (HasXmlNamePrefix(name, u"Equations")) {
            const int n = ElementNumber(name, 9);
            if (GotoElement(*data.m_EquationsList, n - 1, &budget))
                ReadEquationsXml(data.m_EquationsList->Current(), *child);
        } else if (IsXmlName(name, u"Submodules")) {
            ReadNumberedList(data.m_Submodules, *child, u"Module", budget,
                             [](RVPStr& path, const KVXmlNode& e) { ReadXmlText(e, path); });
        } else if (IsXmlName(name, u"OpenPanels")) {
            ReadNumberedList(data.m_OpenPanels, *child, u"Panel", budget,
                             [](int& code, const KVXmlNode& e) { code = ReadIntValue(e); });
        }
    }
}

// Reads one flat child node into the diagram named in a partly built tree. Every Diagram element
// under the root receives the child, but a diagram is returned only when there is exactly one, so
// the result is never ambiguous.
DiagDataObj* ReadDocumentXml(KVDaten& data, const KVXmlDocument& partial, const KVXmlFlatNode& child)
{
    const KVXmlNode* root = partial.GetRoot();
    if (!root || !IsXmlName(root->GetName(), u"Kalvora_Document"))
        return nullptr;
    DiagDataObj* readInto = nullptr;
    int diagrams = 0;
    for (const KVXmlNode* top = root->GetChildren(); top; top = top->GetNext()) {
        if (top->GetType() != KVXML_ELEMENT_NODE || !HasXmlNamePrefix(top->GetName(), u"Diagram"))
            continue;
        ++diagrams;
        const int n = ElementNumber(top->GetName(), 7);
        // Cleared for each Diagram element, so a position that cannot be reached does not leave
        // the previous diagram as the result.
        readInto = nullptr;
        if (GotoElement(*data.m_DiagramList, n - 1, &data.ReadBudget())) {
            readInto = &data.m_DiagramList->Current();
            ReadDiagramChildXml(*readInto, child);
        }
    }
    // With Diagram2 alone in the tree, the child goes to index 1 and that diagram is returned.
    // With none or several, the result is null.
    return diagrams == 1 ? readInto : nullptr;
}
