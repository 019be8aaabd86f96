// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagramTestSupport.h"
#include "diagram/GraphManagerObj.h"
#include "tests/support/TempDir.h"

#include <wx/dir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using diagtest::MakeGraph;

namespace {

// Binary mode keeps "\r\n" as it is on disk, which the byte comparisons depend on. A file that
// can't be opened gives an empty string.
std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is flushed and closed when the function returns, so
// the file can be read straight afterwards.
void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << bytes;
}

// Sets the current graph, which is what ExportText writes, and doesn't add it to the list of
// graphs.
GraphManagerObj WithCurrent(const GraphDataObj& g, const NumListFormat& format = DefaultNumListFormat)
{
    GraphManagerObj list;
    list.m_Format = format;
    list.CurrentGraph() = g;
    return list;
}

// The graphs a text import gives: (name, points as x, re, im).
struct Imported {
    std::u16string name;
    std::vector<double> xs, re, im;
};

// Copies the graphs in list order into plain vectors, so that a test can compare names and points
// with == and without touching the list's cursor itself.
std::vector<Imported> Graphs(const GraphManagerObj& list)
{
    std::vector<Imported> out;
    for (const GraphDataObj& g : list.Graphs()) {
        Imported i{g.Name(), {}, {}, {}};
        for (uint32_t k = 0; k < g.Points(); ++k) {
            i.xs.push_back(g.XData()[k]);
            i.re.push_back(g.YData()[k].m_re);
            i.im.push_back(g.YData()[k].m_im);
        }
        out.push_back(i);
    }
    return out;
}

} // namespace

TEST(GraphText, FileRowsHeaderAndSeparators)
{
    TempDir dir;
    const wxString path = dir.File("g.grd");
    // With mode 2, 1500 is written as 1,5E3 and 0.00125 as 1,25E-3, with exponents in steps of
    // three. The first row has only two columns because its imaginary part is 0. The double and
    // trailing blanks in the name must survive.
    GraphManagerObj list =
        WithCurrent(MakeGraph(u"my  graph ", {{1.5, 2}, {1500, {0.00125, -1}}}), NumListFormat(u";", u",", 2));
    ASSERT_TRUE(list.ExportText(&path, nullptr, true, false, true, false));
    const std::string bytes = ReadBytes(path);
    const std::string header = "Kalvora V 6.06 - Graph-Datei\r\nErstellt am ";
    ASSERT_EQ(bytes.compare(0, header.size(), header), 0);
    // Skips the date line, whose content changes from run to run. From here on the file is fixed
    // and can be compared exactly, including the mode, which is stored as the raw byte 2 after the
    // two separators.
    const size_t third = bytes.find("\r\n", header.size()) + 2;
    EXPECT_EQ(bytes.substr(third),
              std::string("Trennzeichen ;,\x02\r\nmy  graph \r\n"
                          "1,5;2\r\n"
                          "1,5E3;1,25E-3;-1\r\n"));
    // Date and time: "dd.mm.yyyy  hh:mm:ss".
    EXPECT_EQ(third - header.size(), 22u);

    // Exporting a graph without points is no failure. The file then consists of its four header
    // lines, and the head row asked for by the last argument isn't among them.
    GraphManagerObj empty = WithCurrent(GraphDataObj());
    ASSERT_TRUE(empty.ExportText(&path, nullptr, true, true, false, true));
    const std::string lines = ReadBytes(path);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);
}

// The format's list separator is used when asked for, even if tabs are requested as well. If it is
// empty, a blank takes its place so that the columns never run together.
TEST(GraphText, ColumnSeparatorChoice)
{
    const struct {
        bool tab, separator;
        const char16_t* list;
        const char16_t* row;
    } cases[] = {
        {false, false, u";", u"1.5 2\r\n"},
        {true, false, u";", u"1.5\t2\r\n"},
        {true, true, u";", u"1.5;2\r\n"},
        {false, true, u"", u"1.5 2\r\n"},
    };
    TempDir dir;
    const wxString path = dir.File("s.grd");
    for (const auto& c : cases) {
        GraphManagerObj list = WithCurrent(MakeGraph(u"g", {{1.5, 2}}), NumListFormat(c.list, u".", 2));
        ASSERT_TRUE(list.ExportText(&path, nullptr, false, c.tab, c.separator, false));
        EXPECT_EQ(RVPStr(MultiByteToRVPStr(ReadBytes(path).c_str())).View(), std::u16string_view(c.row));
    }
}

// The text already holds ">" and must still start with it, since the export appends. The second
// row shows a real part of 0 written out because an imaginary part follows it, while the first row
// leaves its zero imaginary part off.
TEST(GraphText, WideTextIsPaddedWithHeadRow)
{
    GraphManagerObj list = WithCurrent(MakeGraph(u"g", {{1.5, 2}, {-0.002, {0, 1e-3}}}));
    RVPStr text(u">");
    ASSERT_TRUE(list.ExportText(nullptr, &text, true, false, false, true));
    // Each number padded to 11, then the column separator (a blank here).
    EXPECT_EQ(std::u16string(text.View()),
              u">X-Werte     Y-Real      Y-Imag     \r\n"
              u" 1.50000     2.00000   \r\n"
              u"-2.00000m    0.00000     1.00000m  \r\n");
    // With neither a file nor a text to write to, there is nothing to do and the call reports
    // failure.
    EXPECT_FALSE(list.ExportText(nullptr, nullptr, false, false, false, false));
}

TEST(GraphText, SavingKeepsTheOldFileWhenTheFolderCannotTakeIt)
{
    TempDir dir;
    const wxString path = dir.File("keep.grd");
    // Existing content that the successful export at the end has to replace completely.
    WriteBytes(path, "old");
    GraphManagerObj list = WithCurrent(MakeGraph(u"g", {{1, 2}, {3, 4}}));
    const wxString missing = dir.File("no/such/folder/x.grd");
    // A path that cannot be opened fails the export unless a text was
    // asked for as well, which is written all the same.
    for (const bool withText : {false, true}) {
        RVPStr text;
        // The result depends on the text: false if the file was the only target, true if the text
        // could be written.
        EXPECT_EQ(list.ExportText(&missing, withText ? &text : nullptr, false, false, false, false), withText);
        EXPECT_EQ(std::u16string(text.View()),
                  withText ? u"X-Werte     Y-Real      Y-Imag     \r\n"
                             u"1           2          \r\n"
                             u"3           4          \r\n"
                           : u"");
    }
    // A folder that cannot be written into: the temporary file fails.
    wxFileName::Mkdir(dir.File("ro"), 0500);
    const wxString readOnly = dir.File("ro/x.grd");
    // Tries it out first, because some users, such as root, may write in spite of the mode. The
    // checks run only where the folder really refuses the file.
    if (!std::ofstream(readOnly.fn_str())) {
        EXPECT_FALSE(list.ExportText(&readOnly, nullptr, false, false, false, false));
        EXPECT_FALSE(wxFileExists(readOnly));
    }
    ASSERT_TRUE(list.ExportText(&path, nullptr, false, false, false, false));
    // The file gets no head row, unlike the text written above from the same graph with the same
    // switches.
    EXPECT_EQ(ReadBytes(path), "1 2\r\n3 4\r\n");
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(), &left, "keep.grd.*"), 0u); // no temporary left
}

TEST(GraphText, FilesRoundTripByteForByte)
{
    TempDir dir;
    // Runs through the three number modes. The points mix small, large and negative values with
    // zero and non-zero imaginary parts, so rows of two and three columns both occur.
    for (int16_t mode : {0, 1, 2}) {
        const wxString path = dir.File("r.grd");
        const NumListFormat format(u";", u",", mode);
        GraphManagerObj list =
            WithCurrent(MakeGraph(u"R\u00e4ume", {{0.00125, {1500, 0}}, {-2e-6, {0, -7}}, {3, {4.5, 2e20}}}), format);
        ASSERT_TRUE(list.ExportText(&path, nullptr, true, false, true, true));
        const std::string written = ReadBytes(path);
        // Read back with a different format of its own: the header wins.
        GraphManagerObj back;
        ASSERT_TRUE(
            back.ImportText(&path, nullptr, false, true, false, true, true, false, nullptr, true, 1, true, true))
            << mode;
        // The format is set by hand before writing again, so that the second file is made with the
        // same separators and number mode as the first.
        back.m_Format = format;
        const GraphDataObj& g = back.CurrentGraph();
        EXPECT_EQ(std::u16string(g.Name()), u"R\u00e4ume");
        // An ASSERT, because the lines below index the points directly.
        ASSERT_EQ(g.Points(), 3u);
        EXPECT_DOUBLE_EQ(g.YData()[0].m_re, 1500);
        EXPECT_DOUBLE_EQ(g.XData()[1], -2e-6);
        EXPECT_DOUBLE_EQ(g.YData()[1].m_im, -7);
        const wxString again = dir.File("again.grd");
        back.CurrentGraph().SetName(u"R\u00e4ume");
        ASSERT_TRUE(back.ExportText(&again, nullptr, true, false, true, true));
        std::string second = ReadBytes(again);
        // Only the time of writing may differ.
        const size_t date = written.find("Erstellt am ");
        // 34 characters are the 12 of "Erstellt am ", the 20 of date and time and the line end.
        // The offset found in the first file also fits the second, as the line before it has a
        // fixed text.
        second.replace(date, 34, written, date, 34);
        EXPECT_EQ(second, written) << mode;
    }
}

TEST(GraphText, GraphTextRoundTrips)
{
    GraphManagerObj list = WithCurrent(MakeGraph(u"g", {{1, {2, 0}}, {2, {-3.25, 1.5}}, {5e3, {1e-3, 0}}}));
    RVPStr text;
    // Asks for the head row, although the import below has its header switch off. The row must be
    // recognised and skipped there rather than read as data.
    list.ExportText(nullptr, &text, false, false, false, true);
    GraphManagerObj back;
    // Sorting is on, but the X values 1, 2 and 5000 already ascend, so the order of the rows stays
    // the same.
    ASSERT_TRUE(
        back.ImportText(nullptr, text.Buffer(), true, true, false, true, true, false, nullptr, true, 1, true, true));
    RVPStr again;
    back.ExportText(nullptr, &again, false, false, false, true);
    // Compares the two texts and not the points, so a difference in number format or column layout
    // is caught as well.
    EXPECT_EQ(std::u16string(again.View()), std::u16string(text.View()));
}

TEST(GraphText, ForeignLayouts)
{
    // The cases name just the fields that differ from these defaults. Designated initializers must
    // keep the order of declaration, so a new field has to be placed with that in mind.
    struct Case {
        const char* what;
        const char16_t* text;
        bool imaginary = false;
        bool header = false;
        bool xColumn = true;
        // Counts from 1. With 5 and only two fields in a row, no X is found: X becomes 0 and both
        // fields are read as value columns.
        int xColumnNumber = 1;
        // The default is a comma, yet most texts separate their fields with blanks, so blanks have
        // to work whatever the list separator is.
        const char16_t* list = u",";
        bool sort = false;
        // Stays empty in the cases that are expected to fail, which also checks that a refused
        // import leaves no graphs behind.
        std::vector<Imported> graphs = {};
        bool ok = true;
    };
    // A bad value column and a bad X act differently. The field abc removes its whole column, so
    // only 3, 4, 6 remain, while an X of ten digits removes just its row. Without an X column the
    // rows are numbered 1, 2 and so on. A row with X alone gets Y 0, and lines that are empty or
    // blank don't count.
    const Case cases[] = {
        {.what = "two value columns share X",
         .text = u"1 2 3\r\n4 5 6",
         .graphs = {{u"", {1, 4}, {2, 5}, {0, 0}}, {u"", {1, 4}, {3, 6}, {0, 0}}}},
        {.what = "imaginary parts",
         .text = u"1 2 3\r\n4 5 6",
         .imaginary = true,
         .graphs = {{u"", {1, 4}, {2, 5}, {3, 6}}}},
        {.what = "no X column", .text = u"5\r\n7", .xColumn = false, .graphs = {{u"", {1, 2}, {5, 7}, {0, 0}}}},
        {.what = "X only and empty lines", .text = u"1\r\n\r\n  \r\n2 9", .graphs = {{u"", {1, 2}, {0, 9}, {0, 0}}}},
        {.what = "unit after a number", .text = u"1.5 V 2.5\r\n3 4", .graphs = {{u"", {1.5, 3}, {2.5, 4}, {0, 0}}}},
        {.what = "engineering letters",
         .text = u"1K 2m\r\n2 1\u00b5",
         .graphs = {{u"", {1000, 2}, {0.002, 1e-6}, {0, 0}}}},
        {.what = "unreadable field drops its column",
         .text = u"1;2;3\r\n1;abc;4\r\n2;5;6",
         .list = u";",
         .graphs = {{u"", {1, 1, 2}, {3, 4, 6}, {0, 0, 0}}}},
        {.what = "ten digits make X invalid",
         .text = u"1 1\r\n1234567890 2\r\n3 3",
         .graphs = {{u"", {1, 3}, {1, 3}, {0, 0}}}},
        {.what = "column heads",
         .text = u"t U I\r\n1 2 3\r\n4 5 6",
         .header = true,
         .graphs = {{u"U", {1, 4}, {2, 5}, {0, 0}}, {u"I", {1, 4}, {3, 6}, {0, 0}}}},
        {.what = "a head without a column makes a graph of Y 0",
         .text = u"x a b c\r\n1 2 3\r\n2 4 5",
         .header = true,
         .graphs = {{u"a", {1, 2}, {2, 4}, {0, 0}}, {u"b", {1, 2}, {3, 5}, {0, 0}}, {u"c", {1, 2}, {0, 0}, {0, 0}}}},
        {.what = "heads with imaginary columns, one more than the rows fill",
         .text = u"t U Ui I Ii P\r\n1 2 3 4 5\r\n6 7 8 9 10",
         .imaginary = true,
         .header = true,
         .graphs = {{u"U", {1, 6}, {2, 7}, {3, 8}}, {u"I", {1, 6}, {4, 9}, {5, 10}}, {u"P", {1, 6}, {0, 0}, {0, 0}}}},
        {.what = "X column beyond the fields",
         .text = u"1 2\r\n3 4",
         .xColumnNumber = 5,
         .graphs = {{u"", {0, 0}, {1, 3}, {0, 0}}, {u"", {0, 0}, {2, 4}, {0, 0}}}},
        {.what = "sorted, equal X keep their order",
         .text = u"3 30\r\n1 10\r\n2 20\r\n1 11",
         .sort = true,
         .graphs = {{u"", {1, 1, 2, 3}, {10, 11, 20, 30}, {0, 0, 0, 0}}}},
        {.what = "a single row", .text = u"1 2", .ok = false},
        {.what = "all columns unreadable", .text = u"1 #\r\n2 #", .ok = false},
    };
    for (const Case& c : cases) {
        GraphManagerObj list;
        const NumListFormat format(c.list, u".", 2);
        const bool ok = list.ImportText(nullptr, c.text, c.sort, true, false, true, c.imaginary, c.header, &format,
                                        c.xColumn, c.xColumnNumber, true, true);
        EXPECT_EQ(ok, c.ok) << c.what;
        const std::vector<Imported> got = Graphs(list);
        // Stops at a wrong count, since the loop below uses one index for both vectors.
        ASSERT_EQ(got.size(), c.graphs.size()) << c.what;
        if (ok) { // the cursor on the last graph read
            // The index counts from 0, so after three graphs it must be 2.
            EXPECT_EQ(list.Graphs().Index(), static_cast<int>(got.size()) - 1) << c.what;
        }
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].name, c.graphs[k].name) << c.what;
            EXPECT_EQ(got[k].xs, c.graphs[k].xs) << c.what;
            EXPECT_EQ(got[k].re, c.graphs[k].re) << c.what;
            EXPECT_EQ(got[k].im, c.graphs[k].im) << c.what;
        }
    }
}

TEST(GraphText, OwnFilesReadTheSameWithTheHeaderSwitchOn)
{
    // What "Load graph" reads from the program's own files: the file header
    // (name, separators) or the head row of the graph text names the one
    // graph, whose imaginary column has a head but is no graph of its own.
    TempDir dir;
    // X goes 1.5, 1500, 3 on purpose: with sorting off, the graph has to come back in file order.
    const GraphDataObj written = MakeGraph(u"my graph", {{1.5, 2}, {1500, {0.00125, -1}}, {3, {4, 0}}});
    const wxString dataFile = dir.File("data.grd");
    ASSERT_TRUE(
        WithCurrent(written, NumListFormat(u";", u",", 2)).ExportText(&dataFile, nullptr, true, false, true, false));
    RVPStr text;
    ASSERT_TRUE(WithCurrent(written).ExportText(nullptr, &text, false, false, false, true));
    const wxString textFile = dir.File("text.grd");
    WriteBytes(textFile, std::string(ToWxString(text.Buffer()).mb_str()));

    struct Case {
        // Only a reference, so the paths above have to outlive the table.
        const wxString& path;
        bool header;
        std::u16string name;
    };
    // The data file carries the name in its header, so the switch makes no difference to it. The
    // graph text has only its head row: with the switch on the graph is called Y-Real after its
    // first value column, with it off the name stays empty.
    const Case cases[] = {
        {dataFile, true, u"my graph"},
        {dataFile, false, u"my graph"},
        {textFile, true, u"Y-Real"},
        {textFile, false, u""},
    };
    for (const Case& c : cases) {
        GraphManagerObj list;
        // Differs from the data file, which was written with ; and a decimal comma. The values can
        // only match if the separators in the file's header take precedence.
        const NumListFormat format(u",", u".", 2);
        ASSERT_TRUE(
            list.ImportText(&c.path, nullptr, false, true, false, true, true, c.header, &format, true, 1, true, true))
            << c.path << " " << c.header;
        const std::vector<Imported> got = Graphs(list);
        ASSERT_EQ(got.size(), 1u) << c.path << " " << c.header;
        EXPECT_EQ(got[0].name, c.name) << c.path << " " << c.header;
        EXPECT_EQ(got[0].xs, (std::vector<double>{1.5, 1500, 3})) << c.path << " " << c.header;
        EXPECT_EQ(got[0].re, (std::vector<double>{2, 0.00125, 4})) << c.path << " " << c.header;
        EXPECT_EQ(got[0].im, (std::vector<double>{0, -1, 0})) << c.path << " " << c.header;
    }
}

TEST(GraphText, ReloadOfALinkedGraphKeepsItsSettings)
{
    TempDir dir;
    const wxString path = dir.File("linked.grd");
    GraphManagerObj writer = WithCurrent(MakeGraph(u"from file", {{1, 2}, {3, 4}}));
    ASSERT_TRUE(writer.ExportText(&path, nullptr, true, false, false, false));

    GraphManagerObj list;
    // Two points at 0 and a name of its own, so that the check can tell what the reload replaced
    // from what it kept.
    GraphDataObj g = MakeGraph(u"mine", {{0, 0}, {0, 0}});
    g.m_Color = 0x123456;
    g.m_Style = 5;
    g.m_Options = 0x2005;
    list.AddGraph(g, true);
    // The fourth argument is false here, unlike in the other imports: the file is read into the
    // graph already in the list. Name, points and file name come from the file, while colour,
    // style and options stay.
    ASSERT_TRUE(list.ImportText(&path, nullptr, false, false, true, false, true, false, nullptr, true, 1, true, true));
    const GraphDataObj& r = list.Graphs().Current();
    EXPECT_EQ(std::u16string(r.Name()), u"from file");
    EXPECT_EQ(r.m_Color, 0x123456u);
    EXPECT_EQ(r.m_Style, 5);
    EXPECT_EQ(r.m_Options, 0x2005);
    EXPECT_EQ(std::u16string(r.FileName()), std::u16string(FromWxString(path).View()));
    EXPECT_EQ(r.YData()[1], Cpx(4));

    // Two columns are never linked.
    WriteBytes(path, "1 2 3\r\n4 5 6\r\n");
    GraphManagerObj two;
    // Linking is asked for again, but with imaginary parts off the three columns give two graphs
    // on a shared X. Neither may then carry the file name or the linked flag.
    ASSERT_TRUE(two.ImportText(&path, nullptr, false, true, true, true, false, false, nullptr, true, 1, true, true));
    for (const GraphDataObj& each : two.Graphs()) {
        EXPECT_EQ(std::u16string(each.FileName()), u"");
        EXPECT_EQ(each.m_Options & GraphDataObj::kOptLinked, 0);
    }
}

TEST(GraphText, ImportRefusesWhatIsNoRegularFileAndOverlongLines)
{
    GraphManagerObj list;
    // A device that delivers zero bytes without end. It has to be turned down before reading, as
    // there would be no end of file to stop at.
    const wxString device("/dev/zero");
    EXPECT_FALSE(
        list.ImportText(&device, nullptr, false, true, false, true, false, false, nullptr, true, 1, true, true));
    TempDir dir;
    const wxString folder = dir.Path();
    EXPECT_FALSE(
        list.ImportText(&folder, nullptr, false, true, false, true, false, false, nullptr, true, 1, true, true));
    const wxString path = dir.File("long.grd");
    // The overlong line sits between two good ones. Two points at the end show that it is dropped
    // whole, that its trailing 5 isn't taken for a row, and that reading goes on after it. The
    // lines end in a bare "\n", which is accepted too.
    WriteBytes(path, "1 1\n" + std::string(GraphManagerObj::kMaxImportLine + 10, '7') + " 5\n2 2\n");
    ASSERT_TRUE(list.ImportText(&path, nullptr, false, true, false, true, false, false, nullptr, true, 1, true, true));
    EXPECT_EQ(list.CurrentGraph().Points(), 2u);
    EXPECT_FALSE(list.HasGraphs() && list.GraphCount() != 1);
}

TEST(GraphText, ImportStopsAfterTwoMillionPoints)
{
    std::u16string text;
    // A row takes five characters, so six per row is more than enough and the text grows without
    // being reallocated.
    text.reserve(2000010 * 6);
    for (int i = 0; i < 2000005; ++i)
        text += u"1 2\r\n";
    GraphManagerObj list;
    // Reaching the limit is no error: the import succeeds with the first 2000000 rows, and the
    // five beyond them are left out.
    ASSERT_TRUE(
        list.ImportText(nullptr, text.c_str(), false, true, false, true, false, false, nullptr, true, 1, true, true));
    EXPECT_EQ(list.CurrentGraph().Points(), 2000000u);
}
