// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVFunctionCollector.h"

#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"
#include "document/KVEditorLines.h"
#include "document/KVModuleSource.h"
#include "document/KVSubmoduleCache.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <filesystem>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// An editor as a table of lines: flat positions count each line's units plus
// 2 for its line break.
class TableLines : public KVEditorLines {
public:
    // The flag decides what IsDocumentEditor reports. The collector splits parameters off the
    // label for a document editor and leaves them in the label for an equations window.
    explicit TableLines(std::vector<std::u16string> lines, bool document = true)
        : m_Lines(std::move(lines))
        , m_Document(document)
    {
    }
    int LineCount() override { return static_cast<int>(m_Lines.size()); }
    RVPStr LineText(int line) override
    {
        RVPStr text;
        text.Assign(m_Lines[line].data(), static_cast<uint32_t>(m_Lines[line].size()));
        return text;
    }
    bool IsLineChanged(int line) override { return m_Changed.count(line) > 0; }
    int LineStart(int line) override
    {
        int start = 0;
        for (int i = 0; i < line; ++i)
            start += static_cast<int>(m_Lines[i].size()) + 2;
        return start;
    }
    int LineOfPosition(int position) override
    {
        for (int i = 0; i + 1 < LineCount(); ++i)
            if (position < LineStart(i + 1))
                return i;
        return LineCount() - 1;
    }
    void GetSelection(int& from, int& to) override
    {
        from = m_From;
        to = m_To;
    }
    int CaretLine() override { return m_Caret; }
    bool IsDocumentEditor() override { return m_Document; }

    /// Selects from (line, column) to (line, column); the caret at the end.
    void Select(int fromLine, int fromColumn, int toLine, int toColumn)
    {
        m_From = LineStart(fromLine) + fromColumn;
        m_To = LineStart(toLine) + toColumn;
        m_Caret = toLine;
    }
    // Leaves an empty selection at the start of the line. With both ends equal, a collection of
    // the selected lines takes the caret's line alone.
    void Caret(int line)
    {
        m_From = m_To = LineStart(line);
        m_Caret = line;
    }

    std::vector<std::u16string> m_Lines;
    // Line numbers, counted from 0, that are reported as changed; collecting marks their entries
    // with the flag value 8.
    std::set<int> m_Changed;
    bool m_Document;
    int m_From = 0;
    int m_To = 0;
    int m_Caret = 0;
};

// Submodule documents kept in memory under their names; counts the loads.
class MemoryModules : public KVModuleSource {
public:
    // A document with one stored line per function and the named submodules.
    KVDaten& Add(const std::string& name, std::vector<std::u16string> functions,
                 std::vector<std::u16string> submodules = {})
    {
        auto data = std::make_unique<KVDaten>();
        for (const std::u16string& line : functions) {
            data->m_FunctionList->Add();
            data->m_FunctionList->Current().m_expression = line.c_str();
        }
        for (const std::u16string& path : submodules) {
            data->m_Submodules.Add();
            data->m_Submodules.Current() = path.c_str();
        }
        // Taken before the pointer moves into the map. The document itself stays in place on the
        // heap, so the reference remains good until the same name is added again, which destroys
        // the earlier document.
        KVDaten& added = *data;
        m_Documents[name] = std::move(data);
        return added;
    }
    // The path as written serves as the key and the folder is ignored, so the tests can name
    // submodules without a directory layout.
    std::string Resolve(const RVPStr& path, const std::string&) override { return ToWxString(path).utf8_string(); }
    // The request is counted before the lookup, so a load that finds nothing counts too. Null
    // means there is no such document, which ends a collection.
    const KVDaten* Load(const std::string& key) override
    {
        ++m_Loads[key];
        auto it = m_Documents.find(key);
        return it == m_Documents.end() ? nullptr : it->second.get();
    }
    std::string FolderOfKey(const std::string&) override { return "."; }

    std::map<std::string, std::unique_ptr<KVDaten>> m_Documents;
    std::map<std::string, int> m_Loads;
};

struct Split {
    std::u16string m_Label;
    std::u16string m_Params;
    std::u16string m_Expression;
};

// Copies the parts out, so the result stays as it is when the entry or the list's cursor changes
// later.
Split Entry(const CpxObj& entry)
{
    return {std::u16string(entry.Label().View()), std::u16string(entry.ParamText().View()),
            std::u16string(entry.m_expression.View())};
}

// Goes through the list by iterator instead of Goto, because several tests check list.Index()
// after this call and want the position that the tested code left.
std::vector<std::u16string> Labels(const FunctionArrObj& list)
{
    std::vector<std::u16string> labels;
    for (const CpxObj& entry : list)
        labels.emplace_back(entry.Label().View());
    return labels;
}

} // namespace

TEST(FunctionCollector, LineFormsSplitAsTheUserWroteThem)
{
    struct Case {
        std::u16string m_Line;
        // The first two cases differ only in this flag: for a document "f(x)" becomes the label
        // "f" with the parameters "(x)", otherwise it stays one label.
        bool m_Document;
        Split m_Expected;
        // Counted in the line as typed: "f(x) = x^2" has its "=" at 5 and a blank at 6, so the
        // expression starts at 7. For "a =" it is 3, the line's length. A line that opens with a
        // blank or a style code is all label and has -1.
        int m_ExpressionStart;
    };
    // An "=" within a bracketed label does not split the line: in "[a=b] = 3" the one at 6 does,
    // which puts the expression at 8. For "h(x) = (x = 1)" the first "=" splits and the later one
    // stays in the expression.
    const std::vector<Case> cases = {
        {u"f(x) = x^2", true, {u"f", u"(x)", u"x^2"}, 7},
        {u"f(x) = x^2", false, {u"f(x)", u"", u"x^2"}, 7},
        {u"[g]  =   2*x", true, {u"[g]", u"", u"2*x"}, 9},
        {u"[f](x)=x^2", true, {u"[f]", u"(x)", u"x^2"}, 7},
        {u"a =", true, {u"a", u"", u""}, 3},
        {u"x + 1", true, {u"", u"", u"x + 1"}, 0},
        {u" comment = 3", true, {u" comment = 3", u"", u""}, -1},
        {u"\f1bold = 3", true, {u"\f1bold = 3", u"", u""}, -1},
        {u"h(x) = (x = 1)", true, {u"h", u"(x)", u"(x = 1)"}, 7},
        {u"[a=b] = 3", true, {u"[a=b]", u"", u"3"}, 8},
        {u"c = \"x=y\" + 1", true, {u"c", u"", u"\"x=y\" + 1"}, 4},
        {u"[p(q)] = 1", true, {u"[p(q)]", u"", u"1"}, 9},
        {u"", true, {u"", u"", u""}, 0},
    };
    for (const Case& c : cases) {
        CpxObj entry;
        // Parsing must clear what the entry held before. Without this value, a parser that leaves
        // the parameters untouched for lines such as "a =" would go unnoticed.
        entry.SetParamText(u"stale");
        RVPStr line;
        line.Assign(c.m_Line.data(), static_cast<uint32_t>(c.m_Line.size()));
        KVFunctionCollector::ParseEntryLine(line, entry, c.m_Document);
        const Split got = Entry(entry);
        const std::string what = ToWxString(line).utf8_string();
        EXPECT_EQ(got.m_Label, c.m_Expected.m_Label) << what;
        EXPECT_EQ(got.m_Params, c.m_Expected.m_Params) << what;
        EXPECT_EQ(got.m_Expression, c.m_Expected.m_Expression) << what;
        // ExpressionStart gets the line alone, so the kind of window has no influence: both "f(x)
        // = x^2" cases expect 7.
        EXPECT_EQ(KVFunctionCollector::ExpressionStart(line), c.m_ExpressionStart) << what;
    }
}

TEST(FunctionCollector, ErrorColumnsComeFromTheLineAsTyped)
{
    // m_Position: where the error stands in the expression text.
    struct Case {
        std::u16string m_Line;
        int m_Position;
        int m_Column;
    };
    // The column is the expression's start plus the position: 7 + 1 = 8 for the first case and 15
    // + 1 = 16 for the one with wide gaps. In "a = x\f1/0" the sum 4 + 3 = 7 loses the two units
    // of the style code and gives 5. A position of 40 ends at the line's length, 5.
    const std::vector<Case> cases = {
        {u"f(x) = 1/0", 1, 8}, {u"f(x)=1/0", 1, 6},   {u"[f] (x)   =    1/0", 1, 16},
        {u"1/0", 1, 1},        {u"a = x\f1/0", 3, 5}, // a style code before the error does not count
        {u"a = 1", 40, 5},
    };
    for (const Case& c : cases) {
        RVPStr line;
        line.Assign(c.m_Line.data(), static_cast<uint32_t>(c.m_Line.size()));
        EXPECT_EQ(KVFunctionCollector::ExpressionColumn(line, c.m_Position), c.m_Column)
            << ToWxString(line).utf8_string();
    }
}

TEST(FunctionCollector, EntryNumbersMatchLineNumbers)
{
    TableLines lines({u"f(x) = x^2", u"", u"a =", u"x + 1", u" note", u""});
    lines.m_Changed = {3};
    lines.Caret(3);
    FunctionArrObj list;
    list.Add(); // left over from an earlier collection
    EXPECT_TRUE(KVFunctionCollector::CollectFunctions(list, true, lines));
    // The empty last line is left out; the empty middle line keeps its entry.
    EXPECT_EQ(Labels(list), (std::vector<std::u16string>{u"", u"[f]", u"", u"a", u"", u" note"}));
    // Line n of the editor becomes entry n + 1, because entry 0 stays empty. The first line is
    // therefore looked up at 1.
    list.Goto(1);
    EXPECT_EQ(list.Current().ParamText(), u"(x)");
    EXPECT_EQ(list.Current().m_flags, 0);
    list.Goto(4);
    EXPECT_EQ(list.Current().m_expression, u"x + 1");
    EXPECT_EQ(list.Current().m_flags, 8);

    // The cursor stands on the caret line's entry.
    KVFunctionCollector::CollectFunctions(list, true, lines);
    EXPECT_EQ(list.Index(), 4);
    // "x + 1" is an expression without a label, so there is no name to give.
    EXPECT_EQ(KVFunctionCollector::CurrentFunctionName(list), u"");
    lines.Caret(0);
    KVFunctionCollector::CollectFunctions(list, true, lines);
    // The list holds the label as "[f]"; the name is given without the brackets.
    EXPECT_EQ(KVFunctionCollector::CurrentFunctionName(list), u"f");

    // An equations window keeps its labels and parameters whole.
    TableLines equations({u"f(x) = x^2"}, false);
    KVFunctionCollector::CollectFunctions(list, true, equations);
    EXPECT_EQ(Labels(list), (std::vector<std::u16string>{u"", u"f(x)"}));

    // The only line is also an empty last line, so it is left out and just the leading entry
    // remains, with the cursor on it.
    TableLines empty({u""});
    KVFunctionCollector::CollectFunctions(list, true, empty);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Index(), 0);
}

TEST(FunctionCollector, OnlyTheSelectedLines)
{
    TableLines lines({u"a = 1", u"b = 2", u"c = 3", u"d = 4", u"e = 5", u"f = 6"});
    FunctionArrObj list;
    // From the middle of line 2 to the very start of line 5: lines 2 to 4.
    lines.Select(1, 2, 4, 0);
    KVFunctionCollector::CollectFunctions(list, false, lines);
    EXPECT_EQ(Labels(list), (std::vector<std::u16string>{u"", u"[b]", u"[c]", u"[d]"}));
    // One unit further than before, the selection reaches into the fifth line, so that line now
    // counts as selected.
    lines.Select(1, 2, 4, 1);
    KVFunctionCollector::CollectFunctions(list, false, lines);
    EXPECT_EQ(Labels(list).back(), u"[e]");
    lines.Caret(2);
    KVFunctionCollector::CollectFunctions(list, false, lines);
    EXPECT_EQ(Labels(list), (std::vector<std::u16string>{u"", u"[c]"}));
}

TEST(FunctionCollector, BracketLabelsLeavesTextAndBracketedLabels)
{
    FunctionArrObj list;
    // The labels cover the cases to be told apart: plain ones that get brackets, one that has them
    // already, one that opens with a blank and is mere text, and an empty one.
    for (const char16_t* label : {u"a", u"[b]", u" text", u"", u"c"}) {
        list.Add();
        list.Current().SetLabel(label);
    }
    KVFunctionCollector::BracketLabels(list, 1, 0);
    EXPECT_EQ(Labels(list), (std::vector<std::u16string>{u"", u"[a]", u"[b]", u" text", u"", u"[c]"}));
    // The five Add calls left the cursor on the last entry, and bracketing the labels must not
    // leave it elsewhere.
    EXPECT_EQ(list.Index(), 5);
}

TEST(FunctionCollector, SubmodulesDiamondCycleAndDepth)
{
    MemoryModules modules;
    // The links run from the document to A, from A to B and C, from B and C to D, and back from C
    // to the document and from D to A. The document is stored in the source as well, so a
    // collector that followed the link back to it would find something to load.
    KVDaten& document = modules.Add("doc", {});
    document.m_Submodules.Add();
    document.m_Submodules.Current() = u"A";
    modules.Add("A", {u"[a] = 1"}, {u"B", u"C"});
    modules.Add("B", {u"b(x) = x+1"}, {u"D"});
    modules.Add("C", {u"c = 3"}, {u"D", u"doc"});
    modules.Add("D", {u"d = 4"}, {u"A"});
    TableLines lines({u"y = d*2", u"z = 1"});
    lines.Caret(1);
    FunctionArrObj list;
    KVFunctionCollector collector(modules);
    const KVFunctionCollector::Result result = collector.ResolveSubmodules(list, true, lines, document, "doc", ".");
    EXPECT_TRUE(result.m_Collected);
    EXPECT_TRUE(result.m_SubmodulesRead);
    // Counts the entries made from the two editor lines, without the empty entry 0 and without
    // those of the submodules.
    EXPECT_EQ(result.m_EditorEntries, 2);
    // Each submodule brings its placeholder; D comes once, the cycles back to
    // A and to the document are skipped; stored labels stay unbracketed.
    EXPECT_EQ(Labels(list),
              (std::vector<std::u16string>{u"", u"[y]", u"[z]", u"", u"[a]", u"", u"b", u"", u"d", u"", u"c"}));
    EXPECT_EQ(modules.m_Loads["D"], 1);
    // Asked with count, because the [] operator would itself insert a record for "doc".
    EXPECT_EQ(modules.m_Loads.count("doc"), 0u);
    // Entries 0 to 2 are the leading one and the two editor lines, 3 and 4 belong to A, and 5 is
    // B's placeholder, so b stands at 6.
    list.Goto(6);
    EXPECT_EQ(Entry(list.Current()).m_Params, u"(x)");
    EXPECT_EQ(list.Index(), 6);
    EXPECT_EQ(list.Current().m_flags, 0);
    // The cursor is back on the caret line.
    collector.ResolveSubmodules(list, true, lines, document, "doc", ".");
    EXPECT_EQ(list.Index(), 2);

    // A missing submodule ends the collection; what came before stays.
    modules.Add("C", {u"c = 3"}, {u"missing", u"D"});
    const KVFunctionCollector::Result broken = collector.ResolveSubmodules(list, true, lines, document, "doc", ".");
    EXPECT_FALSE(broken.m_SubmodulesRead);
    EXPECT_EQ(Labels(list).back(), u"c");
    // The cursor returns to the caret's line, entry 1 + 1 = 2, after a failed collection as well.
    EXPECT_EQ(list.Index(), 2);
}

TEST(FunctionCollector, NineLevelsBelowTheDocumentAndNoMore)
{
    for (const int levels : {9, 10}) {
        // doc names m1, m1 names m2, ... each with one function.
        MemoryModules modules;
        KVDaten& document = modules.Add("doc", {}, {u"m1"});
        for (int i = 1; i <= levels; ++i) {
            std::vector<std::u16string> next;
            // The last module names no other, so with 9 levels the chain ends by itself and with
            // 10 only the depth limit can stop it.
            if (i < levels) {
                const std::string name = "m" + std::to_string(i + 1);
                next.emplace_back(name.begin(), name.end());
            }
            modules.Add("m" + std::to_string(i), {u"[f] = 1"}, next);
        }
        TableLines lines({u"g = f"});
        FunctionArrObj list;
        KVFunctionCollector collector(modules);
        const bool read = collector.ResolveSubmodules(list, true, lines, document, "doc", ".").m_SubmodulesRead;
        EXPECT_EQ(read, levels == 9) << levels;
        // The tenth level below is loaded, then refused; the nine above it
        // keep their entries.
        EXPECT_EQ(modules.m_Loads.count("m10"), levels == 10 ? 1u : 0u);
        // Entry 0 and the editor's line make 2, and nine modules add a placeholder and a function
        // each, 20 in total. The number is the same for both depths, as the tenth module adds
        // nothing.
        EXPECT_EQ(list.Count(), 2 + 2 * 9) << levels;
    }
}

TEST(SubmoduleCache, ReadsAFileAgainOnlyWhenItChanged)
{
    TempDir dir;
    const std::string root = dir.Path().utf8_string();
    const auto save = [&](const std::string& name, const char16_t* function, const char16_t* submodule) {
        KVDaten data;
        data.m_FunctionList->Add();
        data.m_FunctionList->Current().m_expression = function;
        if (submodule) {
            data.m_Submodules.Add();
            data.m_Submodules.Current() = submodule;
        }
        // The folder "lib" does not exist before the first save. With the full flag, the call also
        // accepts a folder that is already there for the later ones.
        wxFileName::Mkdir(wxFileName(dir.File(name)).GetPath(), 0700, wxPATH_MKDIR_FULL);
        // ASSERT_EQ may be used here because the lambda returns nothing. A failure leaves the
        // lambda, not the whole test.
        ASSERT_EQ(SaveDocumentFile(data, root + "/" + name, nullptr), KVSafeFileWriter::Result::Written);
    };
    // Paths are taken from the folder of the document that names them.
    save("lib/b.rud", u"[b] = 2", u"c.rud");
    // Links back to b.rud by another spelling, with a backslash and "..". It must be recognised as
    // the same file, or the cycle would bring in b.rud a second time.
    save("lib/c.rud", u"[c] = 3", u"..\\lib\\b.rud");
    KVDaten document;
    document.m_Submodules.Add();
    document.m_Submodules.Current() = u"lib/b.rud";

    std::map<std::string, int> reads;
    std::vector<std::string> reported;
    // The last callback counts a read and then does the real load, so the counts show when the
    // cache goes to the disk. The callbacks hold references to reads and reported, which therefore
    // have to be declared before the cache.
    KVSubmoduleCache cache(
        DefaultNumListFormat, [&](const std::string& path, KVLoadResult) { reported.push_back(path); },
        [&](KVDaten& data, const std::string& path) {
            ++reads[path];
            return LoadDocumentFile(data, path);
        });
    KVFunctionCollector collector(cache);
    TableLines lines({u"a = b + c"});
    FunctionArrObj list;
    const auto collect = [&] {
        return collector.ResolveSubmodules(list, true, lines, document, root + "/doc.rud", root).m_SubmodulesRead;
    };
    EXPECT_TRUE(collect());
    EXPECT_EQ(Labels(list), (std::vector<std::u16string>{u"", u"[a]", u"", u"[b]", u"", u"[c]"}));
    EXPECT_TRUE(collect());
    // The cache hands its reader canonical paths, so the key has to be brought into the same form
    // before looking up the count.
    const std::string b = std::filesystem::weakly_canonical(root + "/lib/b.rud").string();
    EXPECT_EQ(reads[b], 1);
    EXPECT_EQ(cache.Size(), 2u);

    save("lib/b.rud", u"[b] = 20", u"c.rud");
    EXPECT_TRUE(collect());
    EXPECT_EQ(reads[b], 2);
    // Entry 0 leads, 1 is the editor's line and 2 is the placeholder of b.rud, so its function
    // stands at 3.
    list.Goto(3);
    EXPECT_EQ(list.Current().m_expression, u"20");
    EXPECT_TRUE(reported.empty());

    // A folder under a document's name is never opened.
    wxFileName::Mkdir(dir.File("lib/d.rud"));
    document.m_Submodules.Add();
    document.m_Submodules.Current() = u"lib/d.rud";
    EXPECT_FALSE(collect());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], root + "/lib/d.rud");
    // Still only b.rud and c.rud: the folder was reported without a call to the reader.
    EXPECT_EQ(reads.size(), 2u);
}
