// SPDX-License-Identifier: GPL-3.0-or-later
// The window-free rules of the solve commands: labels of a text, combo-box
// histories, solve templates and how results go back into an editor.
#include "base/ZahlFormatObj.h"
#include "document/KVComboData.h"
#include "document/KVComboHistory.h"
#include "document/KVEditorLines.h"
#include "document/KVLabelCollector.h"
#include "document/KVSolveResults.h"
#include "document/KVSolveTemplates.h"
#include "document/UmformenData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Small tables of input are passed straight to the helpers behind the solve commands, and the
// outcome is compared as plain text. R builds the string type those helpers take; Narrow, Joined
// and Names turn results back into one string, so a single comparison covers content, order and
// number of entries. Template, Templates and Equations build the positioned lists, whose current
// entry matters to several calls. TableLines takes the place of an editor and supplies line
// positions and a selection.
RVPStr R(std::u16string_view text)
{
    RVPStr s;
    s.AppendUnits(text.data(), static_cast<uint32_t>(text.size()));
    return s;
}

// Units from 128 up become '?', so two different ones would compare equal. Expected texts
// therefore have to stay within ASCII.
std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// The bar follows every entry, which tells an empty set ("") from a set holding one empty string
// ("|"). The order shown is the set's own iteration order.
std::string Joined(const RVPStrSet& set)
{
    std::string out;
    for (const RVPStr& s : set)
        out += Narrow(s.View()) + "|";
    return out;
}

// Reads just the first m_Count items; whatever the array holds behind them does not show up in the
// comparison.
std::string Joined(const KVComboData& history)
{
    std::string out;
    for (uint32_t i = 0; i < history.m_Count; ++i)
        out += Narrow(history.m_Items[i].View()) + "|";
    return out;
}

// The user's separators differ from the stored ones.
const ZahlFormatObj kGerman(NumListFormat(u";", u",", 2));
// With this format the texts in the tests keep their form, so those cases depend on order and
// count alone.
const ZahlFormatObj kStored(DefaultNumListFormat);

} // namespace

// In the first row [c] is skipped because it stands in quotes, and [d because it has no closing
// bracket. The flag decides whether the names come back with their brackets, "[a]" or "a"; an
// empty pair [] yields no label.
TEST(CollectLabels, FindsBracketedNamesOutsideComments)
{
    struct Case {
        std::u16string text;
        bool brackets;
        std::string expected;
    } cases[] = {
        {u"[a] = [b]*\"[c]\"+[d", true, "[a]|[b]|"},
        {u"[a] = [b]*\"[c]\"+[d", false, "a|b|"},
        {u"[x]+[x]*[B]+[a]", true, "[B]|[a]|[x]|"}, // once each, code-unit order
        {u"[] + [e]", true, "[e]|"},
        {u"[a\"b] + \"[q]\"", false, "a\"b|"}, // quotes inside a label belong to it
        {u"[[n]]", false, "[n|"}, // the first ']' closes
        {u"", true, ""},
        {u"\"open [z]", true, ""}, // a comment left open runs to the end
    };
    for (const Case& c : cases) {
        // A new set per row, so that labels of an earlier text cannot appear in this result.
        RVPStrSet labels;
        CollectLabels(R(c.text), labels, c.brackets);
        EXPECT_EQ(Joined(labels), c.expected) << Narrow(c.text);
    }
}

// The expected rows show nine places. With L0 to L8 listed, the new T pushes out L0. With ten
// entries listed, the tenth, T, finds no place, and then U pushes out L0. In the last row q and r
// overwrite x and y at the front, and z stays as the third entry. A text already in the list does
// not move to the end.
TEST(ComboHistory, StoresTheListThenTheNewTextNewestLast)
{
    struct Case {
        std::vector<std::u16string_view> before; // the history's entries
        std::vector<std::u16string_view> list; // the box's list
        std::u16string text;
        std::string expected;
    } cases[] = {
        {{u"A", u"B", u"C"}, {u"A", u"B", u"C"}, u"D", "A|B|C|D|"},
        {{u"A", u"B", u"C"}, {u"A", u"B", u"C"}, u"B", "A|B|C|"}, // already listed
        {{u"A"}, {u"A"}, u"", "A|"}, // an empty text is not stored
        {{}, {u"L0", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8"}, u"T", "L1|L2|L3|L4|L5|L6|L7|L8|T|"},
        {{}, {u"L0", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8", u"T"}, u"U", "L1|L2|L3|L4|L5|L6|L7|L8|U|"},
        {{u"x", u"y", u"z"}, {u"q"}, u"r", "q|r|z|"}, // entries past the list stay
    };
    for (const Case& c : cases) {
        KVComboData history;
        // Items and count are set together by hand, so a row's earlier entries must fit into the
        // m_Items array.
        for (std::u16string_view t : c.before)
            history.m_Items[history.m_Count++] = R(t);
        std::vector<RVPStr> list;
        for (std::u16string_view t : c.list)
            list.push_back(R(t));
        KVComboHistory::Store(list, R(c.text), history, kStored);
        EXPECT_EQ(Joined(history), c.expected) << Narrow(c.text);
    }
}

TEST(ComboHistory, NumbersAreStoredWithThePointAndShownWithTheUserSeparator)
{
    KVComboData history;
    // The box's list is empty, so the text becomes the one entry. Both separators change: the
    // decimal comma to a point and the semicolon to a comma.
    KVComboHistory::Store({}, R(u"f(1,5; 2)"), history, kGerman);
    EXPECT_EQ(Joined(history), "f(1.5, 2)|");
    const std::vector<RVPStr> shown = KVComboHistory::Load(history, kGerman);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Narrow(shown[0].View()), "f(1,5; 2)");
}

TEST(ComboHistory, LoadingListsTextsDifferingOnlyInCaseOnce)
{
    KVComboData history;
    for (const char16_t* t : {u"abc", u"X", u"ABC", u"x2"})
        history.m_Items[history.m_Count++] = R(t);
    // The count is not raised, so this text lies behind the last entry and must not be listed.
    history.m_Items[history.m_Count] = R(u"beyond the count");
    std::string listed;
    for (const RVPStr& s : KVComboHistory::Load(history, kStored))
        listed += Narrow(s.View()) + "|";
    // The first spelling wins: ABC is dropped in favour of the earlier abc, and the stored order
    // is kept.
    EXPECT_EQ(listed, "abc|X|x2|");
}

namespace {

// Definitions are added in order, so the parameter list is left positioned on the last one.
AuflVorlageStruct Template(std::u16string_view name, std::u16string_view solveFor,
                           std::initializer_list<std::u16string_view> definitions = {})
{
    AuflVorlageStruct t;
    t.m_Name = R(name);
    t.m_ErgStr = R(solveFor);
    for (std::u16string_view d : definitions) {
        // Add makes the new element current, which is why Current() can be assigned right after
        // it.
        t.m_ParamList.Add();
        t.m_ParamList.Current() = R(d);
    }
    return t;
}

AuflVorlageObj Templates(std::initializer_list<AuflVorlageStruct> list)
{
    AuflVorlageObj templates;
    for (const AuflVorlageStruct& t : list) {
        templates.Add();
        templates.Current() = t;
    }
    // Adding leaves the position on the last template; this returns it to the front entry, the one
    // being edited in these tests.
    templates.First();
    return templates;
}

// Parameters are left out, so a difference in them alone does not show here.
std::string Names(const AuflVorlageObj& templates)
{
    std::string out;
    for (const AuflVorlageStruct& t : templates)
        out += Narrow(t.m_Name.View()) + ":" + Narrow(t.m_ErgStr.View()) + "|";
    return out;
}

} // namespace

// The front entry is the one to store, and the entries behind it are searched for its name. T2 is
// found at index 2 and overwritten; T3 is not found and is appended at index 3. With an empty name
// the list stays as it is and the result is 0.
TEST(SolveTemplates, StoringUnderANameOverwritesOrAppends)
{
    struct Case {
        std::u16string name;
        int index;
        std::string expected;
    } cases[] = {
        {u"T2", 2, "T2:new|T1:a|T2:new|"},
        {u"T3", 3, "T3:new|T1:a|T2:b|T3:new|"},
        {u"", 0, ":new|T1:a|T2:b|"},
        {u"t1", 3, "t1:new|T1:a|T2:b|t1:new|"}, // names are case-sensitive
    };
    for (const Case& c : cases) {
        AuflVorlageObj templates = Templates({Template(c.name, u"new"), Template(u"T1", u"a"), Template(u"T2", u"b")});
        EXPECT_EQ(KVSolveTemplates::StoreUnderName(templates), c.index) << Narrow(c.name);
        EXPECT_EQ(Names(templates), c.expected);
    }
}

TEST(SolveTemplates, RecordRoundTripAndComparison)
{
    AuflVorlageObj templates = Templates({Template(u"", u"x"), Template(u"T1", u"[y]", {u"a = 1", u"b = 2"})});
    // Positions in this list count from 0, so this selects T1, the second template.
    templates.Goto(1);
    // Moves to the second definition, to show below that the list's position is copied along with
    // its contents.
    templates.Current().m_ParamList.Goto(1);
    templates.Current().m_Append = 9;
    UmformenData record;
    // Set before the copy, because CopyToRecord must leave this member of the record untouched.
    record.m_SelectionMode = 1;
    KVSolveTemplates::CopyToRecord(templates.Current(), record);
    EXPECT_EQ(record.m_SelectionMode, 1);
    EXPECT_EQ(record.m_ParamList.Index(), 1);
    EXPECT_EQ(record.m_Append, 9);

    const AuflVorlageObj before = templates;
    EXPECT_TRUE(KVSolveTemplates::SameTemplates(before, templates));
    // The record now overwrites the unnamed front template. The name travels with it, so both
    // entries read T1 afterwards.
    KVSolveTemplates::CopyFromRecord(record, *templates.begin());
    EXPECT_FALSE(KVSolveTemplates::SameTemplates(before, templates));
    EXPECT_EQ(Names(templates), "T1:[y]|T1:[y]|");

    // Dropping T1 leaves one template against two, so a comparison must also notice a different
    // length.
    AuflVorlageObj shorter = before;
    shorter.Goto(1);
    shorter.DeleteCurrent();
    EXPECT_FALSE(KVSolveTemplates::SameTemplates(before, shorter));

    KVComboData a;
    KVComboData b;
    a.m_Items[0] = R(u"x");
    b.m_Items[0] = R(u"y"); // past the count: no entry
    EXPECT_TRUE(KVSolveTemplates::SameHistory(a, b));
    // Once the count takes in the first item, the same x and y that were ignored before make the
    // histories differ.
    a.m_Count = b.m_Count = 1;
    EXPECT_FALSE(KVSolveTemplates::SameHistory(a, b));
}

TEST(SolveTemplates, TextsConvertBetweenStoredAndDisplayForm)
{
    AuflVorlageObj templates = Templates({Template(u"", u"f(1.5, 2)", {u"a = 0.5"})});
    templates.begin()->m_KeepStr = R(u"[k.1]");
    // True converts from the stored to the display form and false goes back. The solve text f(1.5,
    // 2) becomes f(1,5; 2), and the definitions are converted as well, but the point inside the
    // brackets of [k.1] is part of a name.
    KVSolveTemplates::Convert(templates, kGerman, true);
    EXPECT_EQ(Narrow(templates.begin()->m_ErgStr.View()), "f(1,5; 2)");
    EXPECT_EQ(Narrow(templates.begin()->m_ParamList.begin()->View()), "a = 0,5");
    EXPECT_EQ(Narrow(templates.begin()->m_KeepStr.View()), "[k.1]"); // labels stay
    KVSolveTemplates::Convert(templates, kGerman, false);
    EXPECT_EQ(Narrow(templates.begin()->m_ErgStr.View()), "f(1.5, 2)");
    EXPECT_EQ(Narrow(templates.begin()->m_ParamList.begin()->View()), "a = 0.5");
}

TEST(SolveTemplates, CommentLineAndSolverFlags)
{
    // The last argument joins the definitions, while the format converts the numbers within them.
    // Without definitions the parentheses are omitted but both blanks remain, which is why the
    // empty template gives two blanks before the line end.
    EXPECT_EQ(Narrow(KVSolveTemplates::CommentLine(Template(u"T1", u"", {u"a = 1", u"b = 2"}), kStored, u",").View()),
              " T1 (a = 1,b = 2)\r\n");
    EXPECT_EQ(Narrow(KVSolveTemplates::CommentLine(Template(u"T1", u"", {u"a = 1.5"}), kGerman, u";").View()),
              " T1 (a = 1,5)\r\n");
    EXPECT_EQ(Narrow(KVSolveTemplates::CommentLine(Template(u"", u""), kStored, u",").View()), "  \r\n");

    // The mode supplies bit 1, and the append bits 2 and 4 pass through unchanged, while 16 turns
    // into 8. The append bits 1 and 8 have no effect: mode 1 with 31 gives 1 + 2 + 4 + 8 = 15, and
    // 1 | 8 alone gives 0.
    struct Case {
        int16_t mode;
        int16_t append;
        int flags;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 2, 2}, {0, 4, 4}, {0, 16, 8}, {1, 31, 15}, {0, 1 | 8, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KVSolveTemplates::SolverFlags(c.mode, c.append), c.flags) << c.mode << " " << c.append;
}

namespace {

// The numbers in marked go to Goto as they are. In the test below, 3 marks the last of three
// equations, unlike the template lists, where Goto(1) is the second entry.
FunctionArrObj Equations(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> entries,
                         std::initializer_list<int> marked = {})
{
    FunctionArrObj list;
    for (const auto& [label, expression] : entries) {
        list.Add();
        list.Current().SetLabel(R(label));
        list.Current().m_expression = R(expression);
    }
    for (int i : marked) {
        // Goto also moves the current position, so a marked list comes back with its last marked
        // equation current, and an unmarked one with the last added.
        list.Goto(i);
        list.Current().m_flags |= CpxObj::FlagValueCurrent;
    }
    return list;
}

// An editor as a table of lines; flat positions count 2 per line break.
class TableLines : public KVEditorLines {
public:
    // The lengths exclude line breaks. At least one line is needed, since TextLength reads the
    // last element.
    explicit TableLines(std::vector<int> lengths)
        : m_Lengths(std::move(lengths))
    {
    }
    int LineCount() override { return static_cast<int>(m_Lengths.size()); }
    // The range functions are tested on positions alone, so no line has any text to return.
    RVPStr LineText(int) override { return RVPStr(); }
    bool IsLineChanged(int) override { return false; }
    int LineStart(int line) override
    {
        int start = 0;
        for (int i = 0; i < line; ++i)
            start += m_Lengths[i] + 2;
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
    int CaretLine() override { return LineOfPosition(m_To); }
    bool IsDocumentEditor() override { return false; }
    // The last line has no break after it, so just its own length is added.
    int TextLength() { return LineStart(LineCount() - 1) + m_Lengths.back(); }

    int m_From = 0;
    int m_To = 0;

private:
    std::vector<int> m_Lengths;
};

} // namespace

TEST(SolveResults, ResultTextWritesEveryOrOnlyTheMarkedEquations)
{
    const FunctionArrObj list = Equations({{u"[x]", u"2*[a]"}, {u"", u"3"}, {u"[y]", u"1"}}, {3});
    // An equation without a label still gets its equals sign in ResultText, while EquationsText
    // writes the bare expression.
    EXPECT_EQ(Narrow(KVSolveResults::ResultText(list, false).View()), "[x] = 2*[a]\r\n = 3\r\n[y] = 1\r\n");
    EXPECT_EQ(Narrow(KVSolveResults::ResultText(list, true).View()), "[y] = 1\r\n");
    EXPECT_EQ(Narrow(KVSolveResults::EquationsText(list).View()), "[x] = 2*[a]\r\n3\r\n[y] = 1\r\n");
    EXPECT_EQ(Narrow(KVSolveResults::ResultText(FunctionArrObj(), false).View()), "");
}

TEST(SolveResults, LineRanges)
{
    // Lines of 5, 3, 4 and 0 units start at 0, 7, 12 and 18; the text is 18 long.
    struct Case {
        int from, to;
        bool useSelection;
        int solvedFrom, solvedTo; // SolvedLinesRange
        // Widening does not depend on useSelection: the row 2 to 9 with false solves 7 to 12 but
        // widens to 0 to 12.
        int widenedFrom, widenedTo; // WidenToLines
    } cases[] = {
        {8, 8, true, 7, 12, 7, 12}, // empty: the caret line
        {7, 7, false, 7, 12, 7, 12}, // empty at a line's start
        {2, 9, true, 0, 12, 0, 12}, // ends inside line 1
        {2, 12, true, 0, 12, 0, 12}, // ends at the start of line 2: not solved
        {2, 9, false, 7, 12, 0, 12}, // mode 0: the caret line only
        {13, 18, true, 12, 18, 12, 18}, // ends at the last line's start
        {18, 18, true, 18, 18, 18, 18}, // the empty last line
    };
    for (const Case& c : cases) {
        TableLines lines({5, 3, 4, 0});
        lines.m_From = c.from;
        lines.m_To = c.to;
        // Neither value is a valid position, so an output that is not written shows up as a
        // mismatch.
        int from = -1;
        int to = -1;
        KVSolveResults::SolvedLinesRange(lines, c.useSelection, lines.TextLength(), from, to);
        EXPECT_EQ(from, c.solvedFrom) << c.from << "-" << c.to;
        EXPECT_EQ(to, c.solvedTo) << c.from << "-" << c.to;
        // WidenToLines reads and changes the same two variables, so they have to be set back to
        // the selection after the call above.
        from = c.from;
        to = c.to;
        KVSolveResults::WidenToLines(lines, lines.TextLength(), from, to);
        EXPECT_EQ(from, c.widenedFrom) << c.from << "-" << c.to;
        EXPECT_EQ(to, c.widenedTo) << c.from << "-" << c.to;
    }
}

// Without brackets, subtracting [a]+[b] would subtract [a] and add [b]. The rule goes by the
// operator alone: even a single 2 is bracketed after '/', and an empty expression gives "()".
TEST(SolveResults, InteractiveOperandsBracketAllButPlusAndSolve)
{
    struct Case {
        char16_t op;
        std::u16string expression;
        std::string operand;
    } cases[] = {
        {u'-', u"[a]+[b]", "([a]+[b])"}, {u'*', u"[a]+[b]", "([a]+[b])"}, {u'/', u"2", "(2)"},
        {u'+', u"[a]+[b]", "[a]+[b]"},   {u'=', u"[a]+[b]", "[a]+[b]"},   {u'*', u"", "()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(KVSolveResults::InteractiveOperand(c.op, R(c.expression)).View()), c.operand)
            << static_cast<char>(c.op);
}

TEST(SolveResults, SetAndInsertSubstituteTheCurrentEquation)
{
    RVPStr label;
    RVPStr replacement;
    RVPStr shown;
    // The current equation has an expression but no label, so there is nothing it could be
    // substituted for.
    EXPECT_FALSE(KVSolveResults::TakeCurrentEquation(Equations({{u"", u"[R]*[I]"}}), label, replacement, shown));
    EXPECT_FALSE(KVSolveResults::TakeCurrentEquation(FunctionArrObj(), label, replacement, shown));
    // Both refused calls must leave the outputs unset.
    EXPECT_TRUE(label.IsEmpty());

    // The replacement carries its own brackets so that it stays one factor wherever it is
    // inserted, while the shown text is the equation as written.
    ASSERT_TRUE(KVSolveResults::TakeCurrentEquation(Equations({{u"[U]", u"[R]*[I]"}}), label, replacement, shown));
    EXPECT_EQ(Narrow(shown.View()), "[U] = [R]*[I]");
    EXPECT_EQ(Narrow(replacement.View()), "([R]*[I])");

    FunctionArrObj lines = Equations({{u"[P]", u"[U]*[I]+[U]"}, {u"[U]", u"[R]*[I]"}, {u"", u"[U]"}});
    // Both [U] in the first expression are replaced, and so is the label of the second equation.
    // The third entry, which has no label, keeps its [U].
    KVSolveResults::SubstituteCurrentEquation(lines, label, replacement);
    EXPECT_EQ(Narrow(KVSolveResults::EquationsText(lines).View()),
              "[P] = ([R]*[I])*[I]+([R]*[I])\r\n([R]*[I]) = [R]*[I]\r\n[U]\r\n");

    // Without a current equation nothing changes.
    FunctionArrObj unchanged = Equations({{u"[P]", u"[U]*[I]"}});
    // The replacement is still filled from the call above, so it is the empty label alone that
    // stops the change.
    KVSolveResults::SubstituteCurrentEquation(unchanged, RVPStr(), replacement);
    EXPECT_EQ(Narrow(KVSolveResults::EquationsText(unchanged).View()), "[P] = [U]*[I]\r\n");
}
