// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVDiagramXml.h"

#include "base/KVXmlText.h"
#include "base/KVXmlValues.h"
#include "diagram/DiagDataObj.h"
#include "document/KVBase64Section.h"
#include "document/KVDocumentPaths.h"
#include "document/KVElementNumbers.h"
#include "document/KVGraphTextImporter.h"
#include "document/KVOwedYZeros.h"
#include "document/KVValueElements.h"

#include <wx/translation.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

// Writes diagram records as XML elements and reads them back into records. The writers can take a
// reference record and then store only what differs from it, while the readers go by the names of
// the children, so a value whose element is absent stays as the record had it. The settings
// readers are templates over tree nodes and flat nodes; graphs and labels need a real tree node. A
// graph holds either its values as base64 or a link to a file, whose points are fetched through
// the installed importer after the graph's element is read.
static_assert(std::endian::native == std::endian::little, "graph values are stored as the memory holds them");

namespace {

// The limit for point counts that come from a document, applied before they reach SetCount.
constexpr uint32_t kMaxGraphPoints = GraphDataObj::kMaxBlockPoints;

// Null until Install is called with an importer; Get then falls back to the text importer. The
// pointer is not owned and is not deleted here.
KVGraphFileImporter* g_Importer = nullptr;

// Gives the address of a field in the reference, or null when there is no reference, so that each
// writer call needs no test of its own. C is a separate parameter because the address of an
// inherited member has the base class's pointer type, which would not match one fixed to
// DiagDataBaseObj.
template <typename T, typename C>
const T* Ref(const DiagDataBaseObj* reference, T C::*field)
{
    return reference ? &(reference->*field) : nullptr;
}

// The element's name is prefix plus index, such as "YAxis3". It is made with kOnlyWithChildren
// because an axis that equals its reference in all four values has nothing to store.
void WriteAxis(const char16_t* prefix, int index, const AchsenRec& axis, KVXmlOut plot, const AchsenRec* ref)
{
    KVXmlElement element(plot, prefix, index, KVXmlElement::kOnlyWithChildren);
    WriteTextIfChanged(u"Unit", axis.m_Unit.Text(), element.Out(), ref ? ref->m_Unit.Text() : nullptr);
    WriteNumberIfChanged(u"Min", axis.m_Min, element.Out(), ref ? &ref->m_Min : nullptr);
    WriteNumberIfChanged(u"Max", axis.m_Max, element.Out(), ref ? &ref->m_Max : nullptr);
    WriteUnsignedIfChanged(u"Options", axis.m_Options, element.Out(), ref ? &ref->m_Options : nullptr);
}

// The plot is not const because its axis cursors are moved at the end. That is also why
// WriteDiagramSettingsXml takes a record it can change.
void WritePlot(int index, PlotRec& plot, KVXmlOut parent, const PlotRec* ref)
{
    KVXmlElement plotElement(parent, u"Plot", index);
    const KVXmlOut element = plotElement.Out();
    WriteIntIfChanged(u"Mode", plot.m_Mode, element, ref ? &ref->m_Mode : nullptr);
    WriteTextIfChanged(u"Title", plot.m_Title.Text(), element, ref ? ref->m_Title.Text() : nullptr);
    WriteByteIfChanged(u"Conversion", plot.m_Conversion, element, ref ? &ref->m_Conversion : nullptr);
    WriteIntIfChanged(u"NumDigits", plot.m_NumDigits, element, ref ? &ref->m_NumDigits : nullptr);
    WriteByteIfChanged(u"SameXAndYScale", plot.m_SameXAndYScale, element, ref ? &ref->m_SameXAndYScale : nullptr);
    // Only the first X axis is stored; all five Y axes are.
    WriteAxis(u"XAxis", 0, plot.m_XAxes[0], element, ref ? &ref->m_XAxes[0] : nullptr);
    for (int i = 0; i < PlotRec::kAxes; ++i)
        WriteAxis(u"YAxis", i, plot.m_YAxes[i], element, ref ? &ref->m_YAxes[i] : nullptr);
    // The cursors end on the last axes written, X axis 0 and Y axis 4, which is also where
    // ReadAxis leaves them after reading the same elements in order.
    plot.m_XCursor = 0;
    plot.m_YCursor = PlotRec::kAxes - 1;
}

void WriteHi(const HiRec& hi, KVXmlOut parent, const HiRec* ref)
{
    KVXmlElement hiElement(parent, u"Hi");
    const KVXmlOut element = hiElement.Out();
    WriteTextIfChanged(u"Label", hi.m_Label.Text(), element, ref ? ref->m_Label.Text() : nullptr);
    WriteTextIfChanged(u"Unit", hi.m_Unit.Text(), element, ref ? ref->m_Unit.Text() : nullptr);
    WriteNumberIfChanged(u"Start", hi.m_Start, element, ref ? &ref->m_Start : nullptr);
    WriteNumberIfChanged(u"End", hi.m_End, element, ref ? &ref->m_End : nullptr);
    WriteNumberIfChanged(u"Step", hi.m_Step, element, ref ? &ref->m_Step : nullptr);
    WriteTextIfChanged(u"ParList", hi.m_ParList.Text(), element, ref ? ref->m_ParList.Text() : nullptr);
    WriteIntIfChanged(u"Mode", hi.m_Mode, element, ref ? &ref->m_Mode : nullptr);
}

// The counts are compared first, since std::equal would otherwise run past the end of the shorter
// graph. Values compare with ==, so a graph that contains a NaN differs even from its own copy and
// is written out again.
bool SameValues(const GraphDataObj& a, const GraphDataObj& b)
{
    const size_t n = a.Points();
    return n == b.Points() && std::equal(a.XData(), a.XData() + n, b.XData()) &&
        std::equal(a.YData(), a.YData() + n, b.YData());
}

} // namespace

void WriteDiagramSettingsXml(DiagDataBaseObj& s, KVXmlOut parent, const DiagDataBaseObj* r)
{
    WriteUnsignedIfChanged(u"Points", s.m_Points, parent, Ref(r, &DiagDataBaseObj::m_Points));
    WriteIntIfChanged(u"AkGraph", s.m_AkGraph, parent, Ref(r, &DiagDataBaseObj::m_AkGraph));
    WriteIntIfChanged(u"Debug", s.m_Debug, parent, Ref(r, &DiagDataBaseObj::m_Debug));
    WriteIntIfChanged(u"AutoUpdate", s.m_AutoUpdate, parent, Ref(r, &DiagDataBaseObj::m_AutoUpdate));
    WriteIntIfChanged(u"PostProc", s.m_PostProc, parent, Ref(r, &DiagDataBaseObj::m_PostProc));
    WriteTextIfChanged(u"PostProcTerm", s.m_PostProcTerm.Text(), parent, r ? r->m_PostProcTerm.Text() : nullptr);
    // The value passes through a signed writer and ReadDiagramChild casts it back to unsigned, so
    // 0xFFFFFFFF goes out as -1 and returns unchanged. The reference is viewed as signed too, so
    // both sides compare as the same type.
    WriteIntIfChanged(u"AutoMode", static_cast<int32_t>(s.m_AutoMode), parent,
                      r ? reinterpret_cast<const int32_t*>(&r->m_AutoMode) : nullptr);
    WritePlot(0, s.m_Plot0, parent, Ref(r, &DiagDataBaseObj::m_Plot0));
    WritePlot(1, s.m_Plot1, parent, Ref(r, &DiagDataBaseObj::m_Plot1));
    WriteHi(s.m_Hi, parent, Ref(r, &DiagDataBaseObj::m_Hi));
    WriteNumberIfChanged(u"CXMin", s.m_CXMin, parent, Ref(r, &DiagDataBaseObj::m_CXMin));
    WriteNumberIfChanged(u"CXMax", s.m_CXMax, parent, Ref(r, &DiagDataBaseObj::m_CXMax));
    WriteIntIfChanged(u"XMode", s.m_XMode, parent, Ref(r, &DiagDataBaseObj::m_XMode));
    WriteIntIfChanged(u"XLog", s.m_XLog, parent, Ref(r, &DiagDataBaseObj::m_XLog));
    WriteFontIfChanged(u"FontAxis", s.m_FontAxis, parent, Ref(r, &DiagDataBaseObj::m_FontAxis));
    WriteFontIfChanged(u"FontAxisLabels", s.m_FontAxisLabels, parent, Ref(r, &DiagDataBaseObj::m_FontAxisLabels));
    WriteFontIfChanged(u"FontTitle", s.m_FontTitle, parent, Ref(r, &DiagDataBaseObj::m_FontTitle));
    WriteIntIfChanged(u"WinXPos", s.m_WinXPos, parent, Ref(r, &DiagDataBaseObj::m_WinXPos));
    WriteIntIfChanged(u"WinYPos", s.m_WinYPos, parent, Ref(r, &DiagDataBaseObj::m_WinYPos));
    WriteIntIfChanged(u"WinWidth", s.m_WinWidth, parent, Ref(r, &DiagDataBaseObj::m_WinWidth));
    WriteIntIfChanged(u"WinHeight", s.m_WinHeight, parent, Ref(r, &DiagDataBaseObj::m_WinHeight));
    WriteUnsignedIfChanged(u"Colour", s.m_Colour, parent, Ref(r, &DiagDataBaseObj::m_Colour));
}

// The legend's settings have their own writer and reader, apart from the other diagram settings,
// but WriteDiagramXml puts both sets under the same parent.
void WriteLegendSettingsXml(const DiagDataBaseObj& s, KVXmlOut parent, const DiagDataBaseObj* r)
{
    WriteFontIfChanged(u"FontLegend", s.m_FontLegend, parent, Ref(r, &DiagDataBaseObj::m_FontLegend));
    WriteIntIfChanged(u"LegendFrame", s.m_LegendFrame, parent, Ref(r, &DiagDataBaseObj::m_LegendFrame));
    WriteIntIfChanged(u"LegX", s.m_LegX, parent, Ref(r, &DiagDataBaseObj::m_LegX));
    WriteIntIfChanged(u"LegY", s.m_LegY, parent, Ref(r, &DiagDataBaseObj::m_LegY));
}

void WriteLabelsXml(LabelArrObj& labels, KVXmlOut parent, LabelArrObj* reference)
{
    // Labels are paired with the reference by position, which means nothing once the counts
    // differ. In that case every label is written in full.
    if (reference && reference->Count() != labels.Count())
        reference = nullptr;
    // Without a reference the end iterator only supplies the type; it is not dereferenced, because
    // r is then null.
    auto ref = reference ? reference->begin() : labels.end();
    // Numbers start at 1 and the reader subtracts one to get the index. The number advances for an
    // unchanged label too, so if only the third label differs it is still called "Label3".
    int n = 1;
    for (const LabelObj& label : labels) {
        const LabelObj* r = reference ? &*ref++ : nullptr;
        KVXmlElement labelElement(parent, u"Label", n++, KVXmlElement::kOnlyWithChildren);
        const KVXmlOut element = labelElement.Out();
        // Escaping maps different texts to different texts: the raw ones
        // compare as the escaped would.
        if (!r || r->m_Label.View() != label.m_Label.View())
            element.AddEscapedValue(u"Label", -1, label.m_Label.View());
        WriteFontIfChanged(u"Font", label.m_Font, element, r ? &r->m_Font : nullptr);
        // As with AutoMode, the unsigned flags travel as a signed number, and ReadLabel casts them
        // back.
        WriteIntIfChanged(u"Flags", static_cast<int32_t>(label.m_Flags), element,
                          r ? reinterpret_cast<const int32_t*>(&r->m_Flags) : nullptr);
        WriteNumberIfChanged(u"XPos", label.m_XPos, element, r ? &r->m_XPos : nullptr);
        WriteNumberIfChanged(u"YPos", label.m_YPos, element, r ? &r->m_YPos : nullptr);
        WriteIntIfChanged(u"XOffs", label.m_XOffs, element, r ? &r->m_XOffs : nullptr);
        WriteIntIfChanged(u"YOffs", label.m_YOffs, element, r ? &r->m_YOffs : nullptr);
    }
    // Leaves the list's cursor on the last label. An empty list is left out, as the index would be
    // -1.
    if (labels.Count() > 0)
        labels.Goto(labels.Count() - 1);
}

// Writes one graph under parent. With a null reference every value is stored; with one, the two
// arrays are written together or not at all, even if only one of them differs.
void WriteGraphXml(const GraphDataObj& g, KVXmlOut parent, const GraphDataObj* r)
{
    const uint32_t points = g.Points();
    // The counts are held in locals because the writer takes the reference value by address and
    // Points() is a method. The same is done below for symbol and style.
    const uint32_t refPoints = r ? r->Points() : 0;
    WriteUnsignedIfChanged(u"Points", points, parent, r ? &refPoints : nullptr);
    WriteTextIfChanged(u"Name", g.Name(), parent, r ? r->Name() : nullptr);
    WriteByteIfChanged(u"YAxisIndex0", g.m_YAxisIndex0, parent, r ? &r->m_YAxisIndex0 : nullptr);
    WriteByteIfChanged(u"YAxisIndex1", g.m_YAxisIndex1, parent, r ? &r->m_YAxisIndex1 : nullptr);
    // A linked graph stores its file name in place of its values, so changes to the points in
    // memory are not saved in the document.
    if (g.FileName()[0]) {
        WriteTextIfChanged(u"FileName", g.FileName(), parent, r ? r->FileName() : nullptr);
    } else if (!r || !SameValues(g, *r)) {
        // Both arrays are stored as raw memory, so the size and layout of double and Cpx are part
        // of the file format.
        AddBase64Element(u"XValuesBase64", g.XData(), sizeof(double) * points, parent);
        AddBase64Element(u"YValuesBase64", g.YData(), sizeof(Cpx) * points, parent);
    }
    const auto symbol = static_cast<uint16_t>(g.m_Symbol);
    const auto style = static_cast<uint16_t>(g.m_Style);
    const uint16_t refSymbol = r ? static_cast<uint16_t>(r->m_Symbol) : 0;
    const uint16_t refStyle = r ? static_cast<uint16_t>(r->m_Style) : 0;
    WriteUShortIfChanged(u"Symbol", symbol, parent, r ? &refSymbol : nullptr);
    WriteUShortIfChanged(u"Options", g.m_Options, parent, r ? &r->m_Options : nullptr);
    WriteUShortIfChanged(u"Style", style, parent, r ? &refStyle : nullptr);
    WriteUnsignedIfChanged(u"Color", g.m_Color, parent, r ? &r->m_Color.Value() : nullptr);
}

// Graphs are written without a reference, so each "Graph" element is complete. The numbers start
// at 1, as they do for labels.
void WriteGraphListXml(GraphManagerObj& graphs, KVXmlOut parent)
{
    int n = 1;
    for (const GraphDataObj& graph : graphs.Graphs()) {
        KVXmlElement element(parent, u"Graph", n++);
        WriteGraphXml(graph, element.Out(), nullptr);
    }
    if (graphs.Graphs().Count() > 0)
        graphs.Graphs().Goto(graphs.Graphs().Count() - 1);
}

// The reference serves the settings and the legend only. Graphs and labels are written in full, so
// a reader needs no reference to rebuild them.
void WriteDiagramXml(DiagDataObj& diagram, KVXmlOut parent, const DiagDataObj* reference)
{
    WriteDiagramSettingsXml(diagram, parent, reference);
    WriteLegendSettingsXml(diagram, parent, reference);
    WriteGraphListXml(diagram.m_Graphs, parent);
    WriteLabelsXml(diagram.m_Labels, parent, nullptr);
}

// ---- Reading ----

namespace {

// Decodes one value array; false when the element carries no section. The
// point count follows the bytes present; base64 decodes straight into the
// graph's values. With owed (a streamed read), the Y values that X values
// add are owed there instead of zero-filled: the Y values that follow
// write them.
bool ReadValues(const KVXmlNode& element, bool hex, size_t pointSize, GraphDataObj& graph, bool yValues,
                KVOwedYZeros* owed)
{
    // Y values still owed may stay open only if this element supplies the Y values of that same
    // graph. Anything else, such as a new X array or another graph's values, must first have the
    // gap zeroed.
    if (owed && !(yValues && owed->IsFor(graph)))
        owed->Settle();
    uint32_t points = 0;
    // Sizes the graph for the given number of bytes and returns where to put them. It runs a
    // second time when plain decoding fails, because the length found by the tolerant decoder can
    // differ from CleanSize().
    auto place = [&](size_t bytes) {
        // The division drops an incomplete last point: 20 bytes of 8-byte X values give 2 points,
        // and the last 4 bytes are ignored.
        points = static_cast<uint32_t>(std::min<size_t>(bytes / pointSize, kMaxGraphPoints));
        // The values decoded next fill the array: it is not zero-filled first.
        if (yValues) {
            // Each array sets the count of the whole graph, so the later one decides: 100 X values
            // followed by 50 Y values leave 50 points.
            graph.SetCount(points, GraphDataObj::kWriteY);
            if (owed)
                owed->Forget(); // every Y value is written next
            return static_cast<void*>(graph.YData());
        }
        // Taken before SetCount, which may raise the capacity. Growth shows that there are new Y
        // places, starting at the old capacity, which nobody has written yet.
        const size_t before = graph.Capacity();
        graph.SetCount(points, owed ? GraphDataObj::kWriteBoth : GraphDataObj::kWriteX);
        if (owed && graph.Capacity() > before)
            owed->Owe(graph, before);
        return static_cast<void*>(graph.XData());
    };
    std::string bytes;
    if (!hex) {
        KVBase64Section section(element);
        if (!section.Present()) {
            if (owed)
                owed->Settle();
            // The graph's count and values stay as they were, since place has not run yet.
            return false;
        }
        // The section is decoded directly into the graph, without a buffer between. The length
        // passed below is a whole number of points and so does not exceed CleanSize().
        void* values = place(section.CleanSize());
        if (section.DecodeTo(static_cast<char*>(values), static_cast<size_t>(points) * pointSize))
            return true;
        // The failed attempt may have left part of its output in the graph; the copy below
        // overwrites it from the start.
        bytes = section.DecodeAnyText();
    } else if (!TakeHexValue(element, bytes)) {
        if (owed)
            owed->Settle();
        return false;
    }
    void* values = place(bytes.size());
    std::memcpy(values, bytes.data(), static_cast<size_t>(points) * pointSize);
    return true;
}

// The settings' readers read a diagram's child as a node of the tree or as
// a flat tree (KVDaten reads all children but graphs and labels flat).

template <typename Node>
void ReadAxis(PlotRec& plot, bool x, const Node& element)
{
    // The number follows the five letters of "XAxis" or "YAxis".
    const int k = ElementNumber(element.GetName(), 5);
    uint32_t& cursor = x ? plot.m_XCursor : plot.m_YCursor;
    // A number outside 0 to 4 leaves the cursor where it is, so after "YAxis2" the children of a
    // "YAxis7" go to axis 2. The cursor has to be set before the current axis is fetched below.
    if (k >= 0 && k < PlotRec::kAxes)
        cursor = static_cast<uint32_t>(k);
    AchsenRec& axis = x ? plot.CurrentX() : plot.CurrentY();
    for (const Node* child = element.GetChildren(); child; child = child->GetNext()) {
        const auto& name = child->GetName();
        if (IsXmlName(name, u"Unit"))
            ReadFixedTextValue(*child, axis.m_Unit);
        else if (IsXmlName(name, u"Min"))
            axis.m_Min = ReadNumberValue(*child);
        else if (IsXmlName(name, u"Max"))
            axis.m_Max = ReadNumberValue(*child);
        else if (IsXmlName(name, u"Options"))
            axis.m_Options = static_cast<uint32_t>(ReadIntValue(*child));
    }
}

// Changes the logarithmic bit alone; the axis's other option bits keep their values.
void SetLogBit(AchsenRec& axis, bool on)
{
    axis.m_Options = on ? (axis.m_Options | AchsenRec::kLogarithmic) : (axis.m_Options & ~AchsenRec::kLogarithmic);
}

// Reads a plot's children in the order they stand. That order matters where two names set the same
// value: "DisplayMode" and "Conversion" both write m_Conversion, and the later one wins.
template <typename Node>
void ReadPlot(PlotRec& plot, const Node& element)
{
    for (const Node* child = element.GetChildren(); child; child = child->GetNext()) {
        const auto& name = child->GetName();
        if (IsXmlName(name, u"Mode"))
            plot.m_Mode = ReadIntValue(*child);
        else if (IsXmlName(name, u"Title"))
            ReadFixedTextValue(*child, plot.m_Title);
        else if (IsXmlName(name, u"Conversion"))
            plot.m_Conversion = ReadByteValue(*child);
        else if (IsXmlName(name, u"NumDigits"))
            plot.m_NumDigits = ReadIntValue(*child);
        else if (IsXmlName(name, u"SameXAndYScale"))
            plot.m_SameXAndYScale = ReadFlagValue(*child) ? 1 : 0;
        else if (HasXmlNamePrefix(name, u"XAxis") || HasXmlNamePrefix(name, u"YAxis"))
            ReadAxis(plot, name.At(0) == u'X', *child);
        // The names of older documents, for axis 0.
        else if (IsXmlName(name, u"DisplayMode")) {
            plot.m_Conversion = ReadByteValue(*child);
            plot.m_YCursor = 0;
            // The value 3 switches Y axis 0 to logarithmic, and any other value switches it back.
            SetLogBit(plot.m_YAxes[0], plot.m_Conversion == 3);
        } else if (IsXmlName(name, u"XMode")) {
            plot.m_XCursor = 0;
            SetLogBit(plot.m_XAxes[0], ReadIntValue(*child) != 0);
        } else if (IsXmlName(name, u"XUnit") || IsXmlName(name, u"XMin") || IsXmlName(name, u"XMax") ||
                   IsXmlName(name, u"YUnit") || IsXmlName(name, u"YMin") || IsXmlName(name, u"YMax")) {
            const bool x = name.At(0) == u'X';
            (x ? plot.m_XCursor : plot.m_YCursor) = 0;
            AchsenRec& axis = x ? plot.m_XAxes[0] : plot.m_YAxes[0];
            // Only six names get here, so single letters tell them apart: the second is "U" in
            // "XUnit", and the third is "i" in "XMin" but "a" in "XMax".
            if (name.At(1) == u'U')
                ReadFixedTextValue(*child, axis.m_Unit);
            else
                (name.At(2) == u'i' ? axis.m_Min : axis.m_Max) = ReadNumberValue(*child);
        }
    }
}

template <typename Node>
void ReadHi(HiRec& hi, const Node& element)
{
    for (const Node* child = element.GetChildren(); child; child = child->GetNext()) {
        const auto& name = child->GetName();
        if (IsXmlName(name, u"Label"))
            ReadFixedTextValue(*child, hi.m_Label);
        else if (IsXmlName(name, u"Unit"))
            ReadFixedTextValue(*child, hi.m_Unit);
        else if (IsXmlName(name, u"Start"))
            hi.m_Start = ReadNumberValue(*child);
        else if (IsXmlName(name, u"End"))
            hi.m_End = ReadNumberValue(*child);
        else if (IsXmlName(name, u"Step"))
            hi.m_Step = ReadNumberValue(*child);
        else if (IsXmlName(name, u"ParList"))
            ReadFixedTextValue(*child, hi.m_ParList);
        else if (IsXmlName(name, u"Mode"))
            hi.m_Mode = ReadIntValue(*child);
    }
}

void ReadLabel(LabelObj& label, const KVXmlNode& element)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const RVPStr& name = child->GetName();
        if (IsXmlName(name, u"Label")) {
            ReadXmlText(*child, label.m_Label);
            // Undoes the escaping that WriteLabelsXml applied through AddEscapedValue, so it has
            // to run on the complete text.
            UnescapeControlChars(label.m_Label);
        } else if (IsXmlName(name, u"Font")) {
            ReadFontRecordXml(label.m_Font, child);
            // A size of zero or less in the file becomes 1.
            label.m_Font.m_size = std::max(1, label.m_Font.m_size);
        } else if (IsXmlName(name, u"Flags"))
            label.m_Flags = static_cast<uint32_t>(ReadIntValue(*child));
        else if (IsXmlName(name, u"XPos"))
            label.m_XPos = ReadNumberValue(*child);
        else if (IsXmlName(name, u"YPos"))
            label.m_YPos = ReadNumberValue(*child);
        else if (IsXmlName(name, u"XOffs"))
            label.m_XOffs = ReadIntValue(*child);
        else if (IsXmlName(name, u"YOffs"))
            label.m_YOffs = ReadIntValue(*child);
    }
}

} // namespace

// Fills a linked graph from its file. When the path cannot be resolved or the import fails, the
// graph becomes two zero points named with the translated message, and the result is false.
bool ReloadLinkedGraph(GraphDataObj& graph, const std::string& documentFolder)
{
    const std::string path = ResolveLinkedPath(RVPStr(graph.FileName()), documentFolder);
    if (!path.empty() && KVGraphFileImporter::Get()->Import(path, graph))
        return true;
    // The link stays, so the next save writes it again.
    graph.SetCount(2);
    // Both arrays are cleared explicitly, because the graph may still hold values from before.
    std::fill(graph.XData(), graph.XData() + 2, 0.0);
    std::fill(graph.YData(), graph.YData() + 2, Cpx());
    graph.SetName(FromWxString(wxGetTranslation(MissingGraphFileName())).Buffer());
    return false;
}

// wxTRANSLATE only marks the text for the catalogue and returns it untranslated. ReloadLinkedGraph
// translates it at the time of use, so the language set at that moment applies.
const char* MissingGraphFileName()
{
    return wxTRANSLATE("FILE NOT FOUND");
}

// The importer must stay alive for as long as it is installed. Installing null brings the default
// text importer back.
void KVGraphFileImporter::Install(KVGraphFileImporter* importer)
{
    g_Importer = importer;
}

KVGraphFileImporter* KVGraphFileImporter::Get()
{
    return g_Importer ? g_Importer : &KVGraphTextImporter::Default();
}

// Reads one graph's children in any order. The "Points" value is only remembered in the loop,
// because the value arrays set the count themselves and would override it.
void ReadGraphXml(GraphDataObj& graph, const KVXmlNode& element, KVElementBudget* budget, KVOwedYZeros* owed)
{
    bool pointsGiven = false;
    uint32_t points = 0;
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        const RVPStr& name = child->GetName();
        if (IsXmlName(name, u"FileName")) {
            graph.SetFileName(XmlValueText(*child).Buffer());
        } else if (IsXmlName(name, u"Points")) {
            points = ReadUnsignedValue(*child);
            pointsGiven = true;
        } else if (HasXmlNamePrefix(name, u"YAxisIndex") || HasXmlNamePrefix(name, u"XAxisIndex")) {
            const int k = ElementNumber(name, 10);
            // An index above the last axis is lowered to it, so 7 becomes 4.
            const uint8_t index = std::min<uint8_t>(ReadByteValue(*child), PlotRec::kAxes - 1);
            if (name.At(0) == u'Y' && (k == 0 || k == 1))
                (k == 0 ? graph.m_YAxisIndex0 : graph.m_YAxisIndex1) = index;
            else if (name.At(0) == u'X' && (k == 0 || k == 1))
                (k == 0 ? graph.m_XAxisIndex0 : graph.m_XAxisIndex1) = index;
        } else if (IsXmlName(name, u"Name")) {
            // Once a file name is known, a name the graph already has is kept. WriteGraphXml puts
            // "Name" before "FileName", so a stored name is still taken when its own files are
            // read.
            if (!graph.FileName()[0] || !graph.Name()[0])
                graph.SetName(XmlValueText(*child).Buffer());
        } else if (IsXmlName(name, u"XValuesBase64") || IsXmlName(name, u"XValues")) {
            // The name without "Base64" marks the hexadecimal form, which ReadValues is told
            // through its second argument.
            ReadValues(*child, IsXmlName(name, u"XValues"), sizeof(double), graph, false, owed);
        } else if (IsXmlName(name, u"YValuesBase64") || IsXmlName(name, u"YValues")) {
            ReadValues(*child, IsXmlName(name, u"YValues"), sizeof(Cpx), graph, true, owed);
        } else if (IsXmlName(name, u"Symbol")) {
            graph.m_Symbol = ReadShortValue(*child);
        } else if (IsXmlName(name, u"Options")) {
            graph.m_Options = static_cast<uint16_t>(ReadShortValue(*child));
        } else if (IsXmlName(name, u"Style")) {
            graph.m_Style = ReadShortValue(*child);
        } else if (IsXmlName(name, u"Color")) {
            graph.m_Color = static_cast<uint32_t>(ReadIntValue(*child));
        }
    }
    // The count sets the number of points: values beyond those the file
    // holds are zeros, and as many of them as the read's budget allows.
    if (pointsGiven && points != graph.Points()) {
        // With 100 points read, a "Points" of 150 asks the budget for 50 more and stays at 100 if
        // that is refused. A "Points" of 80 cuts the graph to 80 and asks for nothing.
        points = std::min(points, kMaxGraphPoints);
        // Computed as signed, since the difference is negative when the graph shrinks and would
        // wrap around in uint32_t.
        const long added = static_cast<long>(points) - static_cast<long>(graph.Points());
        // A caller that passes no budget is served by this fresh one, which lasts for this one
        // request.
        KVElementBudget unbounded;
        if (added <= 0 || (budget ? budget : &unbounded)->TakePoints(added))
            graph.SetCount(points);
    }
}

namespace {

// A font of the diagram's settings: its size at least 1.
template <typename Node>
void ReadDiagramFont(FontRec& font, const Node* element)
{
    ReadFontRecordXml(font, element);
    font.m_size = std::max(1, font.m_size);
}

// Names other than the legend's are ignored, so callers can pass it any child of a diagram.
template <typename Node>
void ReadLegendSetting(DiagDataBaseObj& settings, const Node& child)
{
    const auto& name = child.GetName();
    if (IsXmlName(name, u"FontLegend")) {
        ReadFontRecordXml(settings.m_FontLegend, &child);
        settings.m_FontLegend.m_size = std::max(1, settings.m_FontLegend.m_size);
    } else if (IsXmlName(name, u"LegendFrame"))
        settings.m_LegendFrame = ReadIntValue(child);
    else if (IsXmlName(name, u"LegX"))
        settings.m_LegX = ReadIntValue(child);
    else if (IsXmlName(name, u"LegY"))
        settings.m_LegY = ReadIntValue(child);
}

// One child of a "Diagram" element, its legend's settings aside; whether it
// is one of the settings read here (else it may be one of the legend's).
// Its name is told apart by its length first, in one traced test (a
// switch) where a chain of the names' comparisons would take one each,
// then compared with the names of that length.
template <typename Node>
bool ReadDiagramChild(DiagDataObj& d, const Node* child, KVElementBudget* budget, const std::string& documentFolder,
                      KVOwedYZeros* owed)
{
    // Text and other nodes between the elements carry no setting.
    if (child->GetType() != KVXML_ELEMENT_NODE)
        return false;
    const auto& name = child->GetName();
    // A new setting has to go under the case for its name's length, or it is not found. A break
    // leads on to the numbered names below, which is how "Plot0" with 5 letters and "Graph1" with
    // 6 get past the cases they share a length with.
    switch (name.Length()) {
    case 2:
        if (IsXmlName(name, u"Hi")) {
            ReadHi(d.m_Hi, *child);
            return true;
        }
        break;
    case 4:
        if (IsXmlName(name, u"XLog")) {
            d.m_XLog = ReadIntValue(*child);
            return true;
        }
        break;
    case 5:
        if (IsXmlName(name, u"Debug"))
            d.m_Debug = ReadIntValue(*child);
        else if (IsXmlName(name, u"CXMin"))
            d.m_CXMin = ReadNumberValue(*child);
        else if (IsXmlName(name, u"CXMax"))
            d.m_CXMax = ReadNumberValue(*child);
        else if (IsXmlName(name, u"XMode"))
            d.m_XMode = ReadIntValue(*child);
        else
            break;
        return true;
    case 6:
        if (IsXmlName(name, u"Points"))
            d.m_Points = static_cast<uint32_t>(ReadIntValue(*child));
        else if (IsXmlName(name, u"Colour"))
            d.m_Colour = ReadUnsignedValue(*child);
        else
            break;
        return true;
    case 7:
        if (IsXmlName(name, u"AkGraph"))
            d.m_AkGraph = ReadIntValue(*child);
        else if (IsXmlName(name, u"WinXPos"))
            d.m_WinXPos = ReadIntValue(*child);
        else if (IsXmlName(name, u"WinYPos"))
            d.m_WinYPos = ReadIntValue(*child);
        else
            break;
        return true;
    case 8:
        if (IsXmlName(name, u"PostProc"))
            d.m_PostProc = ReadIntValue(*child);
        else if (IsXmlName(name, u"AutoMode"))
            d.m_AutoMode = static_cast<uint32_t>(ReadIntValue(*child));
        else if (IsXmlName(name, u"FontAxis"))
            ReadDiagramFont(d.m_FontAxis, child);
        else if (IsXmlName(name, u"WinWidth"))
            d.m_WinWidth = std::max(0, ReadIntValue(*child));
        else
            break;
        return true;
    case 9:
        if (IsXmlName(name, u"FontTitle"))
            ReadDiagramFont(d.m_FontTitle, child);
        else if (IsXmlName(name, u"WinHeight"))
            d.m_WinHeight = std::max(0, ReadIntValue(*child));
        else
            break;
        return true;
    case 10:
        if (IsXmlName(name, u"AutoUpdate")) {
            d.m_AutoUpdate = ReadIntValue(*child);
            return true;
        }
        break;
    case 12:
        if (IsXmlName(name, u"PostProcTerm")) {
            ReadFixedTextValue(*child, d.m_PostProcTerm);
            return true;
        }
        break;
    case 14:
        if (IsXmlName(name, u"FontAxisLabels")) {
            ReadDiagramFont(d.m_FontAxisLabels, child);
            return true;
        }
        break;
    default:
        break;
    }
    if (HasXmlNamePrefix(name, u"Plot")) {
        // Plots count from 0, unlike graphs and labels. An element with another number is skipped
        // but still reported as handled.
        const int p = ElementNumber(name, 4);
        if (p == 0 || p == 1)
            ReadPlot(d.Plot(p), *child);
        return true;
    }
    // ReadGraphXml and ReadLabel accept only KVXmlNode, so this branch must be dropped at compile
    // time for flat nodes; an ordinary if would not compile.
    if constexpr (std::is_same_v<Node, KVXmlNode>) {
        // Graphs and labels are never read flat.
        if (HasXmlNamePrefix(name, u"Graph")) {
            DatFeldObj& graphs = d.m_Graphs.Graphs();
            // "Graph3" means index 2. When GotoElement refuses, the element is passed over and no
            // graph is changed.
            if (GotoElement(graphs, ElementNumber(name, 5) - 1, budget)) {
                ReadGraphXml(graphs.Current(), *child, budget, owed);
                // Tested after all children are read, because the file name may come at any place
                // among them. The loaded points then replace whatever the element itself gave.
                if (graphs.Current().FileName()[0]) {
                    if (owed)
                        owed->Settle(); // the file's values replace the graph's
                    ReloadLinkedGraph(graphs.Current(), documentFolder);
                }
            }
            return true;
        }
        if (HasXmlNamePrefix(name, u"Label")) {
            if (GotoElement(d.m_Labels, ElementNumber(name, 5) - 1, budget))
                ReadLabel(d.m_Labels.Current(), *child);
            return true;
        }
    } else {
        (void)budget;
        (void)documentFolder;
        (void)owed;
    }
    return false;
}

} // namespace

void ReadLegendSettingsXml(DiagDataBaseObj& settings, const KVXmlNode& element)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext())
        ReadLegendSetting(settings, *child);
}

// Makes two passes over the children, one for settings, graphs and labels and one for the legend.
// Their names do not overlap, so neither pass undoes the other. Reading takes the base64 sections
// out of the tree, so the same element cannot supply its graph values twice.
void ReadDiagramXml(DiagDataObj& d, const KVXmlNode& element, KVElementBudget* budget,
                    const std::string& documentFolder, KVOwedYZeros* owed)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext())
        ReadDiagramChild(d, child, budget, documentFolder, owed);
    ReadLegendSettingsXml(d, element);
}

void ReadDiagramChildXml(DiagDataObj& diagram, const KVXmlFlatNode& child)
{
    // The flat form of ReadDiagramChild uses neither folder nor budget, so an empty folder and
    // null pointers are enough. Being static, the string is built once and not for every child.
    static const std::string noFolder;
    // The legend's names are none of the other settings'.
    if (!ReadDiagramChild(diagram, &child, nullptr, noFolder, nullptr))
        ReadLegendSetting(diagram, child);
}
