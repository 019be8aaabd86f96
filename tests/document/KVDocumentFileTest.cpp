// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentTestSupport.h"

#include "document/KVDocumentFile.h"
#include "document/KVSafeFileWriter.h"
#include "document/KVViewStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace {

std::string Path(const TempDir& dir, const char* name)
{
    return dir.File(name).utf8_string();
}

template <typename List>
auto& LastOf(List& list)
{
    return *std::prev(list.end());
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const kMinimal = "<Kalvora_Document><Editor><Zoom>150</Zoom></Editor></Kalvora_Document>";

} // namespace

TEST(KVDocumentFileTest, TheFirstCharacterChoosesTheFormat)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        KVLoadResult expected;
        int zoom;
    };
    const Case cases[] = {
        {"plain.rud", kMinimal, KVLoadResult::Loaded, 150},
        {"bom.rud", std::string("\xEF\xBB\xBF") + kMinimal, KVLoadResult::Loaded, 150},
        {"blanks.rud", std::string(" \r\n\t") + kMinimal, KVLoadResult::Loaded, 150},
        {"bom-blanks.rud", std::string("\xEF\xBB\xBF\n ") + kMinimal, KVLoadResult::Loaded, 150},
        {"empty.rud", "", KVLoadResult::Empty, 100},
        {"blank.rud", " \n", KVLoadResult::NotADocument, 100}, // only a file of no bytes is empty
        {"legacy.rud", "Doc V 5\nZoom:200\n", KVLoadResult::Loaded, 200},
        {"broken.rud", "<Kalvora_Document><Editor><Zoom>150</Zoom>", KVLoadResult::EndsEarly, 100},
        {"mismatched.rud", "<Kalvora_Document><Editor></Zoom></Editor>", KVLoadResult::ReadFailed, 100},
        {"noversion.rud", "Zoom:200\n", KVLoadResult::NotADocument, 100},
    };
    for (const Case& c : cases) {
        dir.Write(c.name, "");
        std::ofstream(Path(dir, c.name), std::ios::binary) << c.bytes;
        KVDaten data;
        EXPECT_EQ(LoadDocumentFile(data, Path(dir, c.name)), c.expected) << c.name;
        if (c.expected == KVLoadResult::Loaded || c.expected == KVLoadResult::Empty) {
            EXPECT_EQ(data.m_Zoom, c.zoom) << c.name;
        }
    }
}

// What the writer writes, the reader takes whole, however large.
TEST(KVDocumentFileTest, LargeDocumentsReopenWithEveryElement)
{
    TempDir dir;
    struct Case {
        int lines;
        int diagrams;
        int graphsPerDiagram;
    };
    for (const Case c : {Case{10000, 0, 0}, Case{12000, 1, 0}, Case{50000, 0, 0}, Case{0, 2000, 1}}) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.diagrams << " diagrams");
        KVDaten data;
        for (int i = 1; i <= c.lines; ++i) {
            RVPStr expression(u"x*");
            expression.AppendInt(i);
            AddFunctionLine(data, u"", u"", expression.Buffer());
        }
        for (int i = 1; i <= c.diagrams; ++i) {
            data.m_DiagramList->Add();
            DiagDataObj& diagram = data.m_DiagramList->Current();
            diagram.m_Points = static_cast<uint32_t>(i + 2);
            for (int g = 0; g < c.graphsPerDiagram; ++g) {
                diagram.m_Graphs.Graphs().Add();
                GraphDataObj& graph = diagram.m_Graphs.Graphs().Current();
                graph.SetCount(2);
                graph.XData()[1] = i * 100000 + g;
            }
        }
        const std::string path = Path(dir, "large.rud");
        ASSERT_EQ(SaveDocumentFile(data, path, nullptr), KVSafeFileWriter::Result::Written);
        KVDaten read;
        ASSERT_EQ(LoadDocumentFile(read, path), KVLoadResult::Loaded);
        EXPECT_EQ(read.ReadBudget().Dropped(), 0);
        ASSERT_EQ(read.m_FunctionList->Count(), c.lines + 1);
        EXPECT_EQ(LastOf(*read.m_FunctionList).m_expression, LastOf(*data.m_FunctionList).m_expression);
        ASSERT_EQ(read.m_DiagramList->Count(), c.diagrams);
        if (c.diagrams == 0)
            continue;
        DiagDataObj& last = LastOf(*read.m_DiagramList);
        EXPECT_EQ(last.m_Points, static_cast<uint32_t>(c.diagrams + 2));
        long graphs = 0;
        for (const DiagDataObj& diagram : *read.m_DiagramList)
            graphs += diagram.m_Graphs.GraphCount();
        EXPECT_EQ(graphs, static_cast<long>(c.diagrams) * c.graphsPerDiagram);
        if (c.graphsPerDiagram > 0) {
            EXPECT_EQ(LastOf(last.m_Graphs.Graphs()).XData()[1], c.diagrams * 100000 + c.graphsPerDiagram - 1);
        }
    }
}

// The budget is counted from the blocks as the parser reads them; an element
// number early in a file beyond what the blocks read so far hold is
// weighed against the whole file, as if it had been counted first.
TEST(KVDocumentFileTest, AnEarlyElementNumberIsWeighedAgainstTheWholeFile)
{
    TempDir dir;
    struct Case {
        int first; // the number of the first function line
        int count; // the lines after it, numbered from 1
        int lines; // what the list holds after reading
        long dropped;
    };
    // 16,000 lines of two marks each: a budget of about 32,000 entries,
    // of which the first block holds a tenth.
    for (const Case c : {Case{30000, 16000, 30000, 0}, Case{40000, 16000, 16000, 1}}) {
        SCOPED_TRACE(c.first);
        std::string xml = "<Kalvora_Document><Functions><Function" + std::to_string(c.first) + ">late</Function" +
            std::to_string(c.first) + ">";
        for (int i = 1; i <= c.count; ++i)
            xml += "<Function" + std::to_string(i) + ">x</Function" + std::to_string(i) + ">";
        xml += "</Functions></Kalvora_Document>";
        const std::string path = Path(dir, "early.rud");
        std::ofstream(path, std::ios::binary) << xml;
        KVDaten data;
        ASSERT_EQ(LoadDocumentFile(data, path), KVLoadResult::Loaded);
        EXPECT_EQ(data.ReadBudget().Dropped(), c.dropped);
        ASSERT_EQ(data.m_FunctionList->Count(), c.lines + 1);
        EXPECT_EQ(LastOf(*data.m_FunctionList).m_expression, RVPStr(c.dropped ? u"x" : u"late"));
    }
}

// Each element is read as it ends; a diagram the budget refuses is one
// element left out, however many children it has, and those after it read.
TEST(KVDocumentFileTest, ARefusedDiagramIsCountedOnce)
{
    TempDir dir;
    const std::string path = Path(dir, "refused.rud");
    std::ofstream(path, std::ios::binary)
        << "<Kalvora_Document><Functions><Function1>a</Function1><Function2>b</Function2></Functions>"
           "<Diagram5000><Points>3</Points><Graph1><Name>g</Name></Graph1><Label1/><Graph2/></Diagram5000>"
           "<Diagram1><Points>7</Points><Graph2><Name>h</Name></Graph2></Diagram1><Diagram2/></Kalvora_Document>";
    KVDaten data;
    ASSERT_EQ(LoadDocumentFile(data, path), KVLoadResult::Loaded);
    EXPECT_EQ(data.ReadBudget().Dropped(), 1);
    ASSERT_EQ(data.m_FunctionList->Count(), 3);
    EXPECT_EQ(LastOf(*data.m_FunctionList).m_expression, RVPStr(u"b"));
    ASSERT_EQ(data.m_DiagramList->Count(), 2); // the empty Diagram2 makes a diagram too
    const DiagDataObj& first = *data.m_DiagramList->begin();
    EXPECT_EQ(first.m_Points, 7u);
    ASSERT_EQ(first.m_Graphs.Graphs().Count(), 2);
    EXPECT_EQ(std::u16string(LastOf(first.m_Graphs.Graphs()).Name()), u"h");
}

TEST(KVDocumentFileTest, OnlyRegularFilesAreOpened)
{
    TempDir dir;
    KVDaten data;
    EXPECT_EQ(LoadDocumentFile(data, "/dev/zero"), KVLoadResult::NotADocument); // never read
    for (const std::string& path : {dir.Path().utf8_string(), Path(dir, "missing.rud")}) {
        KVLoadDetail detail;
        EXPECT_EQ(LoadDocumentFile(data, path, &detail), KVLoadResult::CannotOpen) << path;
        EXPECT_NE(detail.m_SystemError, 0) << path;
    }
}

TEST(KVDocumentFileTest, EveryLoadStartsFromANewDocument)
{
    TempDir dir;
    dir.Write("pictures.rud",
              "<Kalvora_Document><Picture1><DataBase64><![CDATA[QUJD]]></DataBase64></Picture1>"
              "<Submodules><Module1>m.rud</Module1></Submodules></Kalvora_Document>");
    dir.Write("plain.rud", kMinimal);
    KVDaten data;
    ASSERT_EQ(LoadDocumentFile(data, Path(dir, "pictures.rud")), KVLoadResult::Loaded);
    ASSERT_EQ(data.m_PictureList->Count(), 1);
    ASSERT_EQ(LoadDocumentFile(data, Path(dir, "plain.rud")), KVLoadResult::Loaded);
    EXPECT_EQ(data.m_PictureList->Count(), 0);
    EXPECT_EQ(data.m_Submodules.Count(), 0);
}

TEST(KVDocumentFileTest, AFailedSaveKeepsTheOldFileByteForByte)
{
    TempDir dir;
    const std::string path = Path(dir, "doc.rud");
    dir.Write("doc.rud", "old contents");
    ::chmod(path.c_str(), 0640);

    // The writer fails after half of its output, as a full disk would.
    const auto failing = [](std::ostream& out) {
        out << std::string(100000, 'x');
        out.setstate(std::ios::badbit);
        return true;
    };
    EXPECT_EQ(KVSafeFileWriter::Write(path, failing), KVSafeFileWriter::Result::WriteFailed);
    EXPECT_EQ(KVSafeFileWriter::Write(path, [](std::ostream& out) { return !(out << "half"); }),
              KVSafeFileWriter::Result::WriteFailed);
    EXPECT_EQ(FileBytes(path), "old contents");
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files, "", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u); // no temporary file left behind

    EXPECT_EQ(KVSafeFileWriter::Write(path, [](std::ostream& out) { return bool(out << "new"); }),
              KVSafeFileWriter::Result::Written);
    EXPECT_EQ(FileBytes(path), "new");
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    EXPECT_EQ(KVSafeFileWriter::Write(Path(dir, "no/such/folder.rud"), failing),
              KVSafeFileWriter::Result::CannotCreate);
}

TEST(KVDocumentFileTest, AWriteOfSeveralMegabytesReachesTheFileWholeOrNotAtAll)
{
    // Small pieces and blocks larger than the stream's buffer, past several
    // of the steps at which the disk is handed what has been written.
    std::string contents;
    for (int i = 0; contents.size() < 3500000; ++i)
        contents += i % 50 == 0 ? std::string(70000 + i, char('a' + i % 26)) : std::to_string(i) + ";";
    const auto writeAll = [&](std::ostream& out) {
        for (size_t at = 0; at < contents.size();) {
            const size_t n = std::min<size_t>(contents.size() - at, at % 7 == 0 ? 100000 : 333);
            out.write(contents.data() + at, static_cast<std::streamsize>(n));
            at += n;
        }
        return true;
    };
    TempDir dir;
    const std::string path = Path(dir, "large.rud");
    ASSERT_EQ(KVSafeFileWriter::Write(path, writeAll), KVSafeFileWriter::Result::Written);
    EXPECT_EQ(FileBytes(path), contents);

    // Failing once most of it has gone to the temporary file.
    const auto failingLate = [&](std::ostream& out) {
        writeAll(out);
        out.setstate(std::ios::badbit);
        return true;
    };
    dir.Write("large.rud", "old contents");
    EXPECT_EQ(KVSafeFileWriter::Write(path, failingLate), KVSafeFileWriter::Result::WriteFailed);
    EXPECT_EQ(FileBytes(path), "old contents");
}

namespace {

class RecordingStore : public KVViewStore {
public:
    void StoreViewInDocument(KVDaten& data, DiagDataPtArrObj&) override
    {
        ++m_Calls;
        data.m_PictureList->Add();
        data.m_PictureList->Current().m_Type = u"Dib";
        data.m_PictureList->Current().m_Data = "bytes";
    }
    int m_Calls = 0;
};

} // namespace

TEST(KVDocumentFileTest, SavingStoresTheViewAndEmptiesTheTransferLists)
{
    TempDir dir;
    const std::string path = Path(dir, "doc.rud");
    KVDaten data;
    RecordingStore store;
    ASSERT_EQ(SaveDocumentFile(data, path, &store), KVSafeFileWriter::Result::Written);
    EXPECT_EQ(store.m_Calls, 1);
    EXPECT_EQ(data.m_PictureList->Count(), 0);

    KVDaten read;
    ASSERT_EQ(LoadDocumentFile(read, path), KVLoadResult::Loaded);
    ASSERT_EQ(read.m_PictureList->Count(), 1);
    EXPECT_EQ(read.m_PictureList->Current().m_Data, "bytes");

    // Without a view the document is written as it stands and keeps it.
    ASSERT_EQ(SaveDocumentFile(read, path, nullptr), KVSafeFileWriter::Result::Written);
    EXPECT_EQ(read.m_PictureList->Count(), 1);
}

TEST(KVDocumentFileTest, NumberTextsAreStoredWithPointAndShownWithTheUsersSeparators)
{
    TempDir dir;
    const std::string path = Path(dir, "doc.rud");
    KVDaten data(NumListFormat(u";", u",", 2));
    AddFunctionLine(data, u"[f]", u"", u"1,5*x");
    for (int i = 0; i < 2; ++i) {
        data.m_EquationsList->Add();
        data.m_EquationsList->Current().m_Text = u"a = 1,5";
    }
    data.m_Approx.m_ParamStr = u"1,5";
    data.m_Approx.m_CurGraph = true;
    for (int i = 0; i < 2; ++i)
        data.m_DiagramList->Add();
    data.m_DiagramList->Current().m_WinWidth = 500;

    ASSERT_EQ(SaveDocumentFile(data, path, nullptr), KVSafeFileWriter::Result::Written);
    const std::string bytes = FileBytes(path);
    EXPECT_NE(bytes.find("<Function1>[f] = 1.5*x</Function1>"), std::string::npos);
    EXPECT_NE(bytes.find("<Equations>a = 1,5</Equations>"), std::string::npos); // the first window as shown
    EXPECT_NE(bytes.find("<Equations>a = 1.5</Equations>"), std::string::npos);
    EXPECT_NE(bytes.find("<ParamStr></ParamStr>"), std::string::npos);
    data.m_FunctionList->Goto(1);
    EXPECT_EQ(data.m_FunctionList->Current().m_expression, u"1,5*x");
    EXPECT_EQ(data.m_Approx.m_ParamStr, u"1,5");

    KVDaten read(NumListFormat(u";", u",", 2));
    ASSERT_EQ(LoadDocumentFile(read, path), KVLoadResult::Loaded);
    read.m_FunctionList->Goto(1);
    EXPECT_EQ(read.m_FunctionList->Current().m_expression, u"[f] = 1,5*x");
    read.m_EquationsList->Goto(1);
    EXPECT_EQ(read.m_EquationsList->Current().m_Text, u"a = 1,5");
    // Each diagram read takes the user's separators for its graph lists.
    ASSERT_EQ(read.m_DiagramList->Count(), 2);
    for (const DiagDataObj& diagram : *read.m_DiagramList)
        EXPECT_EQ(std::u16string(diagram.m_Graphs.ListSeparator()), u";");
    EXPECT_EQ(read.m_DiagramList->begin()->m_WinWidth, 378);
    EXPECT_EQ(std::next(read.m_DiagramList->begin())->m_WinWidth, 500);
}

// Each line as the user typed it, the text the file gets and the line the
// user sees after the save: what reopening the file would show, so a line
// whose number form the stored form cannot tell apart from another changes
// (a point that is no separator for this user is read back as one). Lines
// with nothing to convert are written and kept exactly as they are.
TEST(KVDocumentFileTest, SavingStoresEveryLineInTheStoredNumberFormAndShowsItAsReopened)
{
    const struct {
        NumListFormat format;
        const char* typed;
        const char* stored;
        const char* shown;
    } cases[] = {
        {NumListFormat(u";", u",", 2), "sin(x)*2", "sin(x)*2", "sin(x)*2"},
        {NumListFormat(u";", u",", 2), "f(1,5;2)", "f(1.5,2)", "f(1,5;2)"},
        {NumListFormat(u";", u",", 2), "1,5e-3*x+2E+4", "1.5e-3*x+2E+4", "1,5e-3*x+2E+4"},
        {NumListFormat(u";", u",", 2), "2.5*x", "2.5*x", "2,5*x"},
        {NumListFormat(u";", u",", 2), "0,5+[a.b;c]+\"1,5 m\"", "0.5+[a.b;c]+\"1,5 m\"", "0,5+[a.b;c]+\"1,5 m\""},
        {NumListFormat(u";", u",", 2), " 1,5 is text", " 1,5 is text", " 1,5 is text"},
        {NumListFormat(u";", u",", 0), "0,5*x+10,5", "0.5*x+10.5", ",5*x+10,5"},
        {NumListFormat(u";", u",", 1), ",5*x", "0.5*x", "0,5*x"},
        {NumListFormat(u",", u".", 0), "0.5*x", "0.5*x", ".5*x"},
        {DefaultNumListFormat, "f(1.5,2)*1e-3", "f(1.5,2)*1e-3", "f(1.5,2)*1e-3"},
        {DefaultNumListFormat, "x^2 &lt; 3", "x^2 &amp;lt; 3", "x^2 &lt; 3"},
    };
    TempDir dir;
    const std::string path = Path(dir, "doc.rud");
    const std::string unwritable = Path(dir, "missing/doc.rud");
    for (const auto& c : cases) {
        // A save that fails leaves the lines as a successful one does.
        for (const bool fails : {true, false}) {
            KVDaten data(c.format);
            AddFunctionLine(data, u"", u"", U16(c.typed).c_str());
            AddFunctionLine(data, u"[g]", u"(t)", U16(c.typed).c_str());
            // The parameters converted as the expression is (the save looks
            // at each text of a line by itself).
            AddFunctionLine(data, u"[h]", U16(c.typed).c_str(), u"x");
            const KVSafeFileWriter::Result result = SaveDocumentFile(data, fails ? unwritable : path, nullptr);
            ASSERT_EQ(result == KVSafeFileWriter::Result::Written, !fails);
            for (int line : {1, 2, 3}) {
                data.m_FunctionList->Goto(line);
                const CpxObj& entry = data.m_FunctionList->Current();
                EXPECT_EQ(U8(entry.m_expression), line == 3 ? "x" : c.shown) << c.typed;
                EXPECT_EQ(U8(entry.ParamText()), line == 1 ? "" : line == 2 ? "(t)" : c.shown) << c.typed;
            }
        }
        const std::string bytes = FileBytes(path);
        const std::string stored = c.stored;
        EXPECT_NE(bytes.find("<Function1>" + stored + "</Function1>"), std::string::npos) << c.typed << "\n" << bytes;
        EXPECT_NE(bytes.find("<Function2>[g](t) = " + stored + "</Function2>"), std::string::npos) << c.typed;
        EXPECT_NE(bytes.find("<Function3>[h]" + stored + " = x</Function3>"), std::string::npos) << c.typed;
    }
}
