// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVLegacyDocument.h"

#include "base/KVXmlValues.h"
#include "base/ParamsObj.h"
#include "document/KVDaten.h"
#include "document/KVDocumentPaths.h"
#include "document/KVLegacySections.h"
#include "document/KVValueElements.h"
#include "eval/ParserObj.h"
#include "eval/TextScanners.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <fstream>
#include <istream>

namespace {

// Reads an older text document by taking lines off one stream and storing each value in a KVDaten.
// Read checks the version line, then splits each line into key, number and value; FindMainKey
// picks a Key from a table and ApplyMainKey stores the value, while unknown keys go to the
// picture, equations and diagram sections. Some keys select the current element that later lines
// fill, so the order of lines matters. Handlers may consume further lines or bytes from the same
// stream, so nothing may read ahead. The function block and function file importers rebuild the
// function list behind a placeholder entry.
enum class Key {
    CurrentFunction,
    FunctionText,
    FunctionName,
    PostTerm,
    FunctionFile,
    SearchString,
    KeepString,
    SolveMode,
    SolveRange,
    SolveAppend,
    FunctionCount,
    SolverResult,
    SolverParameter,
    SolverMode,
    SolverRange,
    SolverOptions,
    ScreenMode,
    EditorFont,
    EditorFontSize,
    EditorFontStyle,
    EditorFontColour,
    ScreenSplit,
    SinglevalueHistory,
    ResultHistory,
    ParameterHistory,
    FractionDisplay,
    Brackets,
    EditorScrollPos,
    EditorSelStart,
    EditorSelEnd,
    ApproxX,
    ApproxY,
    ApproxName,
    ApproxValues,
    ApproxOptions,
    ApproxMode,
    Diagram,
    Zoom,
    PageLandscape,
    HideDiags,
    EditorScrollPosX,
    MarkLabels,
    Picture,
    SolverKeepTogether,
    KeepTogetherHistory,
    EditorScrollPosY,
    SolverTemplate,
    SolverParamCount,
    SolverTemplateName,
    Equations,
};

// The text is a view of a string literal, so an entry owns nothing and the table can be built at
// compile time.
struct KeyEntry {
    std::u16string_view text;
    Key key;
};

// Searched in this order; a line's key text must be a prefix of the key.
constexpr KeyEntry kMainKeys[] = {
    {u"Ak._Funktion_NR", Key::CurrentFunction},
    {u"Funktion_#", Key::FunctionText},
    {u"Fu.-Name_#", Key::FunctionName},
    {u"Post_Term", Key::PostTerm},
    {u"Fkt_Datei_Name", Key::FunctionFile},
    {u"SuchString", Key::SearchString},
    {u"ErhaltString", Key::KeepString},
    {u"AuflsMode", Key::SolveMode},
    {u"AuflsBereich", Key::SolveRange},
    {u"Anhngen", Key::SolveAppend},
    {u"Funktions_Anz", Key::FunctionCount},
    {u"Solver_Ergebnis", Key::SolverResult},
    {u"Solver_Parameter", Key::SolverParameter},
    {u"Solver_Mode", Key::SolverMode},
    {u"Solver_Bereich", Key::SolverRange},
    {u"Solver_Optionen", Key::SolverOptions},
    {u"Bildschirm_Mode", Key::ScreenMode},
    {u"Editor_Font", Key::EditorFont},
    {u"Editor_Fontsize", Key::EditorFontSize},
    {u"Editor_Fontstyle", Key::EditorFontStyle},
    {u"Editor_Fontcolor", Key::EditorFontColour},
    {u"Bildschirm_Teilung", Key::ScreenSplit},
    {u"Einzelwert_History#", Key::SinglevalueHistory},
    {u"Ergebnis_History#", Key::ResultHistory},
    {u"Parameter_History#", Key::ParameterHistory},
    {u"Bruchdarstellung", Key::FractionDisplay},
    {u"Klammern_anzeigen", Key::Brackets},
    {u"Editor_Scrollpos", Key::EditorScrollPos},
    {u"Editor_SelAnf", Key::EditorSelStart},
    {u"Editor_SelEnde", Key::EditorSelEnd},
    {u"Naeherung_X#", Key::ApproxX},
    {u"Naeherung_Y#", Key::ApproxY},
    {u"Naeherung_Bezeichnung", Key::ApproxName},
    {u"Naeherung_Werte", Key::ApproxValues},
    {u"Naeherung_Optionen", Key::ApproxOptions},
    {u"Naeherung_Modus", Key::ApproxMode},
    {u"[Diagramm", Key::Diagram},
    {u"Zoom", Key::Zoom},
    {u"SeiteQuer", Key::PageLandscape},
    {u"Diagramme_verstecken", Key::HideDiags},
    {u"Editor_ScrollposX", Key::EditorScrollPosX},
    {u"Labels_markieren", Key::MarkLabels},
    {u"[Picture", Key::Picture},
    {u"Solver_Zusammenhalten", Key::SolverKeepTogether},
    {u"Zusammenhalten_History#", Key::KeepTogetherHistory},
    {u"Editor_ScrollposY", Key::EditorScrollPosY},
    {u"[SolverVorlage", Key::SolverTemplate},
    {u"SolverParams_Anz", Key::SolverParamCount},
    {u"SolverVorlage_Name", Key::SolverTemplateName},
    {u"[Equations", Key::Equations},
};

// kMainKeys grouped by their first unit (all of them ASCII), each group in
// the table's order: a key text is compared only with the keys that begin
// as it does. Every line of a document is looked up here.
struct MainKeyIndex {
    // Table positions are stored as uint8_t below, so the table must stay under 256 keys.
    static constexpr size_t kCount = std::size(kMainKeys);
    std::array<uint8_t, kCount> entries{}; // indices into kMainKeys
    std::array<uint8_t, 129> groupStart{}; // entries of first unit c: [groupStart[c], groupStart[c + 1])
};

// Runs at compile time, so the repeated pass over the table for each of the 128 units costs
// nothing when a document is read.
constexpr MainKeyIndex MakeMainKeyIndex()
{
    MainKeyIndex index;
    size_t used = 0;
    for (size_t c = 0; c < 128; ++c) {
        // The group start is noted before its entries are added. A unit that no key begins with
        // therefore gets the same start as the next unit, which is an empty range.
        index.groupStart[c] = static_cast<uint8_t>(used);
        // Going through the table in ascending order keeps its order inside each group.
        // FindMainKey depends on this, since the first match wins.
        for (size_t i = 0; i < MainKeyIndex::kCount; ++i)
            if (kMainKeys[i].text[0] == c)
                index.entries[used++] = static_cast<uint8_t>(i);
    }
    // The extra slot closes the group of unit 127, so that groupStart[c + 1] can be read for each
    // ASCII c.
    index.groupStart[128] = static_cast<uint8_t>(used);
    return index;
}

constexpr MainKeyIndex kMainKeyIndex = MakeMainKeyIndex();
// A key beginning with a unit of 128 or more would enter no group and leave the total short of
// kCount, so adding one stops the build here.
static_assert(kMainKeyIndex.groupStart[128] == MainKeyIndex::kCount, "every main key begins with an ASCII unit");

// Finds the first table key that begins with keyText, or null. The prefix rule lets numbered keys
// match: the line "Funktion_3:..." has the key text "Funktion_", which is a prefix of
// "Funktion_#". Shortened keys match as well, and table order decides between them: "E" gives
// "ErhaltString", the first key with that letter.
const KeyEntry* FindMainKey(const RVPStr& keyText)
{
    // An empty key text would be a prefix of every key: it names none.
    const uint32_t length = keyText.Length();
    // The second test also keeps the index into groupStart within its 129 slots.
    if (length == 0 || keyText.At(0) >= 128)
        return nullptr;
    const char16_t first = keyText.At(0);
    for (size_t k = kMainKeyIndex.groupStart[first]; k < kMainKeyIndex.groupStart[first + 1]; ++k) {
        const KeyEntry& entry = kMainKeys[kMainKeyIndex.entries[k]];
        // The size test comes first so that memcmp does not read past a key shorter than the key
        // text. It also separates "Editor_ScrollposX" from the shorter "Editor_Scrollpos", which
        // stands earlier in the table.
        if (entry.text.size() >= length &&
            std::memcmp(entry.text.data(), keyText.Buffer(), length * sizeof(char16_t)) == 0)
            return &entry;
    }
    return nullptr;
}

// Removes only the blank itself; tabs and other control units stay. A text of nothing but blanks
// becomes empty.
RVPStr TrimTrailingBlanks(const RVPStr& text)
{
    uint32_t end = text.Length();
    while (end > 0 && text.At(end - 1) == u' ')
        --end;
    RVPStr out;
    out.Assign(text.Buffer(), end);
    return out;
}

// Needs a zero-terminated text, because the zero is what ends the loop when there are only blanks.
RVPStr SkipLeadingBlanks(const char16_t* text)
{
    while (*text == u' ')
        ++text;
    return RVPStr(text);
}

// Copies up to count units from start; a start at or beyond the end gives an empty text.
RVPStr Substring(const RVPStr& text, uint32_t start, uint32_t count = UINT32_MAX)
{
    RVPStr out;
    // The count is compared with the units left rather than added to start, because start +
    // UINT32_MAX, the default, would wrap around.
    if (start < text.Length())
        out.Assign(text.Buffer() + start, std::min(count, text.Length() - start));
    return out;
}

// Holds the state of one reading pass. It keeps references to the document and the stream, so both
// must outlive it.
class LegacyReader {
public:
    LegacyReader(KVDaten& data, std::istream& in)
        : m_Data(data)
        , m_In(in)
    {
    }

    bool Read();

private:
    void ApplyMainKey(Key key, const LegacyKeyLine& line);
    void OfferToSections(const LegacyKeyLine& line);
    void SetHistoryItem(KVComboData& history, long n, const RVPStr& text);
    // The solver template that solver keys write to. It is whichever one the last "[SolverVorlage"
    // line selected, so such a line has to come before the keys that belong to it.
    AuflVorlageStruct& CurrentTemplate() { return m_Data.m_SolveTemplates.Current(); }

    KVDaten& m_Data;
    std::istream& m_In;
    // Taken from the first line. It decides how the editor font size is scaled and whether a
    // diagram is selected up front, and it is passed on with diagram keys.
    int m_Version = 0;
    // Turns false once a counted function block has been read, and is handed to the diagram
    // section with each key offered to it.
    bool m_SuffixBlank = true;
    // Collected from a "Post_Term" line or from a labelled line of a function block, and applied
    // only after the last line. A later find replaces an earlier one.
    RVPStr m_PendingPostProc;
    // Must stay declared after m_Data and m_In, since members are initialised in order of
    // declaration and this one uses both.
    KVLegacySections m_Sections{m_Data, m_In};
};

// Stores one history line at its own number. The count only grows, so lines may come in any order:
// item 4 makes the count at least 5, and a later item 1 leaves it there.
void LegacyReader::SetHistoryItem(KVComboData& history, long n, const RVPStr& text)
{
    // The number comes from the file and is used as an array index, so one outside the array drops
    // the line.
    if (n < 0 || n >= KVComboData::kMaxItems)
        return;
    history.m_Items[n].AssignExact(text);
    history.m_Count = std::max<uint32_t>(history.m_Count, static_cast<uint32_t>(n) + 1);
}

// Stores the value of one recognised key. The number forms of the value are worked out up front,
// and each case uses the form that suits its field. Older and newer spellings of a solver key
// share a case and fill the same field.
void LegacyReader::ApplyMainKey(Key key, const LegacyKeyLine& line)
{
    KVElementBudget& budget = m_Data.ReadBudget();
    FunctionArrObj& functions = *m_Data.m_FunctionList;
    const RVPStr& t = line.m_Value;
    const int v = line.IntValue();
    const auto u = line.UnsignedValue();
    // Zero clears the bit and any other value sets it; the remaining flags keep their state.
    const auto setBit = [&](uint32_t bit) {
        m_Data.m_EditorFlags = v ? (m_Data.m_EditorFlags | bit) : (m_Data.m_EditorFlags & ~bit);
    };
    switch (key) {
    case Key::CurrentFunction:
        // Numbers in the file count from 0, while entry 0 of the list is the placeholder, so
        // function 0 is entry 1. The test keeps v + 1 from overflowing.
        if (v < INT_MAX)
            GotoElement(functions, v + 1, &budget);
        break;
    case Key::FunctionText:
    case Key::FunctionName: {
        // The current function is a setting of its own, so it is noted here and restored after the
        // text or name has been stored in another entry.
        const int back = functions.Index();
        if (line.m_Number < kMaxElementNumber && GotoElement(functions, static_cast<int>(line.m_Number) + 1, &budget)) {
            (key == Key::FunctionText ? functions.Current().m_expression : functions.Current().EditLabel())
                .AssignExact(t);
            functions.Goto(back);
        }
        break;
    }
    case Key::PostTerm:
        // An empty value leaves a term found earlier in place.
        if (!t.IsEmpty())
            m_PendingPostProc = t;
        break;
    case Key::FunctionFile:
        ImportFunctionFile(m_Data, t);
        break;
    case Key::SearchString:
    case Key::SolverResult:
        CurrentTemplate().m_ErgStr = t;
        break;
    case Key::KeepString:
    case Key::SolverParameter:
        CurrentTemplate().m_KeepStr = t;
        break;
    case Key::SolveMode:
    case Key::SolverMode:
        // Keeps the low 16 bits of the number. A written -1 becomes 4294967295 as an unsigned
        // value and is -1 again here.
        CurrentTemplate().m_Mode = static_cast<int16_t>(u);
        break;
    case Key::SolveRange:
    case Key::SolverRange:
        CurrentTemplate().m_Range = static_cast<int16_t>(u);
        break;
    case Key::SolveAppend:
    case Key::SolverOptions:
        CurrentTemplate().m_Append = static_cast<int16_t>(u);
        break;
    case Key::FunctionCount:
        // Takes the next v lines off the stream, so the main loop goes on behind the block. The
        // list is rebuilt, and entries set by earlier lines are lost.
        ReadFunctionBlock(functions, v, LegacyBlockMode::Functions, m_In, &m_PendingPostProc);
        m_SuffixBlank = false;
        break;
    case Key::ScreenMode:
        // Accepted and ignored. Without its table entry the line would be offered to the sections
        // instead.
        break;
    case Key::EditorFont:
        CopyFixedText(m_Data.m_EditorFont.m_face, t.Buffer());
        break;
    case Key::EditorFontSize:
        // Up to version 4 the stored size is taken times 3/4, rounded down. Splitting it into
        // quarters and remainder avoids overflow in v * 3: 14 gives 14 / 4 * 3 = 9 plus 2 * 3 / 4
        // = 1, so 10. The result is at least 1.
        m_Data.m_EditorFont.m_size = std::max(1, m_Version <= 4 ? v / 4 * 3 + v % 4 * 3 / 4 : v);
        break;
    case Key::EditorFontStyle:
        m_Data.m_EditorFont.m_style = v;
        break;
    case Key::EditorFontColour:
        m_Data.m_EditorFont.m_colour = u;
        break;
    case Key::ScreenSplit:
        // The key is in the main table, but its value belongs to a section, so the line takes the
        // same path as an unknown key.
        OfferToSections(line);
        break;
    case Key::SinglevalueHistory:
        SetHistoryItem(m_Data.m_SinglevalueHistory, line.m_Number, t);
        break;
    case Key::ResultHistory:
        SetHistoryItem(m_Data.m_ResultHistory, line.m_Number, t);
        break;
    case Key::ParameterHistory:
        SetHistoryItem(m_Data.m_KeepHistory, line.m_Number, t);
        break;
    case Key::KeepTogetherHistory:
        SetHistoryItem(m_Data.m_KeeptogetherHistory, line.m_Number, t);
        break;
    case Key::FractionDisplay:
        setBit(KVDaten::kFractionDisplay);
        break;
    case Key::Brackets:
        setBit(KVDaten::kBrackets);
        break;
    case Key::HideDiags:
        setBit(KVDaten::kHideDiags);
        break;
    case Key::MarkLabels:
        setBit(KVDaten::kMarkLabels);
        break;
    case Key::EditorScrollPos:
        m_Data.m_ScrollLine = u;
        break;
    case Key::EditorScrollPosX:
        m_Data.m_ScrollPosX = u;
        break;
    case Key::EditorScrollPosY:
        m_Data.m_ScrollPosY = u;
        break;
    case Key::EditorSelStart:
        // A negative position becomes 0; cast directly, it would turn into a huge unsigned one.
        m_Data.m_SelStart = static_cast<uint32_t>(std::max(0, v));
        break;
    case Key::EditorSelEnd:
        m_Data.m_SelEnd = static_cast<uint32_t>(std::max(0, v));
        break;
    case Key::ApproxX:
    case Key::ApproxY:
        // The number indexes an array, so anything but 0 to 2 is dropped.
        if (line.m_Number >= 0 && line.m_Number <= 2)
            (key == Key::ApproxX ? m_Data.m_Approx.m_XStr : m_Data.m_Approx.m_YStr)[line.m_Number] = t;
        break;
    case Key::ApproxName:
        m_Data.m_Approx.m_ErgStr = t;
        break;
    case Key::ApproxValues:
        m_Data.m_Approx.m_ParamStr = t;
        break;
    case Key::ApproxOptions:
        m_Data.m_Approx.m_CurGraph = v > 0;
        break;
    case Key::ApproxMode:
        m_Data.m_Approx.m_Mode = static_cast<int16_t>(v);
        break;
    case Key::Zoom:
        // Limits the zoom to 10 to 1000, so a stored 0 becomes 10.
        m_Data.m_Zoom = std::clamp(v, 10, 1000);
        break;
    case Key::PageLandscape:
        m_Data.m_PageLandscape = v;
        break;
    case Key::SolverKeepTogether:
        CurrentTemplate().m_KeeptogetherStr = t;
        break;
    case Key::SolverTemplate:
        GotoElement(m_Data.m_SolveTemplates, line.IndexAfterColon(), &budget);
        break;
    case Key::SolverParamCount: {
        RVStrListObj& params = CurrentTemplate().m_ParamList;
        params.Clear();
        std::string bytes;
        // The parameters stand on the v lines after this one. A count of zero or less leaves the
        // list empty, and the end of the file stops a count that is too large.
        for (long i = 0; i < v && ReadLegacyLine(m_In, bytes); ++i) {
            // Each parameter is a line of the file: no budget to pay.
            params.Add();
            params.Current() = MultiByteToRVPStr(bytes.c_str());
        }
        break;
    }
    case Key::SolverTemplateName:
        CurrentTemplate().m_Name = t;
        break;
    case Key::Diagram:
        m_Sections.SelectDiagram(line.IndexAfterColon());
        break;
    case Key::Picture:
        GotoElement(*m_Data.m_PictureList, line.IndexAfterColon(), &budget);
        break;
    case Key::Equations:
        // The number in an equations heading is lowered by one to get the index, unlike those of
        // diagrams, pictures and solver templates, which are used as they are.
        GotoElement(*m_Data.m_EquationsList, line.IndexAfterColon() - 1, &budget);
        break;
    }
}

// Offers a line to the sections in a fixed order, ending with the first that accepts it. Pictures
// and equations are asked only while their list has a current element to fill; what neither takes
// goes to the diagram section.
void LegacyReader::OfferToSections(const LegacyKeyLine& line)
{
    if (m_Data.m_PictureList->HasCurrent() && m_Sections.ReadPictureKey(m_Data.m_PictureList->Current(), line))
        return;
    if (m_Data.m_EquationsList->HasCurrent() && m_Sections.ReadEquationsKey(m_Data.m_EquationsList->Current(), line))
        return;
    m_Sections.ReadDiagramKey(line, m_SuffixBlank, m_Version);
}

bool LegacyReader::Read()
{
    m_Data.m_SolveTemplates.Goto(0);
    if (!m_In.good())
        return false;
    // Comes after the stream test, so a stream already in error does not cost the caller the
    // document's contents. A bad first line is noticed only after this point and leaves the
    // document reset.
    m_Data.Reset();
    std::string bytes;
    if (!ReadLegacyLine(m_In, bytes) || bytes.empty())
        return false;
    const size_t mark = bytes.find(" V ");
    if (mark == std::string::npos)
        return false;
    // The mark is three bytes long, so the number is parsed from right behind it. Clamping makes
    // the narrowing to int well defined for absurdly long numbers.
    m_Version = static_cast<int>(
        std::clamp<long long>(ParseXmlDecimal(MultiByteToRVPStr(bytes.c_str() + mark + 3).View()), INT_MIN, INT_MAX));
    // Has to follow Reset and precede the first key line, so that diagram keys in such a file
    // already find diagram 0 selected.
    if (m_Version < 5)
        m_Sections.SelectDiagram(0);
    // One converted text and one split line serve every key line.
    RVPStr text;
    LegacyKeyLine line;
    // ApplyMainKey and the sections may read from the same stream, so each pass starts wherever
    // the previous key's block ended.
    while (ReadLegacyLine(m_In, bytes)) {
        if (bytes.empty())
            continue;
        MultiByteToRVPStr(bytes.c_str(), text);
        line.Split(text);
        if (const KeyEntry* entry = FindMainKey(line.m_Key))
            ApplyMainKey(entry->key, line);
        else
            OfferToSections(line);
    }
    // Waits until all lines are read, because the term can turn up anywhere in the file and a
    // later one replaces it.
    m_Sections.ApplyPendingPostProcTerm(m_PendingPostProc);
    return true;
}

// One entry of a function or equations block, or of a function file.
void SplitEntryLine(CpxObj& entry, const RVPStr& line, bool functionMode)
{
    // A line starting with a blank or control unit is kept whole as a label, indentation included,
    // and is not searched for a separator.
    if (!line.IsEmpty() && line.At(0) <= 32) {
        entry.SetLabel(line);
        return;
    }
    // In function mode "f(x) = 2x" is cut at the separator into the label part "f(x)" and the
    // expression "2x". The parameter text "(x)" is then taken off and rewritten as "([x])", and
    // the label ends up as "[f]".
    const int separator = FindTermSeparator(line.Buffer());
    RVPStr labelPart;
    if (separator < 0) {
        entry.m_expression.AssignExact(line);
    } else {
        entry.m_expression.AssignExact(SkipLeadingBlanks(line.Buffer() + separator + 1));
        labelPart = TrimTrailingBlanks(Substring(line, 0, static_cast<uint32_t>(separator)));
    }
    if (functionMode) {
        const int open = FindArgumentListStart(labelPart.Buffer());
        // A list that starts at position 0 is left alone, since cutting there would leave no name.
        if (open > 0) {
            // The parameters must be copied out before Truncate removes them from the label part.
            entry.SetParamText(Substring(labelPart, static_cast<uint32_t>(open)));
            NormaliseParameterText(entry.EditParamText());
            labelPart.Truncate(static_cast<uint32_t>(open));
        }
        // A label that already begins with a bracket, such as "[PostProc]", is not wrapped a
        // second time.
        if (!labelPart.IsEmpty() && labelPart.At(0) != u'[') {
            labelPart.InsertChar(0, u'[');
            labelPart.AppendChar(u']');
        }
    }
    entry.SetLabel(labelPart);
}

} // namespace

bool ReadLegacyLine(std::istream& in, std::string& line)
{
    line.clear();
    // The end-of-file state left by the previous call ends the reading here.
    if (!in.good() || !in.rdbuf())
        return false;
    // The line comes in pieces that the stream finds and copies as blocks;
    // a piece that fills the room is followed by the next one of the line.
    char piece[4096];
    bool any = false;
    for (;;) {
        in.getline(piece, sizeof piece);
        const auto got = static_cast<size_t>(in.gcount());
        const bool atEnd = in.eof();
        const bool full = in.fail() && !atEnd; // no LF among sizeof piece - 1 bytes
        // Tells an empty line from the end of the file: a lone LF counts as one byte and returns
        // true with an empty line, while nothing read returns false.
        any = any || got > 0;
        const size_t stored = atEnd || full ? got : got - 1; // the LF is counted, not stored
        // Once the line holds kMaxLegacyLine bytes the minimum is 0, so further pieces are read
        // and dropped up to the LF. The line never exceeds the limit, so the subtraction cannot
        // wrap.
        line.append(piece, std::min(stored, kMaxLegacyLine - line.size()));
        // Only the end of the file is told, as reading byte by byte tells it.
        in.clear(in.rdstate() & ~std::ios::failbit);
        if (!full)
            break;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool ReadLegacyDocument(KVDaten& data, std::istream& in)
{
    LegacyReader reader(data, in);
    return reader.Read();
}

void NormaliseParameterText(RVPStr& text)
{
    ParserObj parser(DefaultNumListFormat);
    ParamsObj params;
    // Leaves the text untouched when the parser does not accept it as a list.
    if (!parser.SplitParameterList(text.Buffer() ? text.Buffer() : u"", &params))
        return;
    RVPStr joined(u"(");
    for (size_t i = 0; i < params.m_texts.size(); ++i) {
        if (i > 0)
            joined.AppendChar(u',');
        // The loop adds only commas and the outer parentheses; the brackets around the names come
        // from the parser's texts.
        joined.Append(params.m_texts[i].Buffer());
    }
    joined.AppendChar(u')');
    text = joined;
}

void ReadFunctionBlock(FunctionArrObj& list, long count, LegacyBlockMode mode, std::istream& in, RVPStr* postProcTerm)
{
    // Entry 0 is the placeholder, so the lines read become entries 1 onwards: a count of 3 gives
    // four entries. A count of zero or less leaves the placeholder alone.
    list.Clear();
    list.Add();
    std::string bytes;
    RVPStr line; // converted line after line in one buffer
    for (long i = 0; i < count && ReadLegacyLine(in, bytes); ++i) {
        list.Add();
        CpxObj& entry = list.Current();
        MultiByteToRVPStr(bytes.c_str(), line);
        SplitEntryLine(entry, line, mode == LegacyBlockMode::Functions);
        // Function mode has already put brackets around a bare name, while equations mode leaves
        // it as written, so both spellings are tested. The last matching line wins.
        if (postProcTerm && (entry.Label() == u"[PostProc]" || entry.Label() == u"PostProc"))
            *postProcTerm = entry.m_expression;
    }
}

namespace {

// A piece of a function file: at most 1999 bytes up to and without a LF.
bool ReadPiece(std::istream& in, std::string& piece)
{
    constexpr size_t kPiece = 1999;
    piece.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    // A longer line is not skipped but continues in the next call: 2500 bytes come back as pieces
    // of 1999 and 501.
    while (piece.size() < kPiece) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading straight from the buffer does not touch the stream's state, so the end is
            // marked by hand. ImportFunctionFile ends its loop on this bit.
            in.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n')
            break;
        piece += static_cast<char>(c);
    }
    if (!piece.empty() && piece.back() == '\r')
        piece.pop_back();
    return any;
}

} // namespace

bool ImportFunctionFile(KVDaten& data, const RVPStr& path)
{
    FunctionArrObj& functions = *data.m_FunctionList;
    const int back = functions.Index();
    // The old list is given up before the path is checked, so a failed import also leaves only the
    // placeholder.
    functions.Clear();
    functions.Add();
    const std::string file = ResolveLinkedPath(path, data.m_DocumentFolder);
    if (file.empty())
        return false;
    // Opened as binary so that line ends arrive unchanged on each platform; ReadPiece removes the
    // CR itself.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return false;
    std::string piece;
    ReadPiece(in, piece);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (piece.rfind("Kalvora", 0) == 0) {
        ReadPiece(in, piece);
        ReadPiece(in, piece);
    }
    for (;;) {
        { // each entry is a piece of the file: no budget to pay
            functions.Add();
            CpxObj& entry = functions.Current();
            const RVPStr line = MultiByteToRVPStr(piece.c_str());
            if (!line.IsEmpty() && line.At(0) <= 32) {
                entry.SetLabel(line);
            } else {
                // Unlike SplitEntryLine, this keeps the name as written, without brackets and
                // without splitting off parameters: "f(x) = 2x" gets the label "f(x)".
                const int separator = FindTermSeparator(line.Buffer());
                if (separator < 0) {
                    entry.m_expression.AssignExact(SkipLeadingBlanks(line.Buffer()));
                } else {
                    entry.m_expression.AssignExact(SkipLeadingBlanks(line.Buffer() + separator + 1));
                    entry.SetLabel(TrimTrailingBlanks(Substring(line, 0, static_cast<uint32_t>(separator))));
                }
            }
        }
        // The last line had no LF, and its piece has just been stored, so there is nothing left to
        // read.
        if (in.eof())
            break;
        ReadPiece(in, piece);
        // A file ending in LF gives one more empty piece together with the end, which must not
        // become an entry. An empty line in the middle is not at the end and does become one.
        if (piece.empty() && in.eof())
            break;
    }
    // Returns to the entry that was current before the import if the new list is long enough;
    // otherwise the last one added stays current.
    if (back < functions.Count())
        functions.Goto(back);
    return !in.bad();
}
