// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentTestSupport.h"

#include "base/Base64.h"
#include "base/KVXmlDocument.h"
#include "document/KVDiagramXml.h"
#include "document/KVDocumentFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks how diagrams, their graphs and labels are written to XML and read back. MakeGraph and
// MakeDiagram build a filled diagram, RoundTrip sends it through the writer and the loader, and
// further tests load hand-written XML for missing values, older names and linked files. The last
// test loads the same texts through two ways of reading and compares the documents they give. Plot
// settings travel as short decimal text and graph values as the bytes of their doubles, so the
// former are compared as numbers and the latter byte by byte.
GraphDataObj MakeGraph(const char16_t* name, uint32_t points)
{
    GraphDataObj graph;
    graph.SetName(name);
    graph.SetCount(points);
    for (uint32_t i = 0; i < points; ++i) {
        // Values without a short decimal form, and imaginary parts near both ends of the range of
        // double: a detour through rounded text would change their bytes.
        graph.XData()[i] = 0.1 * i + M_PI;
        graph.YData()[i] = Cpx(std::exp(-0.37 * i), i % 2 ? -1e-300 : 1e300);
    }
    graph.m_Symbol = -1;
    graph.m_Options = 0x2002;
    graph.m_Style = 3;
    graph.m_Color = 0xBF00;
    graph.m_YAxisIndex1 = 2;
    return graph;
}

// Sets fields in each part of a diagram: plots, axes, highlighting record, fonts, window, legend,
// graphs and labels. A field added here is covered only once the round-trip test compares it too.
DiagDataObj MakeDiagram()
{
    DiagDataObj d;
    d.m_Points = 500;
    d.m_AkGraph = 2;
    d.m_PostProc = 1;
    d.m_PostProcTerm = u"y*2";
    d.m_AutoMode = DiagDataBaseObj::kAutoX;
    // These characters are markup in XML, so the title survives only if the writer escapes them.
    d.m_Plot0.m_Title = u"Title <&>";
    d.m_Plot0.m_XAxes[0].m_Min = -2.5;
    // Six significant digits, as many as the text of a setting carries; a longer number would come
    // back rounded.
    d.m_Plot0.m_XAxes[0].m_Max = 1234.56;
    d.m_Plot0.m_XAxes[0].m_Unit = u"s";
    d.m_Plot0.m_YAxes[3].m_Options = 7;
    d.m_Plot0.m_YAxes[3].m_Min = 0.001;
    d.m_Plot1.m_Conversion = PlotRec::kDecibel;
    d.m_Plot1.m_NumDigits = 5;
    d.m_Plot1.m_SameXAndYScale = 1;
    d.m_Hi.m_Mode = HiRec::kParameterList;
    d.m_Hi.m_ParList = u"1, 2.5, 3";
    d.m_Hi.m_Label = u"a";
    d.m_Hi.m_Step = 0.25;
    d.m_CXMin = -4;
    d.m_XMode = 1;
    d.m_XLog = 1;
    d.m_FontTitle.m_face = u"Liberation Sans";
    d.m_FontTitle.m_size = 14;
    d.m_WinWidth = 400;
    d.m_Colour = 0xFFEEDD;
    d.m_FontLegend.m_style = 2;
    d.m_LegendFrame = 0;
    d.m_LegX = 10;
    d.m_LegY = -3;
    d.m_Graphs.AddGraph(MakeGraph(u"first", 7), true);
    // A graph without points must keep its place in the list and come back empty.
    d.m_Graphs.AddGraph(MakeGraph(u"second", 0), true);
    d.m_Labels.Add();
    // XML has parsers turn a raw CR LF into a single LF, so the pair comes back only if the writer
    // protects the CR.
    d.m_Labels.Current().m_Label = u"two\r\nlines";
    d.m_Labels.Current().m_XPos = 1.5;
    d.m_Labels.Current().m_XOffs = 20;
    return d;
}

// Joins the names of the direct children in document order, with a blank after each, the last one
// too; expected strings therefore end with a blank.
std::string NameList(const KVXmlNode& element)
{
    std::string names;
    for (const KVXmlNode* c = element.GetChildren(); c; c = c->GetNext()) {
        // Cuts each character to one byte, which is enough for the ASCII names compared in these
        // tests.
        for (char16_t ch : c->GetName().View())
            names += static_cast<char>(ch);
        names += ' ';
    }
    return names;
}

// Writes a document holding diagram and reads it back.
DiagDataObj RoundTrip(KVDaten& data)
{
    std::ostringstream out;
    EXPECT_TRUE(WriteDocumentXml(data, out));
    KVDaten read;
    std::istringstream in(out.str());
    EXPECT_TRUE(LoadDocumentXml(read, in));
    EXPECT_EQ(read.m_DiagramList->Count(), 1);
    // EXPECT does not stop the test, so an empty list gives a default diagram here. The caller's
    // comparisons then fail instead of reading through an invalid iterator.
    return read.m_DiagramList->Count() ? *read.m_DiagramList->begin() : DiagDataObj();
}

// Compares n bytes, not n values, so callers multiply by the element size. Unlike == on doubles it
// tells 0.0 from -0.0. Both arrays must hold n bytes.
bool SameBytes(const void* a, const void* b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

} // namespace

TEST(KVDiagramXmlTest, EveryElementOfADiagramAndItsGraphsRoundTrips)
{
    KVDaten data;
    data.m_DiagramList->Add();
    // Refers into the document's list, so the assignment below fills the very diagram that
    // RoundTrip writes.
    DiagDataObj& original = data.m_DiagramList->Current();
    original = MakeDiagram();
    original.m_Plot1.m_XAxes[2].m_Min = 77; // X axes 1 to 4 are not stored
    const DiagDataObj read = RoundTrip(data);

    EXPECT_EQ(read.m_Points, 500u);
    EXPECT_EQ(read.m_AkGraph, 2);
    EXPECT_EQ(read.m_PostProc, 1);
    EXPECT_EQ(std::u16string(read.m_PostProcTerm.Text()), u"y*2");
    EXPECT_EQ(read.m_AutoMode, DiagDataBaseObj::kAutoX);
    EXPECT_EQ(std::u16string(read.m_Plot0.m_Title.Text()), u"Title <&>");
    EXPECT_EQ(read.m_Plot0.m_XAxes[0].m_Min, -2.5);
    // Tolerates a few units in the last place, since 1234.56 has no exact binary form and has been
    // through text. Values such as -2.5 and 0.25 are exact and are compared with EXPECT_EQ.
    EXPECT_DOUBLE_EQ(read.m_Plot0.m_XAxes[0].m_Max, 1234.56); // six digits
    EXPECT_EQ(std::u16string(read.m_Plot0.m_XAxes[0].m_Unit.Text()), u"s");
    EXPECT_EQ(read.m_Plot0.m_YAxes[3].m_Options, 7u);
    EXPECT_DOUBLE_EQ(read.m_Plot0.m_YAxes[3].m_Min, 0.001);
    EXPECT_EQ(read.m_Plot1.m_Conversion, PlotRec::kDecibel);
    EXPECT_EQ(read.m_Plot1.m_NumDigits, 5);
    EXPECT_EQ(read.m_Plot1.m_SameXAndYScale, 1);
    // The default of a fresh axis, not the 77 set above.
    EXPECT_EQ(read.m_Plot1.m_XAxes[2].m_Min, 1.0);
    EXPECT_EQ(read.m_Hi.m_Mode, HiRec::kParameterList);
    EXPECT_EQ(std::u16string(read.m_Hi.m_ParList.Text()), u"1, 2.5, 3");
    EXPECT_EQ(std::u16string(read.m_Hi.m_Label.Text()), u"a");
    EXPECT_EQ(read.m_Hi.m_Step, 0.25);
    EXPECT_EQ(read.m_CXMin, -4.0);
    EXPECT_EQ(read.m_XMode, 1);
    EXPECT_EQ(read.m_XLog, 1);
    EXPECT_EQ(std::u16string(read.m_FontTitle.m_face.Text()), u"Liberation Sans");
    EXPECT_EQ(read.m_FontTitle.m_size, 14);
    EXPECT_EQ(read.m_WinWidth, 400);
    EXPECT_EQ(read.m_Colour, 0xFFEEDDu);
    EXPECT_EQ(read.m_FontLegend.m_style, 2);
    EXPECT_EQ(read.m_LegendFrame, 0);
    EXPECT_EQ(read.m_LegX, 10);
    EXPECT_EQ(read.m_LegY, -3);

    // Stops the test here when graphs are missing, as the iterators below would be invalid.
    ASSERT_EQ(read.m_Graphs.Graphs().Count(), 2);
    const GraphDataObj& expected = *original.m_Graphs.Graphs().begin();
    const GraphDataObj& graph = *read.m_Graphs.Graphs().begin();
    EXPECT_EQ(std::u16string(graph.Name()), u"first");
    // Must hold before the byte comparisons, which would read past a shorter array.
    ASSERT_EQ(graph.Points(), 7u);
    EXPECT_TRUE(SameBytes(graph.XData(), expected.XData(), 7 * sizeof(double))); // exactly
    EXPECT_TRUE(SameBytes(graph.YData(), expected.YData(), 7 * sizeof(Cpx)));
    EXPECT_EQ(graph.m_Symbol, -1);
    EXPECT_EQ(graph.m_Options, 0x2002);
    EXPECT_EQ(graph.m_Style, 3);
    EXPECT_EQ(graph.m_Color, 0xBF00u);
    EXPECT_EQ(graph.m_YAxisIndex1, 2);
    EXPECT_EQ(std::next(read.m_Graphs.Graphs().begin())->Points(), 0u);

    ASSERT_EQ(read.m_Labels.Count(), 1);
    EXPECT_EQ(read.m_Labels.begin()->m_Label, u"two\r\nlines");
    EXPECT_EQ(read.m_Labels.begin()->m_XPos, 1.5);
    EXPECT_EQ(read.m_Labels.begin()->m_XOffs, 20);
}

// With a reference, the writers leave out what equals it. An unchanged diagram gives just its
// three group elements, all empty, and a changed label gives just the fields that differ.
TEST(KVDiagramXmlTest, WritersWithAReferenceWriteOnlyWhatChanged)
{
    DiagDataObj diagram = MakeDiagram();
    const DiagDataObj same = diagram;
    KVXmlNode step(KVXML_ELEMENT_NODE, u"Step");
    WriteDiagramSettingsXml(diagram, &step, &same);
    EXPECT_EQ(NameList(step), "Plot0 Plot1 Hi ");
    for (const KVXmlNode* c = step.GetChildren(); c; c = c->GetNext())
        EXPECT_EQ(c->GetChildren(), nullptr);

    DiagDataObj changed = diagram;
    changed.m_Labels.Add();
    // Copied after the Add, so both lists have the same number of labels and differ only in the
    // two offsets set next. Taken before it, the lengths would differ and the labels would be
    // written in full.
    LabelArrObj before = changed.m_Labels;
    changed.m_Labels.Current().m_XOffs = 5;
    changed.m_Labels.Current().m_YOffs = 6;
    KVXmlNode labels(KVXML_ELEMENT_NODE, u"Step");
    WriteLabelsXml(changed.m_Labels, &labels, &before);
    // The label keeps its number in the list although the unchanged first one is left out; a
    // reader could not place it otherwise.
    EXPECT_EQ(NameList(labels), "Label2 ");
    EXPECT_EQ(NameList(*labels.GetChildren()), "XOffs YOffs ");

    before.Add(); // another length: every label in full
    KVXmlNode full(KVXML_ELEMENT_NODE, u"Step");
    WriteLabelsXml(changed.m_Labels, &full, &before);
    EXPECT_EQ(NameList(full), "Label1 Label2 ");
}

TEST(KVDiagramXmlTest, GraphValuesAreBase64OfTheirBytes)
{
    const GraphDataObj graph = MakeGraph(u"g", 1000);
    KVXmlNode element(KVXML_ELEMENT_NODE, u"Graph1");
    WriteGraphXml(graph, &element, nullptr);
    // Stay 0 when an element is missing, so the comparisons below fail then.
    size_t xLength = 0, yLength = 0;
    for (const KVXmlNode* c = element.GetChildren(); c; c = c->GetNext()) {
        // Takes the size of the first chunk, which has to hold the whole text, since a section
        // split into several chunks would come out too short.
        if (c->GetName() == u"XValuesBase64")
            xLength = c->GetChildren()->GetCDataChunks()->begin()->size();
        if (c->GetName() == u"YValuesBase64")
            yLength = c->GetChildren()->GetCDataChunks()->begin()->size();
    }
    // Base64 turns each started group of 3 bytes into 4 characters. 1000 doubles are 8000 bytes,
    // so 2667 groups and 10668 characters; 1000 complex values are 16000 bytes, so 5334 groups and
    // 21336 characters.
    EXPECT_EQ(xLength, 10668u);
    EXPECT_EQ(yLength, 21336u);

    GraphDataObj read;
    ReadGraphXml(read, element);
    ASSERT_EQ(read.Points(), 1000u);
    EXPECT_TRUE(SameBytes(read.YData(), graph.YData(), 1000 * sizeof(Cpx)));
}

// A graph's value elements in any order and number: every point ends with
// the values the elements gave it, the Y values a graph of the same number
// held before up to the shortest length the element's arrays had, and
// zeros everywhere else.
TEST(KVDiagramXmlTest, GraphValuesNotGivenAreZeros)
{
    // Builds an element with the n values first, first + 1 and so on: x(3, 1) holds 1, 2, 3.
    const auto x = [](int n, double first) {
        std::vector<double> v;
        for (int i = 0; i < n; ++i)
            v.push_back(first + i);
        std::string text;
        EncodeBase64(reinterpret_cast<const unsigned char*>(v.data()), v.size() * sizeof(double), text);
        return "<XValuesBase64><![CDATA[" + text + "]]></XValuesBase64>";
    };
    // Like x for complex values, with the imaginary part the negative of the real one: y(3, 10)
    // holds 10-10i, 11-11i, 12-12i. One list of real parts is then enough to check both.
    const auto y = [](int n, double first) {
        std::vector<Cpx> v;
        for (int i = 0; i < n; ++i)
            v.push_back(Cpx(first + i, -first - i));
        std::string text;
        EncodeBase64(reinterpret_cast<const unsigned char*>(v.data()), v.size() * sizeof(Cpx), text);
        return "<YValuesBase64><![CDATA[" + text + "]]></YValuesBase64>";
    };
    struct Case {
        std::string graphs; // the children of Diagram1
        uint32_t points;
        // Its length is also the expected capacity, which can be larger than the number of points.
        std::vector<double> yReal; // the real parts of the Y values
    };
    // The name is fixed, so two calls in one case give the same graph twice, and the second
    // element is read over the values of the first.
    const auto graph = [](const std::string& children) { return "<Graph1>" + children + "</Graph1>"; };
    // In the case with x(2, 1) + x(4, 1) after a graph of 10, 11, 12, the first array shortens the
    // graph to two points and the second extends it to four. The 12 is lost on the way, so the
    // result is 10, 11, 0, 0. With x(5, 1) alone nothing shortens it, and 10, 11, 12 stay before
    // two zeros.
    const Case cases[] = {
        {graph(x(3, 1)), 3, {0, 0, 0}},
        {graph(x(3, 1) + y(3, 10)), 3, {10, 11, 12}},
        {graph(y(3, 10) + x(3, 1)), 3, {10, 11, 12}},
        {graph(x(2, 1) + y(4, 10)), 4, {10, 11, 12, 13}},
        {graph(x(4, 1) + y(2, 10)), 2, {10, 11}},
        {graph(x(3, 1) + y(1, 10)), 1, {10, 0}},
        {graph(y(2, 10) + x(4, 1)), 4, {10, 11, 0, 0}},
        {graph(x(3, 1) + "<YValuesBase64/>"), 3, {0, 0, 0}},
        {graph(x(3, 1) + "<Points>5</Points>"), 5, {0, 0, 0, 0, 0}},
        {graph(x(3, 1) + y(3, 10)) + graph(x(5, 1)), 5, {10, 11, 12, 0, 0}},
        {graph(x(3, 1) + y(3, 10)) + graph(x(2, 1) + x(4, 1)), 4, {10, 11, 0, 0}},
        {graph(x(3, 1) + y(3, 10)) + graph(x(4, 1) + y(1, 20)), 1, {20, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphs);
        KVDaten data;
        ASSERT_TRUE(LoadXmlText(data, "<Kalvora_Document><Diagram1>" + c.graphs + "</Diagram1></Kalvora_Document>"));
        const GraphDataObj& read = *data.m_DiagramList->Current().m_Graphs.Graphs().begin();
        EXPECT_EQ(read.Points(), c.points);
        // A graph of one point has room for two here, and the loop checks the second slot as well:
        // 0 in a new graph, but 11 in the last case, where the earlier values stay behind the end.
        ASSERT_EQ(read.Capacity(), c.yReal.size());
        for (size_t i = 0; i < c.yReal.size(); ++i) {
            EXPECT_EQ(read.YData()[i].m_re, c.yReal[i]) << i;
            // Also holds for the zeros, since 0.0 and -0.0 compare equal.
            EXPECT_EQ(read.YData()[i].m_im, -c.yReal[i]) << i;
        }
    }
}

// Axis settings placed directly in a plot belong to its axis 0: XMin, XMax and XMode to the X
// axis, YUnit to the Y axis. DisplayMode gives the conversion, and of the two values tested 3 also
// makes the Y axis logarithmic while 2 does not.
TEST(KVDiagramXmlTest, OlderNamesOfAPlot)
{
    const char* const text = "<Kalvora_Document><Diagram1>"
                             "<Plot0><XMin>1</XMin><XMax>100</XMax><XMode>1</XMode><DisplayMode>3</DisplayMode></Plot0>"
                             "<Plot1><YUnit>V</YUnit><DisplayMode>2</DisplayMode></Plot1>"
                             "</Diagram1></Kalvora_Document>";
    KVDaten data;
    ASSERT_TRUE(LoadXmlText(data, text));
    const DiagDataObj& d = data.m_DiagramList->Current();
    EXPECT_EQ(d.m_Plot0.m_XAxes[0].m_Min, 1.0);
    EXPECT_EQ(d.m_Plot0.m_XAxes[0].m_Max, 100.0);
    EXPECT_TRUE(d.m_Plot0.m_XAxes[0].IsLog());
    EXPECT_EQ(d.m_Plot0.m_Conversion, 3);
    EXPECT_TRUE(d.m_Plot0.m_YAxes[0].IsLog());
    EXPECT_EQ(d.m_Plot1.m_Conversion, 2);
    EXPECT_FALSE(d.m_Plot1.m_YAxes[0].IsLog());
    EXPECT_EQ(std::u16string(d.m_Plot1.m_YAxes[0].m_Unit.Text()), u"V");
}

TEST(KVDiagramXmlTest, MissingLinkedGraphFileGetsThePlaceholder)
{
    const char* const text = "<Kalvora_Document><Diagram1><Graph1><Name>linked</Name>"
                             "<FileName>C:\\data\\gone.txt</FileName><Points>50</Points></Graph1>"
                             "</Diagram1></Kalvora_Document>";
    KVDaten data;
    ASSERT_TRUE(LoadXmlText(data, text));
    const GraphDataObj& graph = *data.m_DiagramList->Current().m_Graphs.Graphs().begin();
    EXPECT_EQ(std::u16string(graph.Name()), u"FILE NOT FOUND");
    // The placeholder has two points of its own; neither the 50 nor the name in the element is
    // kept.
    EXPECT_EQ(graph.Points(), 2u);
    EXPECT_EQ(std::u16string(graph.FileName()), u"C:\\data\\gone.txt"); // written again on saving
}

TEST(KVDiagramXmlTest, LinkedGraphReadsItsValuesFromItsFile)
{
    TempDir dir;
    // One point per line: x, real part, imaginary part. The three lines stand against the 2 in the
    // element's Points, so the count read shows that the file decides.
    dir.Write("data/g.txt", "0 1 0\r\n0.5 2 -3\r\n1 4 0\r\n");
    dir.Write("doc.rud",
              "<Kalvora_Document><Diagram1><Graph1><Points>2</Points><Name>measured</Name>"
              "<FileName>data\\g.txt</FileName><Options>8205</Options><Color>255</Color>"
              "</Graph1></Diagram1></Kalvora_Document>");
    KVDaten data;
    // Loaded from disk rather than from a string, because the relative link is looked up from the
    // document's folder. The backslash in it has to work on platforms with other separators too.
    ASSERT_EQ(LoadDocumentFile(data, dir.File("doc.rud").utf8_string()), KVLoadResult::Loaded);
    const GraphDataObj& graph = *data.m_DiagramList->Current().m_Graphs.Graphs().begin();
    EXPECT_EQ(std::u16string(graph.Name()), u"measured");
    ASSERT_EQ(graph.Points(), 3u);
    EXPECT_EQ(graph.XData()[1], 0.5);
    EXPECT_EQ(graph.YData()[1], Cpx(2, -3));
    EXPECT_EQ(graph.YData()[2], Cpx(4, 0));
    // Options and colour come from the element, as the data file holds nothing but values.
    EXPECT_EQ(graph.m_Options, 8205);
    EXPECT_EQ(graph.m_Color, 255u);

    // Saving writes the link as the document named it, not the values.
    const std::string saved = dir.File("saved.rud").utf8_string();
    ASSERT_EQ(SaveDocumentFile(data, saved, nullptr), KVSafeFileWriter::Result::Written);
    std::ifstream in(saved, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<FileName>data\\g.txt</FileName>"), std::string::npos);
    // No values of either axis may be in the saved text, or the document would hold a second copy
    // beside the link.
    EXPECT_EQ(text.find("ValuesBase64"), std::string::npos);
}

namespace {

// Reads every child of a diagram from the tree, as the readers did before
// some were read flat.
class TreeReadDocument : public KVDaten {
public:
    // Refusing each child sends the whole diagram through the tree, which makes this class the
    // reference for the test below.
    bool ReadsFlat(const RVPStr&, std::u16string_view) const override { return false; }
};

} // namespace

// Loads each text twice, once as usual and once with the flat reading switched off. Both must
// agree on the load result, on what the budget dropped and on the document written afterwards. A
// child element or setting that the flat reader learns needs a text here that uses it.
TEST(KVDiagramXmlTest, ChildrenReadFlatGiveWhatTheTreeGives)
{
    KVDaten written;
    for (int i = 0; i < 3; ++i) {
        written.m_DiagramList->Add();
        written.m_DiagramList->Current() = MakeDiagram();
        // Each diagram differs from the others on another Y axis, with 7.25, 8.25 and 9.25, so
        // values that end up in the wrong diagram or axis show.
        written.m_DiagramList->Current().m_Plot1.m_YAxes[i].m_Max = 7.25 + i;
    }
    std::string many = "<Kalvora_Document>";
    // Thousands of names: the parser is renewed between the elements.
    for (int i = 1; i <= 300; ++i) {
        const std::string n = std::to_string(i);
        // Unit and Q carry the diagram's number, so each diagram brings names the parser has not
        // met before, and elements no reader knows sit among the known ones.
        many += "<Diagram" + n + "><Plot0><YAxis" + std::to_string(i % 6) + "><Min>" + n + "</Min><Unit" + n +
            ">u</Unit" + n + "></YAxis" + std::to_string(i % 6) + "><Q" + n + "/></Plot0><Points>" + n +
            "</Points><Hi><Step>0.5</Step></Hi></Diagram" + n + ">";
    }
    many += "</Kalvora_Document>";
    // A child of more nodes and longer texts than the flat tree first has
    // room for.
    std::string large = "<Plot1>";
    for (int i = 0; i < 700; ++i)
        large += "<YAxis" + std::to_string(i % 5) + "><Max>" + std::to_string(i) + "</Max><!--c--></YAxis" +
            std::to_string(i % 5) + ">";
    // A single text of 6000 characters, as the many short ones above do not test the length of one
    // value. The case below puts the whole child in twice, so the second is read after the room
    // has grown.
    large += "<Title>" + std::string(6000, 'T') + "</Title><Mode>3</Mode></Plot1>";
    // The declaration, the indentation and the line breaks put blank text around the diagram,
    // which must not count as content.
    const auto diagram = [](const std::string& children) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Kalvora_Document version=\"1\">\n  <Diagram1>" + children +
            "</Diagram1>\n</Kalvora_Document>\n";
    };
    const std::string cases[] = {
        WriteMasked(written),
        many,
        diagram(large + large),
        // The value is the first child's content: a comment, an element's
        // (empty) one, a blank text that is the whole value.
        diagram("<Points><!--7-->5</Points><AkGraph><a>3</a>4</AkGraph><PostProcTerm> </PostProcTerm>"),
        diagram("<PostProcTerm>\n  </PostProcTerm><Hi>\n    <Label>  <!--c--></Label>\n    <Unit/>\n  </Hi>"),
        diagram("<Plot0><Mode><![CDATA[5]]>7</Mode><YAxis2><Min><![CDATA[x]]></Min><Max>3<![CDATA[y]]>4</Max>"
                "</YAxis2><Title><![CDATA[t]]></Title></Plot0>"),
        diagram("<Plot1 a=\"1\"><NumDigits b=\"2\">3</NumDigits><XAxis0><Unit>\xC3\xA4\xC3\x9F\xE2\x82\xAC</Unit>"
                "</XAxis0><\xC3\x9Cnit>x</\xC3\x9Cnit></Plot1><Hi><ParList>\xE2\x82\xAC 1</ParList></Hi>"),
        diagram("<Plot0><XMin>1</XMin><DisplayMode>3</DisplayMode><YMax>9</YMax><XAxis9><Min>2</Min></XAxis9>"
                "<YAxis3><Max>8</Max><Options>5</Options></YAxis3><Min>4</Min><XMode>1</XMode></Plot0>"
                "<Plot2><Mode>1</Mode></Plot2><PlotX><Mode>2</Mode></PlotX><Plot01><Mode>3</Mode></Plot01>"),
        diagram("<FontLegend><Size>0</Size><Font>Sans</Font><Style><b/>3</Style></FontLegend><LegX>5</LegX>"
                "<FontAxis><Color>-4</Color></FontAxis><FontTitle><Size>99999999999</Size></FontTitle>"
                "<FontAxisLabels>x<Font>Serif</Font></FontAxisLabels><LegendFrame>1</LegendFrame>"),
        diagram("text<!--c--><Points>1</Points>more<Graph1><Points>3</Points><Name>g</Name></Graph1>"
                "<Points>4</Points><Label1><Label>x</Label><LegY>2</LegY></Label1><AkGraph>1</AkGraph>"
                "<Graph2><XValues><![CDATA[0000]]></XValues></Graph2><LegY>6</LegY><Points>2</Points>"),
        diagram("<Hi><Mode>1</Mode><Hi><Mode>2</Mode></Hi><Start>1e3</Start><End>-2.5e-3</End></Hi>"
                "<WinWidth>-5</WinWidth><WinHeight>7</WinHeight><Colour>-1</Colour><CXMax>1/3</CXMax>"),
        // Diagrams the budget leaves out, numbers that name none, and
        // another root.
        "<Kalvora_Document><Diagram900><Points>3</Points><Plot0><Mode>1</Mode></Plot0></Diagram900>"
        "<Diagram2><Points>4</Points></Diagram2><DiagramX><Points>5</Points></DiagramX>"
        "<Diagram0><Points>6</Points></Diagram0><Diagram1><Plot1><Mode>2</Mode></Plot1></Diagram1>"
        "</Kalvora_Document>",
        "<Other><Diagram1><Points>5</Points></Diagram1></Other>",
        // A diagram's settings after those of another, its number again and
        // out of order, and after a graph or a label that came first.
        "<Kalvora_Document><Diagram2><Points>7</Points><AkGraph>1</AkGraph></Diagram2><Diagram1><Points>3</Points>"
        "<Debug>0</Debug></Diagram1><Diagram2><XLog>1</XLog><Points>9</Points></Diagram2><Diagram1><Graph1>"
        "<Points>2</Points></Graph1><Debug>4</Debug><XMode>1</XMode></Diagram1><Diagram2><Label1><Label>a</Label>"
        "</Label1><Colour>5</Colour></Diagram2><Diagram3><Graph1><YValues><![CDATA[00]]></YValues></Graph1>"
        "<WinXPos>8</WinXPos><Graph1><Points>1</Points></Graph1><WinYPos>9</WinYPos></Diagram3></Kalvora_Document>",
        // Cut short inside a child, and a fault after a whole one.
        "<Kalvora_Document><Diagram1><Points>5</Points><Plot0><Mode>3</Mode><YAxis1><Min>2",
        "<Kalvora_Document><Diagram1><Points>5</Points><Plot0><Mode>3</Mode></Plot0><Hi><Step>1</Ste></Hi>",
    };
    for (const std::string& text : cases) {
        // Cut to 400 characters, as some of the texts are very long.
        SCOPED_TRACE(text.substr(0, 400));
        KVDaten flat;
        TreeReadDocument tree;
        // Loading uses up its stream, so each reader gets one of its own over the same text.
        std::istringstream flatIn(text);
        std::istringstream treeIn(text);
        const KVLoadResult flatResult = LoadDocumentStream(flat, flatIn);
        // The two results are compared with each other and not with Loaded, because the last two
        // texts are not well-formed. What was read before the fault is compared below as well.
        EXPECT_EQ(flatResult, LoadDocumentStream(tree, treeIn));
        // Reading flat must charge the budget as the tree does, or a document near the limit would
        // lose other elements depending on the way it is read.
        EXPECT_EQ(flat.ReadBudget().Dropped(), tree.ReadBudget().Dropped());
        EXPECT_EQ(flat.m_DiagramList->Count(), tree.m_DiagramList->Count());
        // Compares the documents through the writer, which covers the stored settings without a
        // list of fields. The date is masked because the second may change between the two writes.
        EXPECT_EQ(WriteMasked(flat), WriteMasked(tree));
    }
}
