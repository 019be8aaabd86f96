// SPDX-License-Identifier: GPL-3.0-or-later
// Files as a user might have them, opened: the document holds what the
// file says, no more and no less.
#include "DocumentTestSupport.h"

#include "base/Base64.h"
#include "document/KVDocumentFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each case's bytes are written to a temporary file, loaded into a new KVDaten with
// LoadDocumentFile, and compared first by load result and then by a check on the document. The
// tests build tables of LoadedCase and hand them to RunCases, which does the writing, loading and
// checking. Xml wraps a body in the document's root element, and Values produces value elements
// from numbers in memory. FirstDiagram and FirstGraph lead the checks to the object a case is
// about.
std::string Xml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Kalvora_Document>" + body + "</Kalvora_Document>";
}

// One row of a test table. The bytes go to disk unchanged, so a row can hold XML, the older text
// format or something that is no document.
struct LoadedCase {
    const char* name;
    std::string bytes;
    KVLoadResult expected;
    // May be null, as in the row with only blanks, where the load result is all there is to
    // compare. A check may capture locals of its test by reference, because RunCases calls it
    // before the test returns.
    std::function<void(KVDaten&)> check;
};

// The list's begin() is dereferenced without looking at the count, so a check may call this only
// if its file yields at least one diagram. The reference points into d and lives no longer than d
// does.
DiagDataObj& FirstDiagram(KVDaten& d)
{
    return *d.m_DiagramList->begin();
}

// Needs a first diagram and also a first graph in it; neither is tested for here.
const GraphDataObj& FirstGraph(KVDaten& d)
{
    return *FirstDiagram(d).m_Graphs.Graphs().begin();
}

// A value element as the writer writes it: name, the values' bytes in base64.
template <typename T>
std::string Values(const char* name, const std::vector<T>& values)
{
    std::string text;
    // The size is passed in bytes, not in elements: Ramp(3) gives 3 * 8 = 24 bytes to encode. The
    // bytes are taken as they lie in memory, so T has to be a plain value type without pointers.
    EncodeBase64(reinterpret_cast<const unsigned char*>(values.data()), values.size() * sizeof(T), text);
    return std::string("<") + name + "><![CDATA[" + text + "]]></" + name + ">";
}

// Gives 0.5, 1.5, 2.5 and so on. No element is zero, so a value that was read cannot be mistaken
// for one that was filled in, and halves are exact in a double, so the checks can compare with
// EXPECT_EQ.
std::vector<double> Ramp(size_t n)
{
    std::vector<double> values(n);
    for (size_t i = 0; i < n; ++i)
        values[i] = 0.5 + static_cast<double>(i);
    return values;
}

// Takes the half-open range from begin to end; all rows share one directory and one file name.
void RunCases(const LoadedCase* begin, const LoadedCase* end)
{
    TempDir dir;
    for (const LoadedCase* c = begin; c != end; ++c) {
        // Adds the row's name to failure messages, including those raised inside its check.
        SCOPED_TRACE(c->name);
        const std::string path = dir.File("case.rud").utf8_string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the load opens the file. Binary mode keeps the line ends as the row gives them,
        // and truncation removes the rest of a longer previous row.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c->bytes;
        // A new document for each row, so nothing loaded earlier can satisfy a later check.
        KVDaten data;
        // A wrong result returns from RunCases: the check would look into a document that was not
        // loaded as expected. The rows after it are then not run either.
        ASSERT_EQ(LoadDocumentFile(data, path), c->expected);
        // An ASSERT that fails inside the check leaves only the check, and the loop goes on with
        // the next row.
        if (c->check)
            c->check(data);
    }
}

} // namespace

// Reading keeps every axis as the file gives it; only a shown axis that
// cannot be drawn is mended, by itself.
TEST(KVLoadedStateTest, AxesStayAsRead)
{
    const LoadedCase cases[] = {
        {"one bad shown Y axis beside valid ones",
         Xml("<Diagram1><Plot0><XAxis0><Unit>Hz</Unit><Min>1</Min><Max>100</Max><Options>2</Options></XAxis0>"
             "<YAxis0><Unit>V</Unit><Min>-5</Min><Max>5</Max><Options>2</Options></YAxis0>"
             "<YAxis2><Unit>A</Unit><Min>3</Min><Max>3</Max><Options>2</Options></YAxis2></Plot0></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const PlotRec& plot = FirstDiagram(d).m_Plot0;
             EXPECT_EQ(std::u16string(plot.m_XAxes[0].m_Unit.Text()), u"Hz");
             EXPECT_EQ(plot.m_XAxes[0].m_Max, 100.0);
             EXPECT_EQ(std::u16string(plot.m_YAxes[0].m_Unit.Text()), u"V");
             EXPECT_EQ(plot.m_YAxes[0].m_Min, -5.0);
             // The range 3 to 3 has no extent and is replaced by 1 to 10, while the unit read from
             // the same element has to survive.
             EXPECT_EQ(std::u16string(plot.m_YAxes[2].m_Unit.Text()), u"A");
             EXPECT_EQ(plot.m_YAxes[2].m_Min, 1.0); // this one alone
             EXPECT_EQ(plot.m_YAxes[2].m_Max, 10.0);
             EXPECT_TRUE(plot.m_YAxes[2].IsShown());
         }},
        {"logarithmic main Y axis of older names from -40",
         Xml("<Diagram1><Plot0><DisplayMode>3</DisplayMode><YUnit>dB</YUnit><YMin>-40</YMin><YMax>20</YMax>"
             "<XUnit>s</XUnit><XMin>0</XMin><XMax>60</XMax></Plot0>"
             "<Plot1><YAxis1><Unit>W</Unit><Min>2</Min><Max>4</Max><Options>2</Options></YAxis1></Plot1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const DiagDataObj& diagram = FirstDiagram(d);
             // The unnumbered names YMin, YMax and XMax land in axis 0 of the plot. A minimum of
             // -40 has to stay although the axis is logarithmic; it is not a reason for mending
             // the range.
             EXPECT_TRUE(diagram.m_Plot0.m_YAxes[0].IsLog());
             EXPECT_EQ(diagram.m_Plot0.m_YAxes[0].m_Min, -40.0);
             EXPECT_EQ(diagram.m_Plot0.m_YAxes[0].m_Max, 20.0);
             EXPECT_EQ(std::u16string(diagram.m_Plot0.m_XAxes[0].m_Unit.Text()), u"s");
             EXPECT_EQ(diagram.m_Plot0.m_XAxes[0].m_Max, 60.0);
             // The number in the element name is the array index, so YAxis1 is found at
             // m_YAxes[1].
             EXPECT_EQ(std::u16string(diagram.m_Plot1.m_YAxes[1].m_Unit.Text()), u"W");
             EXPECT_EQ(diagram.m_Plot1.m_YAxes[1].m_Min, 2.0);
         }},
        {"older text format keeps a second plot's range",
         "X V 5\n[Diagramm #]:0\nYMin_#1:-40\nYMax_#1:20\nDiagramm#2:3\nXMin_#0:5\nXMax_#0:50\n", KVLoadResult::Loaded,
         [](KVDaten& d) {
             const DiagDataObj& diagram = FirstDiagram(d);
             // The range lines come before the Diagramm#2 line in the text, so reading that later
             // line must not reset them. The suffix _#1 leads to m_Plot1 and _#0 to m_Plot0.
             EXPECT_EQ(diagram.m_Plot1.m_YAxes[0].m_Min, -40.0);
             EXPECT_TRUE(diagram.m_Plot1.m_YAxes[0].IsLog());
             EXPECT_EQ(diagram.m_Plot0.m_XAxes[0].m_Min, 5.0);
             EXPECT_EQ(diagram.m_Plot0.m_XAxes[0].m_Max, 50.0);
         }},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(KVLoadedStateTest, ValuesComeBackAsTheFileGivesThem)
{
    // Declared ahead of the table because one check captures it by reference.
    const std::string longType(40, 'T');
    const LoadedCase cases[] = {
        {"a point count without values", Xml("<Diagram1><Graph1><Points>5</Points></Graph1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const GraphDataObj& graph = *FirstDiagram(d).m_Graphs.Graphs().begin();
             // An ASSERT, since the lines below index the arrays up to 4 and must not run with
             // fewer points.
             ASSERT_EQ(graph.Points(), 5u);
             EXPECT_EQ(graph.XData()[4], 0.0);
             EXPECT_EQ(graph.YData()[4], Cpx());
         }},
        {"values as a text node",
         Xml("<Diagram1><Graph1><Points>3</Points><XValuesBase64>AAAAAAAA8D8=</XValuesBase64></Graph1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const GraphDataObj& graph = *FirstDiagram(d).m_Graphs.Graphs().begin();
             // The element's content is not in a CDATA section here; the count stays at the 3 that
             // Points gives.
             ASSERT_EQ(graph.Points(), 3u);
             EXPECT_EQ(graph.XData()[0], 0.0);
         }},
        // Each value element sizes both arrays: what the other array gains
        // and no element gives is zero.
        {"X values without Y values",
         Xml("<Diagram1><Graph1>" + Values("XValuesBase64", Ramp(3)) + "</Graph1></Diagram1>"), KVLoadResult::Loaded,
         [](KVDaten& d) {
             const GraphDataObj& graph = FirstGraph(d);
             ASSERT_EQ(graph.Points(), 3u);
             EXPECT_EQ(graph.XData()[2], 2.5);
             EXPECT_EQ(graph.YData()[0], Cpx());
             EXPECT_EQ(graph.YData()[2], Cpx());
         }},
        {"Y values before more X values",
         Xml("<Diagram1><Graph1>" + Values("YValuesBase64", std::vector<Cpx>{{1, 2}, {3, 4}}) +
             Values("XValuesBase64", Ramp(4)) + "</Graph1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const GraphDataObj& graph = FirstGraph(d);
             // The two Y values come first and size the graph to 2, then the four X values grow it
             // to 4. Growing must keep the Y values already read and add zeros behind them.
             ASSERT_EQ(graph.Points(), 4u);
             EXPECT_EQ(graph.XData()[3], 3.5);
             EXPECT_EQ(graph.YData()[1], Cpx(3, 4));
             EXPECT_EQ(graph.YData()[2], Cpx());
             EXPECT_EQ(graph.YData()[3], Cpx());
         }},
        {"fewer Y values than X values, then a larger count",
         Xml("<Diagram1><Graph1>" + Values("XValuesBase64", Ramp(3)) +
             Values("YValuesBase64", std::vector<Cpx>{{1, 2}, {3, 4}}) + "<Points>5</Points></Graph1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const GraphDataObj& graph = FirstGraph(d);
             // The size goes from 3 to 2 to 5: the last element read decides.
             ASSERT_EQ(graph.Points(), 5u);
             EXPECT_EQ(graph.XData()[1], 1.5);
             EXPECT_EQ(graph.XData()[2], 0.0); // cut by the Y values, grown again by the count
             EXPECT_EQ(graph.YData()[1], Cpx(3, 4));
             EXPECT_EQ(graph.YData()[4], Cpx());
         }},
        {"many X values without Y values",
         Xml("<Diagram1><Graph1>" + Values("XValuesBase64", Ramp(40000)) + "</Graph1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const GraphDataObj& graph = FirstGraph(d);
             ASSERT_EQ(graph.Points(), 40000u);
             for (uint32_t i = 0; i < graph.Points(); ++i) {
                 // ASSERT ends the check at the first wrong point, where EXPECT could report up to
                 // 40000 of them.
                 ASSERT_EQ(graph.XData()[i], 0.5 + i) << i;
                 ASSERT_EQ(graph.YData()[i], Cpx()) << i;
             }
         }},
        {"a picture type of 40 characters", Xml("<Picture1><Type>" + longType + "</Type></Picture1>"),
         KVLoadResult::Loaded,
         [&](KVDaten& d) { EXPECT_EQ(d.m_PictureList->begin()->m_Type.Length(), longType.size()); }},
        {"older pictures each with their own size",
         "X V 5\n[Picture #]:0\nPicture_Size:3\nPicture_Data:\nABC\n[Picture #]:1\nPicture_Data:\nZoom:150\n",
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             ASSERT_EQ(d.m_PictureList->Count(), 2);
             EXPECT_EQ(d.m_PictureList->begin()->m_Data, "ABC");
             // The second picture has no Picture_Size. If the 3 of the first were carried over,
             // its data would be "Zoo", taken from the Zoom line that follows.
             EXPECT_EQ(std::next(d.m_PictureList->begin())->m_Data, "");
             EXPECT_EQ(d.m_Zoom, 150); // the key line after the second picture is read, not eaten
         }},
        {"fonts without children",
         Xml("<Equations1><Font/></Equations1><Diagram1><Label1><Label>x</Label></Label1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             // The equations have an empty Font element and the label has none at all; both must
             // end with the same default font.
             for (const FontRec* font :
                  {&d.m_EquationsList->begin()->m_Font, &FirstDiagram(d).m_Labels.begin()->m_Font}) {
                 EXPECT_EQ(std::u16string(font->m_face.Text()), u"Arial");
                 EXPECT_EQ(font->m_size, 12);
             }
         }},
        {"only blanks and line ends", " \n\r\n\t ", KVLoadResult::NotADocument, nullptr},
    };
    RunCases(std::begin(cases), std::end(cases));
}
