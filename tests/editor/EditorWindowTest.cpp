// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window under Xvfb: keys, layout geometry, painting into a
// memory bitmap, scrolling, zoom and the plain line view.
#include "tests/support/EditorWindowSupport.h"

#include "editor/TKVEditPlainView.h"
#include "typeset/StyleCodes.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <vector>

using namespace editortest;

namespace {

// Puts a document editor into a frame, feeds it key and character events, and checks the model
// behind it, its layout numbers and its picture. Heights are counted in half-line units: a line
// has a number of units, U() gives the pixels of one, and the line tops are their running sum.
// Painting is judged by looking for dark or coloured pixels in a bitmap the editor renders, so no
// screen capture is needed. Most tests send events straight to the editor; those that simulate
// real key presses must first get the focus. Positions read {column, line}, with lines counted
// from 1.
class EditorWindow : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "editor", wxDefaultPosition, wxSize(640, 360));
        m_edit = new TKVEdit(m_frame, 1000, wxPoint(0, 0), wxSize(600, 300), 0, "KV_Edit_Search", ZahlFormatObj(), 4);
        m_frame->Show();
        Yield();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Yield();
    }
    /// Fills the editor with text (lines joined by "\r\n") and sets the selection.
    void Load(const std::u16string& text, TextPos anchor, TextPos caret)
    {
        m_edit->Clear();
        m_edit->InsertText(RVPStr(text.c_str()), false, false, false);
        // Assigned last, because inserting the text moves the caret. Anchor and caret may come in
        // either order.
        m_edit->Model().Selection().Assign(anchor, caret, false);
    }
    // Renders anew at each call, so a picture taken before a key press does not show its effect.
    wxImage Picture() { return m_edit->RenderToBitmap().ConvertToImage(); }
    // The value changes with zoom and font size, so it has to be read again after either.
    int U() const { return m_edit->GetHalfLineUnit(); }

    wxFrame* m_frame = nullptr;
    TKVEdit* m_edit = nullptr;
};

// ---- Keys -----------------------------------------------------------------

struct KeyCase {
    const char16_t* before;
    TextPos anchor;
    TextPos caret;
    int key;
    bool shift;
    const char16_t* after;
    TextPos anchorAfter;
    TextPos caretAfter;
};

TEST_F(EditorWindow, KeysChangeTextAndSelectionAsTheTableSays)
{
    // Up from column 8 onto "abc" stops at its end, column 3. Left with a selection moves from the
    // caret, not to the selection's start: {1,2} becomes {0,2}. Delete at a line's end and
    // Backspace at its start join the two lines, and a selection made backwards is deleted like
    // one made forwards.
    const KeyCase cases[] = {
        // caret keys
        {u"abc", {2, 1}, {2, 1}, WXK_LEFT, false, u"abc", {1, 1}, {1, 1}},
        {u"ab\r\ncd", {0, 2}, {0, 2}, WXK_LEFT, false, u"ab\r\ncd", {2, 1}, {2, 1}},
        {u"ab", {0, 1}, {0, 1}, WXK_LEFT, false, u"ab", {0, 1}, {0, 1}},
        {u"ab\r\ncd", {2, 1}, {2, 1}, WXK_RIGHT, false, u"ab\r\ncd", {0, 2}, {0, 2}},
        {u"ab", {2, 1}, {2, 1}, WXK_RIGHT, false, u"ab", {2, 1}, {2, 1}},
        {u"abc\r\nabcdefghij", {8, 2}, {8, 2}, WXK_UP, false, u"abc\r\nabcdefghij", {3, 1}, {3, 1}},
        {u"abcdefghij\r\nabc", {8, 1}, {8, 1}, WXK_DOWN, false, u"abcdefghij\r\nabc", {3, 2}, {3, 2}},
        {u"ab", {0, 1}, {0, 1}, WXK_UP, false, u"ab", {0, 1}, {0, 1}},
        {u"abc", {2, 1}, {2, 1}, WXK_HOME, false, u"abc", {0, 1}, {0, 1}},
        {u"abc", {0, 1}, {0, 1}, WXK_END, false, u"abc", {3, 1}, {3, 1}},
        // Shift keeps the anchor; without it the selection collapses at the caret
        {u"abc", {1, 1}, {1, 1}, WXK_RIGHT, true, u"abc", {1, 1}, {2, 1}},
        {u"abc", {1, 1}, {3, 1}, WXK_HOME, true, u"abc", {1, 1}, {0, 1}},
        {u"abc\r\ndef", {1, 1}, {1, 2}, WXK_LEFT, false, u"abc\r\ndef", {0, 2}, {0, 2}},
        // Delete
        {u"abc", {1, 1}, {1, 1}, WXK_DELETE, false, u"ac", {1, 1}, {1, 1}},
        {u"ab\r\ncd", {2, 1}, {2, 1}, WXK_DELETE, false, u"abcd", {2, 1}, {2, 1}},
        {u"ab", {2, 1}, {2, 1}, WXK_DELETE, false, u"ab", {2, 1}, {2, 1}},
        {u"abcd", {1, 1}, {3, 1}, WXK_DELETE, false, u"ad", {1, 1}, {1, 1}},
        // Backspace
        {u"abc", {1, 1}, {1, 1}, WXK_BACK, false, u"bc", {0, 1}, {0, 1}},
        {u"ab\r\ncd", {0, 2}, {0, 2}, WXK_BACK, false, u"abcd", {2, 1}, {2, 1}},
        {u"ab", {0, 1}, {0, 1}, WXK_BACK, false, u"ab", {0, 1}, {0, 1}},
        {u"ab\r\ncd", {1, 2}, {1, 1}, WXK_BACK, false, u"ad", {1, 1}, {1, 1}},
        // Return
        {u"ab", {1, 1}, {1, 1}, WXK_RETURN, false, u"a\r\nb", {0, 2}, {0, 2}},
        {u"ab", {2, 1}, {2, 1}, WXK_RETURN, false, u"ab\r\n", {0, 2}, {0, 2}},
        {u"abcd", {1, 1}, {3, 1}, WXK_RETURN, false, u"a\r\nd", {0, 2}, {0, 2}},
    };
    for (const KeyCase& c : cases) {
        Load(c.before, c.anchor, c.caret);
        // Key reports whether the editor passed the event on. These keys count as handled even
        // when nothing changes, such as Left at the start of the text.
        const bool skipped = Key(m_edit, c.key, c.shift);
        const std::string label = "key " + std::to_string(c.key) + " on " + ToWxString(c.before).ToStdString();
        EXPECT_FALSE(skipped) << label;
        EXPECT_EQ(Text(*m_edit), c.after) << label;
        EXPECT_EQ(m_edit->Model().Selection().Anchor(), c.anchorAfter) << label;
        EXPECT_EQ(m_edit->Model().Selection().Caret(), c.caretAfter) << label;
    }
}

TEST_F(EditorWindow, TypingInsertsOverwritesAndIgnoresControlCharacters)
{
    Load(u"ab", {1, 1}, {1, 1});
    Type(m_edit, u"x");
    EXPECT_EQ(Text(*m_edit), u"axb");
    EXPECT_TRUE(m_edit->IsModified());
    Type(m_edit, std::u16string(1, char16_t(7))); // Ctrl+G as it arrives
    EXPECT_EQ(Text(*m_edit), u"axb");
    Key(m_edit, WXK_INSERT);
    EXPECT_FALSE(m_edit->IsInsertMode());
    // Overwriting shows a caret as wide as a character, but never narrower than one pixel.
    EXPECT_EQ(m_edit->GetCaretSize().GetWidth(), std::max(1, m_edit->GetZoomedCharWidth()));
    Type(m_edit, u"yz"); // replaces "b", then appends
    EXPECT_EQ(Text(*m_edit), u"axyz");
    Key(m_edit, WXK_INSERT);
    // Back in insert mode the caret is 2 pixels wide and 10/6 of a half-line unit high.
    EXPECT_EQ(m_edit->GetCaretSize(), wxSize(2, U() * 10 / 6));
}

TEST_F(EditorWindow, UnhandledAndAltKeysArePassedOn)
{
    Load(u"ab", {1, 1}, {1, 1});
    EXPECT_TRUE(Key(m_edit, WXK_ESCAPE));
    // The last argument is Alt. With it, Left is passed on and the caret stays where it was.
    EXPECT_TRUE(Key(m_edit, WXK_LEFT, false, false, true));
    EXPECT_EQ(m_edit->Model().Selection().Caret(), (TextPos{1, 1}));
}

TEST_F(EditorWindow, CtrlCombinationsTypeNothingAndReachTheMenuAccelerators)
{
    // A character typed with Ctrl is no text: it goes on, so that the
    // frame's accelerators see the key, as they do over any other window.
    Load(u"ab", {1, 1}, {1, 1});
    // 7 is a control character, but "1" and "+" are printable. That they type nothing either shows
    // that the Ctrl flag decides, not the character code.
    for (const char16_t c : {char16_t(7), u'1', u'+'}) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = c;
        event.m_uniChar = c;
        event.m_controlDown = true;
        event.SetEventObject(m_edit);
        m_edit->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(event.GetSkipped()) << int(c);
        EXPECT_EQ(Text(*m_edit), u"ab") << int(c);
    }

    // The real key, from the display, on a frame with a menu.
    auto* menu = new wxMenu;
    // An id handed out by the toolkit cannot collide with one already in use.
    const int id = wxWindow::NewControlId();
    menu->Append(id, "Command\tCtrl+G");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "Menu");
    m_frame->SetMenuBar(bar);
    int commands = 0;
    // The handler refers to a local counter, so the command must not be triggered after the test
    // has returned.
    m_frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, id);
    m_frame->Raise();
    m_edit->SetFocus();
    Yield();
    // Simulated keys go to whichever window has the focus, so without it the rest would prove
    // nothing and the test is skipped.
    if (wxWindow::FindFocus() != m_edit)
        GTEST_SKIP() << "the display did not give the editor the focus";
    wxUIActionSimulator user;
    user.Char('g', wxMOD_CONTROL);
    // The key travels through the display and arrives some time later. The loop waits up to 20
    // times 10 ms and leaves as soon as the command has run.
    for (int i = 0; i < 20 && commands == 0; ++i) {
        wxMilliSleep(10);
        Yield();
    }
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(Text(*m_edit), u"ab");
    user.Char('x');
    Yield();
    EXPECT_EQ(Text(*m_edit), u"axb") << "the editor still takes typed characters";
}

TEST_F(EditorWindow, CtrlZUndoesAndCtrlYRedoesTyping)
{
    Load(u"", {0, 1}, {0, 1});
    Type(m_edit, u"ab");
    Key(m_edit, WXK_RETURN);
    Type(m_edit, u"c");
    // One undo takes back "ab", the Return and "c" together, as uninterrupted typing forms a
    // single step. Redo brings all of it back.
    Key(m_edit, 'Z', false, true);
    EXPECT_EQ(Text(*m_edit), u"");
    Key(m_edit, 'Y', false, true);
    EXPECT_EQ(Text(*m_edit), u"ab\r\nc");
}

TEST_F(EditorWindow, CtrlLetterReachesTheMenuAcceleratorOfTheFrame)
{
    // The toolkit offers the menu accelerators only the key presses the
    // focused editor leaves, so the editor must pass Ctrl+letter on.
    auto* menu = new wxMenu;
    // Ids above wxID_HIGHEST are free of the toolkit's own.
    menu->Append(wxID_HIGHEST + 7, "Graph\tCtrl+G");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "Calc");
    m_frame->SetMenuBar(bar);
    int commands = 0;
    m_frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, wxID_HIGHEST + 7);
    Load(u"ab", {1, 1}, {1, 1});
    m_frame->Raise();
    m_edit->SetFocus();
    Yield();
    // Without the focus the simulated key would go elsewhere, and the count below would say
    // nothing about the editor.
    ASSERT_EQ(wxWindow::FindFocus(), m_edit);

    wxUIActionSimulator user;
    user.Char('g', wxMOD_CONTROL);
    Yield();
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(Text(*m_edit), u"ab");
    // The same letter without Ctrl is text: the command count stays at 1 and the editor receives
    // the "g".
    user.Char('g');
    Yield();
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(Text(*m_edit), u"agb");
}

TEST_F(EditorWindow, CtrlUpAndDownStepTheFontSize)
{
    const int size = m_edit->GetMetrics().pointSize;
    const int unit = U();
    // The fourth argument is Ctrl. Only the direction of each step is checked, so the test does
    // not depend on how large a step is.
    Key(m_edit, WXK_UP, false, true);
    EXPECT_GT(m_edit->GetMetrics().pointSize, size);
    EXPECT_GT(U(), unit);
    const int larger = m_edit->GetMetrics().pointSize;
    Key(m_edit, WXK_DOWN, false, true);
    EXPECT_LT(m_edit->GetMetrics().pointSize, larger);
}

TEST_F(EditorWindow, PageDownMovesTheTopLineAndTheCaretByTheSameLines)
{
    std::u16string text;
    for (int i = 0; i < 60; ++i)
        text += u"x = " + std::u16string(1, char16_t(u'a' + i % 26)) + u"\r\n";
    Load(text, {0, 2}, {0, 2});
    Key(m_edit, WXK_PAGEDOWN);
    // The first visible line was 1, so the difference is the number of lines moved. It depends on
    // the font, hence only a lower bound is asked.
    const int moved = m_edit->GetFirstVisibleLine() - 1;
    EXPECT_GT(moved, 5);
    EXPECT_EQ(m_edit->Model().Selection().Caret().Line, 2 + moved);
    // The text always starts with a whole line at the top: the scroll offset equals the top of the
    // first visible line.
    EXPECT_EQ(m_edit->GetTopLineY(), m_edit->LineTop(m_edit->GetFirstVisibleLine()));
    Key(m_edit, WXK_PAGEUP);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 1);
    EXPECT_EQ(m_edit->Model().Selection().Caret().Line, 2);
}

TEST_F(EditorWindow, CaretBelowTheWindowScrollsItIntoView)
{
    std::u16string text;
    for (int i = 0; i < 80; ++i)
        text += u"y\r\n";
    Load(text, {0, 1}, {0, 1});
    for (int i = 0; i < 40; ++i)
        Key(m_edit, WXK_DOWN);
    EXPECT_GT(m_edit->GetFirstVisibleLine(), 1);
    EXPECT_LE(41, m_edit->LastFullyVisibleLine(m_edit->GetFirstVisibleLine()));
    EXPECT_GE(41, m_edit->GetFirstVisibleLine());
}

// ---- Layout ---------------------------------------------------------------

TEST_F(EditorWindow, LinesAreClassifiedAndTheirTopsSummed)
{
    Load(u"f(x) = x\\2\r\n blank first\r\n\r\n[g] = 1", {0, 1}, {0, 1});
    BruchType& formula = m_edit->Model().Line(1);
    EXPECT_FALSE(formula.IsTextLine);
    EXPECT_FALSE(formula.HasError);
    // Mode 4 keeps the "name =" prefix as typed before the typeset part.
    EXPECT_EQ(std::u16string(formula.DisplayText.View().substr(0, 7)), u"f(x) = ");
    // The fraction needs room beyond a plain line, so at least one of the two level counts must be
    // above 0.
    EXPECT_GT(formula.LevelsAbove.GetAt(1) + formula.LevelsBelow.GetAt(1), 0);
    EXPECT_TRUE(m_edit->Model().Line(2).IsTextLine);
    EXPECT_TRUE(m_edit->Model().Line(3).IsTextLine);
    EXPECT_TRUE(m_edit->Model().Line(2).DisplayText.Length() == 0);
    const int u = U();
    EXPECT_EQ(m_edit->LineTop(1), 0);
    EXPECT_EQ(m_edit->LineTop(2), m_edit->LineUnits(1) * u);
    // The two text lines take 2 units each, which gives the 4.
    EXPECT_EQ(m_edit->LineTop(4), (m_edit->LineUnits(1) + 4) * u);
    // The text has 4 lines, yet tops can be asked for beyond its end. Each line there counts 2
    // units.
    EXPECT_EQ(m_edit->LineTop(6), m_edit->LineTop(5) + 2 * u); // a virtual line below the text
}

TEST_F(EditorWindow, LineTopsFollowAnEditAboveThem)
{
    Load(u"x\r\nb\r\nc", {1, 1}, {1, 1});
    const int before = m_edit->LineTop(3);
    // Typed after "x", this makes "x\2". The line grows, and the tops of the lines below must be
    // worked out again.
    Type(m_edit, u"\\2"); // line 1 becomes a stacked fraction: taller
    EXPECT_GT(m_edit->LineTop(3), before);
    Key(m_edit, WXK_BACK);
    Key(m_edit, WXK_BACK);
    // Two backspaces restore the plain "x", and the top must return to exactly its earlier value.
    EXPECT_EQ(m_edit->LineTop(3), before);
}

TEST_F(EditorWindow, SizeCodesRaiseATextLine)
{
    const int p = m_edit->GetMetrics().pointSize;
    struct {
        int size;
        // Half-line units added for the size: one for each started half of the normal size. With a
        // normal size of 10, size 15 adds 1, size 20 adds 2 and size 21 already adds 3.
        int extra;
    } cases[] = {{p, 0}, {p * 3 / 2, 1}, {2 * p, 2}, {2 * p + 1, 3}};
    for (const auto& c : cases) {
        FormatStrObj text(u"ab");
        StyleCodes::SetStyleCode(text, 1, static_cast<char16_t>(0x40 | u'0'), c.size);
        EXPECT_EQ(m_edit->SizeCodeExtraHeight(text), c.extra) << c.size;
    }
}

TEST_F(EditorWindow, ZoomScalesTheLinesAndComesBack)
{
    Load(u"a\r\nb\r\nc", {0, 1}, {0, 1});
    const int top = m_edit->LineTop(3);
    m_edit->SetZoom(2.0f);
    // Line heights are rounded to whole pixels, so doubling the zoom may miss the doubled sum by a
    // few. Going back to zoom 1 must be exact.
    EXPECT_NEAR(m_edit->LineTop(3), 2 * top, 4);
    EXPECT_NEAR(m_edit->GetPositionZoom(), 2.0f, 0.2f);
    m_edit->SetZoom(1.0f);
    EXPECT_EQ(m_edit->LineTop(3), top);
}

// ---- Painting ---------------------------------------------------------------

TEST_F(EditorWindow, FractionIsDrawnStackedWithItsBar)
{
    Load(u"[y] = x\\2", {0, 1}, {0, 1});
    ASSERT_FALSE(m_edit->Model().Line(1).HasError);
    // A plain line takes 2 units, so a stacked fraction must take more.
    ASSERT_GT(m_edit->LineUnits(1), 2);
    const wxImage image = Picture();
    const int height = m_edit->LineUnits(1) * U();
    // A horizontal bar: a row with a long run of dark pixels...
    int barY = -1;
    // Ends at the first row with a dark run of at least 5 pixels, which is taken for the fraction
    // bar.
    for (int y = 0; y < height && barY < 0; ++y)
        if (LongestDarkRun(image, y, 10, 300) >= 5)
            barY = y;
    ASSERT_GE(barY, 0);
    // ...with the numerator above it and the denominator below it.
    const BruchType& line = m_edit->Model().Line(1);
    // Marker positions count from the start of the text, hence kTextLeft is added. Starting here
    // keeps "[y] =" out of the two boxes, where it would pass for a numerator or denominator.
    const int barLeft = line.MarkerX.GetAt(line.MarkerX.size() > 2 ? 2 : 1) + TKVEdit::kTextLeft;
    const wxRect above = DarkBox(image, wxRect(barLeft, 0, 200, barY - 1));
    // The rows right next to the bar are left out of both boxes, so that a thick or smoothed bar
    // is not taken for a digit.
    const wxRect below = DarkBox(image, wxRect(barLeft, barY + 2, 200, height - barY - 2));
    EXPECT_FALSE(above.IsEmpty());
    EXPECT_FALSE(below.IsEmpty());
}

TEST_F(EditorWindow, ExponentIsRaisedAboveItsBase)
{
    Load(u"[y] = x^2", {0, 1}, {0, 1});
    const BruchType& line = m_edit->Model().Line(1);
    ASSERT_FALSE(line.HasError);
    const wxImage image = Picture();
    const int height = m_edit->LineUnits(1) * U();
    // Two pixels are added so that a glyph reaching slightly past the computed width is still seen
    // whole.
    const int xEnd = TKVEdit::kTextLeft + line.Width + 2;
    // The last two glyphs, told apart by the empty column between them.
    std::vector<std::pair<int, int>> glyphs; // first and last column
    bool inGlyph = false;
    // Goes through the line column by column. A dark column after an empty one opens a glyph, and
    // each further dark column moves its end.
    for (int x = TKVEdit::kTextLeft; x < xEnd; ++x) {
        const bool dark = !DarkBox(image, wxRect(x, 0, 1, height)).IsEmpty();
        if (dark && !inGlyph)
            glyphs.push_back({x, x});
        if (dark)
            glyphs.back().second = x;
        inGlyph = dark;
    }
    ASSERT_GE(glyphs.size(), 2u);
    // In "[y] = x^2" the last glyph is the exponent and the one before it the base.
    const auto& b = glyphs[glyphs.size() - 2];
    const auto& e = glyphs.back();
    const wxRect base = DarkBox(image, wxRect(b.first, 0, b.second - b.first + 1, height));
    const wxRect exponent = DarkBox(image, wxRect(e.first, 0, e.second - e.first + 1, height));
    // y grows downward, so a raised exponent has both the smaller top and the smaller bottom.
    EXPECT_LT(exponent.y, base.y);
    EXPECT_LT(exponent.GetBottom(), base.GetBottom());
}

TEST_F(EditorWindow, SelectionIsPaintedInTheHighlightColour)
{
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // Looks only at the first line's rows and the first 200 columns, with a tolerance of 10.
    auto count = [&](const wxImage& image) {
        int n = 0;
        for (int y = 0; y < m_edit->LineUnits(1) * U(); ++y)
            for (int x = 0; x < 200; ++x)
                n += IsColour(image, x, y, highlight, 10);
        return n;
    };
    // The leading blank makes this a text line, which is painted as typed.
    Load(u" plain text", {0, 1}, {0, 1});
    EXPECT_EQ(count(Picture()), 0);
    Key(m_edit, WXK_END, true);
    const int selected = count(Picture());
    EXPECT_GT(selected, 50);
    // With Shift the anchor stays at column 0: Home first empties the selection, then Right
    // selects a single character. Its area must be below a quarter of that for all 11.
    Key(m_edit, WXK_HOME, true);
    Key(m_edit, WXK_RIGHT, true);
    EXPECT_LT(count(Picture()), selected / 4); // one character only
}

TEST_F(EditorWindow, CaretStandsAfterTheTypedText)
{
    Load(u"", {0, 1}, {0, 1});
    Type(m_edit, u" abc");
    const wxPoint caret = m_edit->GetCaretPixel();
    EXPECT_GT(caret.x, TKVEdit::kTextLeft + 5);
    const wxImage image = Picture();
    // Focused: the solid caret; unfocused: its grey outline. Either is drawn.
    const wxRect box = DarkBox(image, wxRect(caret.x, caret.y, 2, m_edit->GetCaretSize().GetHeight()));
    bool drawn = !box.IsEmpty();
    // Looks for the grey of the outline in the caret's first 8 rows only if no dark pixel was
    // found.
    for (int y = caret.y; !drawn && y < caret.y + 8; ++y)
        drawn = IsColour(image, caret.x, y, wxColour(127, 127, 127), 30);
    EXPECT_TRUE(drawn);
}

// ---- Scrolling --------------------------------------------------------------

TEST_F(EditorWindow, ScrollByClampsAtTheLeftAndTheTop)
{
    // 300 wide letters are far broader than the window, so there is room to scroll right.
    Load(std::u16string(300, u'w'), {0, 1}, {0, 1});
    m_edit->ScrollBy(20, 0);
    EXPECT_EQ(m_edit->GetScrollX(), 20);
    m_edit->ScrollBy(-50, -3);
    EXPECT_EQ(m_edit->GetScrollX(), 0);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 1);
}

TEST_F(EditorWindow, CaretAtTheEndOfALongLineScrollsRight)
{
    Load(std::u16string(400, u'w'), {0, 1}, {0, 1});
    Key(m_edit, WXK_END);
    EXPECT_GT(m_edit->GetScrollX(), 0);
    // The caret's x is measured in the window, so it must lie inside the client width once the
    // view has scrolled.
    EXPECT_LT(m_edit->GetCaretPixel().x, m_edit->GetClientSize().GetWidth());
    Key(m_edit, WXK_HOME);
    EXPECT_EQ(m_edit->GetScrollX(), 0);
}

// ---- Plain line view --------------------------------------------------------

TEST_F(EditorWindow, PlainViewMirrorsTheCaretLineWithoutStyleCodes)
{
    auto* view = new TKVEditPlainView(m_frame, wxID_ANY);
    FormatStrObj styled(u" note bold");
    StyleCodes::SetStyleCode(styled, 6, u'1', 0);
    RVPStr text(u"f(x) = x\\2\r\n");
    // The length is passed along so that the style codes in the buffer are appended with the text.
    text.Append(styled.Buffer(), styled.Length());
    Load(std::u16string(text.View()), {2, 1}, {2, 1});
    view->Mirror(m_edit);
    EXPECT_EQ(view->GetValue(), "f(x) = x\\2");
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 3); // the character at the caret
    Key(m_edit, WXK_DOWN);
    Key(m_edit, WXK_END);
    // The view does not follow the editor by itself; it shows what the last Mirror call found, so
    // it is called again after the keys.
    view->Mirror(m_edit);
    EXPECT_EQ(view->GetValue(), " note bold");
    view->GetSelection(&from, &to);
    EXPECT_EQ(from, to); // nothing after the caret at the line's end
    // Without an editor the view is emptied, so no line of an earlier one stays visible.
    view->Mirror(nullptr);
    EXPECT_TRUE(view->GetValue().empty());
}

} // namespace
