// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram keys of the older text format.
#include "base/KVXmlValues.h"
#include "document/KVDaten.h"
#include "document/KVDiagramXml.h"
#include "document/KVLegacySections.h"
#include "document/KVValueElements.h"

#include <algorithm>

namespace {

// Font keys: face, size (scaled from the older pixel-like sizes up to
// version 4 where asked), style, colour.
bool ReadFontKey(FontRec& font, const RVPStr& key, const char16_t* prefix, const LegacyKeyLine& line, bool scale)
{
    // The key is the prefix plus an ending: with the prefix "Legend_Font", "Legend_Fontsize"
    // leaves "size", and the bare prefix means the face. False means that the key is not one of
    // this font, so the caller can try the next prefix.
    const std::u16string_view name = key.View();
    const std::u16string_view stem(prefix);
    if (name.substr(0, stem.size()) != stem)
        return false;
    const std::u16string_view rest = name.substr(stem.size());
    // Scaling takes three quarters, quotient and remainder apart, so that a large value does not
    // overflow: 10 gives 2 * 3 + 2 * 3 / 4 = 7. A size that comes out below 1 becomes 1, as 1
    // itself does when scaled (0 + 3 / 4 = 0).
    const int v = line.IntValue();
    if (rest.empty())
        CopyFixedText(font.m_face, line.m_Value.Buffer());
    else if (rest == u"size")
        font.m_size = std::max(1, scale ? v / 4 * 3 + v % 4 * 3 / 4 : v);
    else if (rest == u"style")
        font.m_style = v;
    else if (rest == u"color")
        font.m_colour = line.UnsignedValue();
    else
        return false;
    return true;
}

void SetLogBit(AchsenRec& axis, bool on)
{
    // Touches the logarithmic bit alone; the other options of the axis stay as they were read.
    axis.m_Options = on ? (axis.m_Options | AchsenRec::kLogarithmic) : (axis.m_Options & ~AchsenRec::kLogarithmic);
}

void SelectAxes(PlotRec& plot)
{
    // The limits and units of this format go into axis 0, so the cursors are put on that axis too.
    plot.m_XCursor = 0;
    plot.m_YCursor = 0;
}

} // namespace

void KVLegacySections::SelectDiagram(int index)
{
    // Missing diagrams are appended and charged to the read budget: index 2 on an empty list takes
    // 3 entries. For a negative index, or when the budget is short, the cursor stays where it was.
    GotoElement(*m_Data.m_DiagramList, index, &m_Data.ReadBudget());
}

// Handles one key line for the diagram that SelectDiagram made current. The names are tested one
// after another: first the keys of the diagram and its plots, then the four fonts by prefix, then
// the label keys. A key that matches none of them is ignored.
void KVLegacySections::ReadDiagramKey(const LegacyKeyLine& line, bool suffixBlank, int version)
{
    DiagDataArrObj& diagrams = *m_Data.m_DiagramList;
    if (!diagrams.HasCurrent())
        return;
    DiagDataObj& d = diagrams.Current();
    const RVPStr& key = line.m_Key;
    const RVPStr& t = line.m_Value;
    // The value as a number only for the keys that take one: most lines
    // carry texts or other keys.
    const auto v = [&line] { return line.IntValue(); };
    const long n = line.m_Number;
    const auto real = [&t, suffixBlank] { return ScanStoredNumber(t.Buffer(), suffixBlank); };
    const bool scale = version <= 4;
    // Plot numbers counted from 0 (255 counts as 0) and from 1.
    const int plotFrom0 = n == 255 ? 0 : n <= 1 ? static_cast<int>(n) : -1;
    // -1 marks a number that names no plot; the branches test for >= 0, so such a line changes no
    // plot. Counted from 0, the numbers 0, 1 and 255 give plots 0, 1 and 0; counted from 1, the
    // numbers 1 and 2 give plots 0 and 1.
    const int plotFrom1 = (n == 1 || n == 2) ? static_cast<int>(n) - 1 : -1;

    if (IsXmlName(key, u"Anzahl_Punkte"))
        d.m_Points = line.UnsignedValue();
    else if (IsXmlName(key, u"Diagramm#") && plotFrom1 >= 0) {
        // One value sets two things: the conversion of the plot and the scale of its first Y axis,
        // which is logarithmic for 3 and linear for the rest.
        PlotRec& plot = d.Plot(plotFrom1);
        plot.m_YCursor = 0;
        const int conversion = v();
        plot.m_Conversion = static_cast<uint8_t>(conversion);
        SetLogBit(plot.m_YAxes[0], conversion == 3);
    } else if ((IsXmlName(key, u"XMin_#") || IsXmlName(key, u"XMax_#") || IsXmlName(key, u"YMin_#") ||
                IsXmlName(key, u"YMax_#")) &&
               plotFrom0 >= 0) {
        // The key's letters pick the target: the first one the axis, the third one the limit, "i"
        // of Min or "a" of Max. So "YMax_#" with number 1 sets the upper limit of the first Y axis
        // of plot 1.
        PlotRec& plot = d.Plot(plotFrom0);
        SelectAxes(plot);
        AchsenRec& axis = key.At(0) == u'X' ? plot.m_XAxes[0] : plot.m_YAxes[0];
        (key.At(2) == u'i' ? axis.m_Min : axis.m_Max) = real();
    } else if ((IsXmlName(key, u"XEin_#") || IsXmlName(key, u"YEin_#")) && plotFrom0 >= 0) {
        PlotRec& plot = d.Plot(plotFrom0);
        SelectAxes(plot);
        CopyFixedText((key.At(0) == u'X' ? plot.m_XAxes[0] : plot.m_YAxes[0]).m_Unit, t.Buffer());
    } else if (IsXmlName(key, u"hi-Anfang"))
        d.m_Hi.m_Start = real();
    else if (IsXmlName(key, u"hi-Ende"))
        d.m_Hi.m_End = real();
    else if (IsXmlName(key, u"hi-Delta"))
        d.m_Hi.m_Step = real();
    else if (IsXmlName(key, u"hi-Mode"))
        d.m_Hi.m_Mode = v();
    else if (IsXmlName(key, u"hi-Bezeichner"))
        CopyFixedText(d.m_Hi.m_Label, t.Buffer());
    else if (IsXmlName(key, u"hi-Einheit"))
        CopyFixedText(d.m_Hi.m_Unit, t.Buffer());
    else if (IsXmlName(key, u"hi-Parameterliste"))
        CopyFixedText(d.m_Hi.m_ParList, t.Buffer());
    else if (IsXmlName(key, u"X-Modus")) {
        // This key has no plot number and sets the X axis of both plots; "X-Mode_#" below sets
        // that of a single one.
        for (int p = 0; p < 2; ++p) {
            d.Plot(p).m_XCursor = 0;
            SetLogBit(d.Plot(p).m_XAxes[0], v() != 0);
        }
    } else if (IsXmlName(key, u"X-Mode_#") && plotFrom1 >= 0) {
        d.Plot(plotFrom1).m_XCursor = 0;
        SetLogBit(d.Plot(plotFrom1).m_XAxes[0], v() != 0);
    } else if (IsXmlName(key, u"Dia-Mode#") && plotFrom1 >= 0)
        d.Plot(plotFrom1).m_Mode = v();
    else if (IsXmlName(key, u"Dia-Titel#") && plotFrom1 >= 0)
        CopyFixedText(d.Plot(plotFrom1).m_Title, t.Buffer());
    else if (IsXmlName(key, u"Num_Digits_#") && (n == 0 || n == 1))
        d.Plot(static_cast<int>(n)).m_NumDigits = v();
    else if (IsXmlName(key, u"Graph-Daten")) {
        // Binary blocks follow the line; reading goes on after the last one.
        const std::string& folder = m_Data.m_DocumentFolder;
        // The blocks are read from m_In, the stream the reader holds, so the call moves its
        // position. The callback refers to the folder string inside m_Data and makes no copy of
        // it.
        d.m_Graphs.ReadBinaryGraphs(&m_In, [&folder](GraphDataObj& graph) { return ReloadLinkedGraph(graph, folder); });
    } else if (IsXmlName(key, u"Ak_Graph"))
        d.m_AkGraph = v();
    else if (IsXmlName(key, u"Post_Proc"))
        d.m_PostProc = v();
    else if (IsXmlName(key, u"PostProc_Term"))
        CopyFixedText(d.m_PostProcTerm, t.Buffer());
    else if (IsXmlName(key, u"Berech_XMin"))
        d.m_CXMin = real();
    else if (IsXmlName(key, u"Berech_XMax"))
        d.m_CXMax = real();
    else if (IsXmlName(key, u"Berech_XMode"))
        d.m_XMode = v();
    else if (IsXmlName(key, u"Berech_XLog"))
        d.m_XLog = v();
    else if (IsXmlName(key, u"Auto_Mode"))
        d.m_AutoMode = static_cast<uint32_t>(v());
    else if (IsXmlName(key, u"Legend_frame"))
        d.m_LegendFrame = v();
    else if (IsXmlName(key, u"Debug"))
        d.m_Debug = v();
    else if (IsXmlName(key, u"AutoUpdate"))
        d.m_AutoUpdate = v();
    else if (IsXmlName(key, u"WinXPos"))
        d.m_WinXPos = v();
    else if (IsXmlName(key, u"WinYPos"))
        d.m_WinYPos = v();
    else if (IsXmlName(key, u"WinWidth"))
        d.m_WinWidth = std::max(0, v());
    else if (IsXmlName(key, u"WinHeight"))
        d.m_WinHeight = std::max(0, v());
    else if (IsXmlName(key, u"LegendeX"))
        d.m_LegX = v();
    else if (IsXmlName(key, u"LegendeY"))
        d.m_LegY = v();
    else if (ReadFontKey(d.m_FontLegend, key, u"Legend_Font", line, scale) ||
             ReadFontKey(d.m_FontAxis, key, u"Axis_Font", line, scale) ||
             ReadFontKey(d.m_FontTitle, key, u"Title_Font", line, scale) ||
             ReadFontKey(d.m_FontAxisLabels, key, u"AxisLabel_Font", line, scale))
        return;
    else if (IsXmlName(key, u"Label_Title#")) {
        // Labels are numbered from 1, so number 3 goes to index 2 and appends up to three labels
        // at the cost of the budget. The range is checked before the cast to int. This line also
        // makes the label current, so it must come before the other keys of the same label.
        if (n >= 1 && n <= kMaxElementNumber && GotoElement(d.m_Labels, static_cast<int>(n) - 1, &m_Data.ReadBudget()))
            d.m_Labels.Current().m_Label.AssignExact(t);
    } else if (d.m_Labels.HasCurrent()) {
        // The other label keys act on the current label, whatever their number.
        LabelObj& label = d.m_Labels.Current();
        // These keys never append a label; they change the one that the last accepted title line
        // selected.
        if (IsXmlName(key, u"Label_Font#"))
            CopyFixedText(label.m_Font.m_face, t.Buffer());
        else if (IsXmlName(key, u"Label_Fontsize#"))
            label.m_Font.m_size = std::max(1, v());
        else if (IsXmlName(key, u"Label_Fontstyle#"))
            label.m_Font.m_style = v();
        else if (IsXmlName(key, u"Label_Fontcolor#"))
            label.m_Font.m_colour = line.UnsignedValue();
        else if (IsXmlName(key, u"Label_Flags#"))
            label.m_Flags = static_cast<uint32_t>(v());
        else if (IsXmlName(key, u"Label_XPos#"))
            label.m_XPos = real();
        else if (IsXmlName(key, u"Label_YPos#"))
            label.m_YPos = real();
        else if (IsXmlName(key, u"Label_XOffs#"))
            label.m_XOffs = v();
        else if (IsXmlName(key, u"Label_YOffs#"))
            label.m_YOffs = v();
    }
}

// Hands one term to every diagram that has none of its own; a diagram's own term is kept. It
// reaches only diagrams already in the list, so it has to run after they have been read.
void KVLegacySections::ApplyPendingPostProcTerm(const RVPStr& term)
{
    if (term.IsEmpty())
        return;
    for (DiagDataObj& diagram : *m_Data.m_DiagramList)
        if (diagram.m_PostProcTerm.Text()[0] == 0)
            CopyFixedText(diagram.m_PostProcTerm, term.Buffer());
}
