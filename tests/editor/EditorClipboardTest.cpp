// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window with the real clipboard under Xvfb: copy, cut and paste
// (our own format, plain text, another program through xclip), the picture
// of the selection, text drags, and the font commands.
#include "tests/support/EditorWindowSupport.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include "editor/KVEditTextData.h"
#include "editor/KVTextDropTarget.h"
#include "platform/KVClipboardFormats.h"
#include "platform/KVClipboardWatch.h"
#include "platform/KVMetafileDataObject.h"
#include "platform/KVMetafilePlayer.h"
#include "typeset/StyleCodes.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/process.h>
#include <wx/stopwatch.h>
#include <wx/stream.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <string>

using namespace editortest;

namespace {

/// Units of a line's source text, style codes included, with "<c>" for a
/// code and "<c:n>" for one with a size.
std::string Raw(TKVEdit& edit, int line)
{
    FormatStrObj text;
    edit.GetLineText(line, text);
    std::string out;
    const std::u16string_view units = text.View();
    for (size_t i = 0; i < units.size(); ++i) {
        // A code unit at the very end has no style char behind it and is copied as it is.
        if (units[i] != StyleCodes::kCodeUnit || i + 1 >= units.size()) {
            out += static_cast<char>(units[i]);
            continue;
        }
        const char16_t c = units[++i];
        out += '<';
        out += static_cast<char>(c);
        // A page break never carries a size, so the unit after it is ordinary text. Otherwise the
        // size unit is taken here too: a code q with the unit 20 gives "<q:20>".
        if ((c & StyleCodes::kSizeBit) && c != StyleCodes::kPageBreak && i + 1 < units.size())
            out += ":" + std::to_string(static_cast<int>(units[++i]));
        out += '>';
    }
    return out;
}

/// What the user sees of a line's styles: "{c}" where the style changes.
std::string Styles(TKVEdit& edit)
{
    FormatStrObj text;
    edit.GetLineText(0, text);
    std::string out;
    // Both start as the plain style, so text without a leading code gets no marker.
    std::string shown = "0";
    std::string current = "0";
    const std::u16string_view units = text.View();
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == StyleCodes::kCodeUnit && i + 1 < units.size()) {
            const char16_t c = units[++i];
            // A code only changes the pending style. The marker is written when the next character
            // appears, so doubled codes and codes at the end of the line leave no trace: "
            // a\f1bc\f0d" gives " a{1}bc{0}d".
            current = std::string(1, static_cast<char>(c));
            if ((c & StyleCodes::kSizeBit) && i + 1 < units.size())
                current += std::to_string(static_cast<int>(units[++i]));
            continue;
        }
        if (current != shown)
            out += "{" + current + "}";
        shown = current;
        out += static_cast<char>(units[i]);
    }
    return out;
}

// Overload for toolkit strings, as UTF-8, so that they compare with plain literals.
std::string Narrow(const wxString& s)
{
    return std::string(s.utf8_str());
}

/// Another program: runs argv and collects its standard output, keeping the
/// event loop going so this process can answer the clipboard requests.
class Child : public wxProcess {
public:
    // Redirect() has to come before wxExecute, or there is no input stream to read the output
    // from.
    Child() { Redirect(); }
    // Replaces the base version, which deletes the object when no handler takes the event. The
    // tests keep a Child on the stack, so it must only note the end here.
    void OnTerminate(int, int status) override
    {
        m_status = status;
        m_done = true;
    }
    // Appends the output to out and returns true only if the program started, ended within ten
    // seconds and gave exit status 0.
    bool Run(const std::vector<wxString>& args, std::string& out)
    {
        std::vector<const wchar_t*> argv;
        for (const wxString& a : args)
            argv.push_back(a.wc_str());
        // wxExecute finds the end of the arguments by this null. The other entries point at the
        // strings in args, which outlive the call.
        argv.push_back(nullptr);
        // Asynchronous, because the program may ask this very process for clipboard data and would
        // wait forever if we blocked here.
        if (wxExecute(argv.data(), wxEXEC_ASYNC, this) <= 0)
            return false;
        wxStopWatch watch;
        while (watch.Time() < 10000) {
            // Read on every round: a program with much output, such as a PNG, stops when the pipe
            // is full and would never end.
            Drain(out);
            if (m_done)
                break;
            // Delivers the clipboard requests as well as the notice that calls OnTerminate;
            // without it m_done stays false.
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        // Picks up what was written between the last read and the end of the program.
        Drain(out);
        return m_done && m_status == 0;
    }

private:
    void Drain(std::string& out)
    {
        wxInputStream* in = GetInputStream();
        char buffer[4096];
        // CanRead() is asked first so that the read does not block the event loop while the
        // program is still working.
        while (in && in->CanRead()) {
            in->Read(buffer, sizeof buffer);
            const size_t n = in->LastRead();
            if (n == 0)
                break;
            out.append(buffer, n);
        }
    }
    bool m_done = false;
    // Not 0, so that success has to be reported by OnTerminate.
    int m_status = -1;
};

// Looks in the two usual places only; the test that needs xclip is skipped if it is in neither.
bool HaveXclip()
{
    return wxFileExists("/usr/bin/xclip") || wxFileExists("/usr/local/bin/xclip");
}

// Reads the clipboard as another program does, in the format named by target, or as xclip's
// default text when target is null. A failure gives a marker text, which a comparison then shows,
// instead of an empty string that could pass for an empty clipboard.
std::string XclipOut(const char* target)
{
    std::string out;
    Child child;
    std::vector<wxString> args{"xclip", "-o", "-selection", "clipboard"};
    if (target) {
        args.push_back("-t");
        args.push_back(target);
    }
    if (!child.Run(args, out))
        return "<xclip failed>";
    return out;
}

// Two editors side by side in one shown frame: m_edit is the usual source, m_other receives pastes
// and drags. The frame is a real window because the clipboard, the hit testing and the pointer
// test need one.
class EditorClipboard : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, before an editor is made or a test asks for one of our formats.
        KVClipboardFormats::Register();
        m_frame = new wxFrame(nullptr, wxID_ANY, "clipboard", wxDefaultPosition, wxSize(700, 400));
        m_edit = new TKVEdit(m_frame, 1000, wxPoint(0, 0), wxSize(320, 300), 0, "KV_Edit_Search", ZahlFormatObj(), 4);
        m_other = new TKVEdit(m_frame, 1001, wxPoint(340, 0), wxSize(320, 300), 0, "KV_Edit", ZahlFormatObj(), 2);
        m_frame->Show();
        Yield();
    }
    void TearDown() override
    {
        // The frame owns both editors and takes them with it. Destroy() only marks a frame for
        // deletion, so the event loop gets a turn to finish the job before the next test.
        m_frame->Destroy();
        Yield();
    }
    // Sets the starting state of a test. The undo store is emptied after the insert, so that the
    // action under test is the first item in it and a single undo must leave CanUndo() false. The
    // selection is set last because inserting moves the caret. Positions are {column, line}, with
    // lines from 1.
    static void Load(TKVEdit* edit, const std::u16string& text, TextPos anchor, TextPos caret)
    {
        edit->Clear();
        edit->InsertText(RVPStr(text.c_str()), false, false, false);
        edit->ClearUndo();
        edit->Model().Selection().Assign(anchor, caret, false);
    }
    static void PutPlainText(const wxString& text)
    {
        // Closes the clipboard again when the scope ends; it must not be open already.
        wxClipboardLocker lock;
        // The clipboard takes ownership of the data object, so nobody deletes it here.
        wxTheClipboard->SetData(new wxTextDataObject(text));
        // CanPaste() answers from a cache, which has to be dropped after a change made directly on
        // the clipboard.
        KVClipboardWatch::Get().Touch();
    }
    /// A client point over the flat position flat (found by hit testing).
    static wxPoint PointAt(TKVEdit* edit, int flat)
    {
        // LineOfPosition counts from 0, LineTop from 1.
        const int line = edit->LineOfPosition(flat) + 1;
        // Half a line unit below the top of the line, in client coordinates, so the scroll offset
        // is taken off.
        const int y = edit->LineTop(line) - edit->GetTopLineY() + edit->GetHalfLineUnit();
        // Takes the leftmost x that hits the position. If none does, the test fails but goes on
        // with the corner of the window.
        for (int x = 10; x < edit->GetClientSize().GetWidth(); ++x)
            if (edit->PositionAtPoint(x, y) == flat)
                return wxPoint(x, y);
        ADD_FAILURE() << "no point for position " << flat;
        return wxPoint(0, 0);
    }
    // The cast holds because the editor's drop target is a KVTextDropTarget; calling it directly
    // spares the tests a real drag.
    static KVTextDropTarget* Target(TKVEdit* edit) { return static_cast<KVTextDropTarget*>(edit->GetDropTarget()); }

    wxFrame* m_frame = nullptr;
    TKVEdit* m_edit = nullptr;
    TKVEdit* m_other = nullptr;
};

// ---- Copy, cut, paste -------------------------------------------------------

TEST_F(EditorClipboard, CopyOffersOurTextPlainTextAndPicturesAndPastesBackWithStyles)
{
    // Columns count the visible characters, not the codes: column 2 lies between a and b. The
    // selection runs over b, c, the line break and x.
    Load(m_edit, u" a\f1b\f0c\r\nx+1", {2, 1}, {1, 2});
    ASSERT_TRUE(m_edit->CopySelection(false));
    {
        // The lock has its own scope, as the clipboard must be closed before the editor opens it
        // for CanPaste() and PasteText().
        wxClipboardLocker lock;
        EXPECT_TRUE(wxTheClipboard->IsSupported(KVClipboardFormats::TextData()));
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT));
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
        EXPECT_TRUE(wxTheClipboard->IsSupported(KVMetafileDataObject::Format()));
        wxTextDataObject plain;
        ASSERT_TRUE(wxTheClipboard->GetData(plain));
        EXPECT_EQ(Narrow(plain.GetText()), "bc\nx");
    }
    EXPECT_EQ(Text(*m_edit), u" abc\r\nx+1") << "a copy changes nothing";
    EXPECT_TRUE(m_edit->CanPaste());

    // The blank makes the receiving line a comment line, which can hold styles.
    Load(m_other, u" ", {1, 1}, {1, 1});
    ASSERT_TRUE(m_other->PasteText());
    // The bold code stands before the first selected character, yet it has to travel with the text
    // or b would arrive plain.
    EXPECT_EQ(Raw(*m_other, 0), " <1>b<0>c");
    EXPECT_EQ(Raw(*m_other, 1), "x");
    EXPECT_TRUE(m_other->IsModified());
    ASSERT_TRUE(m_other->UndoStep(false));
    EXPECT_EQ(Text(*m_other), u" ");
    EXPECT_FALSE(m_other->Model().CanUndo()) << "the paste is one undo step";
}

TEST_F(EditorClipboard, CopyWithBracketsWrapsThePlainTextOnly)
{
    Load(m_edit, u"y = x+1", {4, 1}, {7, 1});
    ASSERT_TRUE(m_edit->CopySelection(true));
    wxClipboardLocker lock;
    wxTextDataObject plain;
    ASSERT_TRUE(wxTheClipboard->GetData(plain));
    EXPECT_EQ(Narrow(plain.GetText()), "(x+1)");
}

TEST_F(EditorClipboard, EmptySelectionCopiesOnlyThePicture)
{
    Load(m_edit, u"x+1", {1, 1}, {1, 1});
    ASSERT_TRUE(m_edit->CopySelection(false));
    wxClipboardLocker lock;
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    // An earlier copy may have left text on the clipboard, so this also shows that the new copy
    // replaces everything.
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT));
    EXPECT_FALSE(wxTheClipboard->IsSupported(KVClipboardFormats::TextData()));
}

TEST_F(EditorClipboard, CutRemovesTheSelectionAsOneUndoStep)
{
    // From behind a to behind e on the second line. The break lies inside the selection, so the
    // cut joins the rest of both lines to "af".
    Load(m_edit, u"abc\r\ndef", {1, 1}, {2, 2});
    ASSERT_TRUE(m_edit->CutSelection());
    EXPECT_EQ(Text(*m_edit), u"af");
    EXPECT_TRUE(m_edit->IsModified());
    {
        wxClipboardLocker lock;
        wxTextDataObject plain;
        ASSERT_TRUE(wxTheClipboard->GetData(plain));
        EXPECT_EQ(Narrow(plain.GetText()), "bc\nde");
    }
    ASSERT_TRUE(m_edit->UndoStep(false));
    EXPECT_EQ(Text(*m_edit), u"abc\r\ndef");
}

TEST_F(EditorClipboard, PlainTextPasteSplitsTheLineAndIsOneUndoStep)
{
    PutPlainText("x\ny\tz\x01");
    // With the caret between a and b, the first pasted line joins the a and the last one the b.
    Load(m_edit, u"ab", {1, 1}, {1, 1});
    EXPECT_TRUE(m_edit->CanPaste());
    ASSERT_TRUE(m_edit->PasteText());
    EXPECT_EQ(Text(*m_edit), u"ax\r\ny zb") << "line ends normalised, TAB a blank, control characters gone";
    ASSERT_TRUE(m_edit->UndoStep(false));
    EXPECT_EQ(Text(*m_edit), u"ab");
}

TEST_F(EditorClipboard, OurFormatFromElsewhereIsCheckedBeforeItIsInserted)
{
    // Bytes under our format's name that no editor wrote: a stray control
    // unit, a code with an unknown style char, a page-break code inside a
    // line and a code cut short by the end.
    const char16_t units[] = {u' ', u'a', 0x0007, u'\f', u'Z', u'b', u'\f', u'P', u'c', u'\f', u'1', u'd', u'\f'};
    // The units are written low byte first, the order in which our format is read back below.
    std::string bytes;
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    {
        wxClipboardLocker lock;
        auto* data = new wxCustomDataObject(KVClipboardFormats::TextData());
        data->SetData(bytes.size(), bytes.data());
        // From here the clipboard owns data.
        wxTheClipboard->SetData(data);
    }
    Load(m_edit, u"", {0, 1}, {0, 1});
    ASSERT_TRUE(m_edit->PasteText());
    // Each fault is handled in its own way: the unit 0x0007 goes, the unknown code loses only its
    // form feed and leaves the Z, the page break goes with its P, and the cut-off code at the end
    // goes. The valid code 1 stays.
    EXPECT_EQ(Raw(*m_edit, 0), " aZbc<1>d");
}

TEST_F(EditorClipboard, AnotherProgramReadsPlainTextAndAPngAndGivesTextBack)
{
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    Load(m_edit, u"[a] = 2\r\ny = x\\2", {0, 1}, {7, 2});
    ASSERT_TRUE(m_edit->CopySelection(false));
    // The text is asked for while Child::Run yields, so this process serves the request from
    // inside the call.
    EXPECT_EQ(XclipOut(nullptr), "[a] = 2\ny = x\\2");
    const std::string targets = XclipOut("TARGETS");
    EXPECT_NE(targets.find("Kalvora Text Data 1.0"), std::string::npos) << targets;
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;

    // The string holds raw bytes, zeros included, so its size is passed on and not measured.
    const std::string png = XclipOut("image/png");
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    ASSERT_TRUE(image.HasAlpha());
    // The bottom right corner lies outside the text.
    EXPECT_EQ(image.GetAlpha(image.GetWidth() - 1, image.GetHeight() - 1), 0) << "transparent background";
    int opaqueDark = 0;
    // Transparent pixels have a colour too, which may well be black, so only nearly opaque ones
    // count as text.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            opaqueDark += image.GetAlpha(x, y) > 200 && IsDark(image, x, y);
    EXPECT_GT(opaqueDark, 20) << "black text";

    // The other way: xclip owns the clipboard, the watch sees the new owner
    // and the text comes in.
    TempDir dir;
    dir.Write("in.txt", "q^2\r\nr");
    // Read before xclip starts, or the change could be missed and the loop below would wait for
    // another one.
    const unsigned generation = KVClipboardWatch::Get().Generation();
    std::string ignored;
    Child xclipIn;
    // xclip goes on in the background to serve the text after the started process has ended, so
    // Run returns while the clipboard is still owned by xclip.
    ASSERT_TRUE(xclipIn.Run({"xclip", "-selection", "clipboard", "-i", dir.File("in.txt")}, ignored));
    wxStopWatch watch;
    // The new owner is announced by an event, so the loop must yield for the watch to hear of it;
    // it gives up after five seconds.
    while (KVClipboardWatch::Get().Generation() == generation && watch.Time() < 5000) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_NE(KVClipboardWatch::Get().Generation(), generation) << "the change of owner was seen";
    EXPECT_TRUE(m_edit->CanPaste());
    Load(m_other, u"", {0, 1}, {0, 1});
    ASSERT_TRUE(m_other->PasteText());
    EXPECT_EQ(Text(*m_other), u"q^2\r\nr");
    // Taking the clipboard back ends xclip.
    PutPlainText("done");
}

TEST_F(EditorClipboard, CanPasteIsAnsweredFromTheCacheUntilTheClipboardChanges)
{
    PutPlainText("abc");
    // This call fills the cache that the next check relies on.
    EXPECT_TRUE(m_edit->CanPaste());
    {
        // Emptied behind the watch's back: the cached answer stands.
        wxClipboardLocker lock;
        wxTheClipboard->Clear();
    }
    EXPECT_TRUE(m_edit->CanPaste());
    KVClipboardWatch::Get().Touch();
    EXPECT_FALSE(m_edit->CanPaste());
}

// ---- The picture ------------------------------------------------------------

TEST_F(EditorClipboard, PictureShowsWholeLinesInFixedColoursWithoutTheSelection)
{
    m_edit->SetLabelColour(0x00FF0000); // stored BGR: blue
    Load(m_edit, u"[a] = 2\r\nx+1", {0, 1}, {3, 2});
    m_edit->SetDisplayFlag(false, TKVEdit::kFractionView, false);
    m_edit->SetDisplayFlag(true, TKVEdit::kFractionView, false);
    // Drawn while the text is selected, to compare with the picture below.
    const wxImage screen = m_edit->RenderToBitmap().ConvertToImage();
    // First and last line, counted from 1 and both included.
    const TKVEdit::SelectionPicture picture = m_edit->RenderLinesPicture(1, 2);
    ASSERT_TRUE(picture.metafile);
    ASSERT_TRUE(picture.bitmap.IsOk());
    const wxImage image = picture.bitmap.ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    int highlighted = 0, blackText = 0, blueLabel = 0, opaque = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Pixels at the edges of letters are partly transparent and would blur the colour
            // counts.
            if (image.GetAlpha(x, y) < 200)
                continue;
            ++opaque;
            highlighted += IsColour(image, x, y, highlight, 30);
            blackText += IsColour(image, x, y, *wxBLACK, 60);
            blueLabel += IsColour(image, x, y, wxColour(0, 0, 255), 90);
        }
    EXPECT_LT(opaque, image.GetWidth() * image.GetHeight() / 3) << "the background stays transparent";
    EXPECT_EQ(highlighted, 0);
    EXPECT_GT(blackText, 10);
    EXPECT_GT(blueLabel, 3);
    // The screen shows the selection; the picture is the text alone.
    int screenHighlighted = 0;
    // One row through the first line is enough to meet the highlight behind the text.
    for (int x = 10; x < 60; ++x)
        screenHighlighted += IsColour(screen, x, m_edit->GetHalfLineUnit(), highlight, 30);
    EXPECT_GT(screenHighlighted, 0);

    // The metafile draws the same text.
    wxBitmap played(image.GetWidth(), image.GetHeight(), 24);
    {
        // The bitmap has no alpha and starts white, so a dark pixel can only come from the
        // metafile. The scope ends before the bitmap is converted, because it must no longer be
        // selected into the DC by then.
        wxMemoryDC dc(played);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        KVMetafilePlayer::Play(*picture.metafile, dc, wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    }
    EXPECT_FALSE(DarkBox(played.ConvertToImage(), wxRect(0, 0, image.GetWidth(), image.GetHeight())).IsEmpty());
}

TEST_F(EditorClipboard, PictureIsTakenAtZoomOneAndLeavesTheScreenAsItWas)
{
    Load(m_edit, u"x+1", {0, 1}, {3, 1});
    // Taken before the zoom changes, as the size to expect afterwards.
    const wxSize atOne = m_edit->RenderLinesPicture(1, 1).bitmap.GetSize();
    m_edit->SetZoom(2.0f);
    // The unit and the line width are read at zoom 2. Were the layout left at zoom one by the
    // picture, these two would differ afterwards even if GetZoom() were right.
    const int unit = m_edit->GetHalfLineUnit();
    const int width = m_edit->Model().ReadLine(1).Width;
    EXPECT_EQ(m_edit->RenderLinesPicture(1, 1).bitmap.GetSize(), atOne);
    EXPECT_EQ(m_edit->GetHalfLineUnit(), unit);
    EXPECT_EQ(m_edit->Model().ReadLine(1).Width, width);
    EXPECT_FLOAT_EQ(m_edit->GetZoom(), 2.0f);
}

// ---- Drag and drop ----------------------------------------------------------

TEST_F(EditorClipboard, DragMoveInsideTheEditorIsUndoneInOneStep)
{
    Load(m_edit, u"abcdef", {1, 1}, {3, 1});
    // Stands in for the toolkit's drag loop: DragSelection() calls it with the data and takes its
    // return value as the result of the drag.
    m_edit->SetDragRunner([&](wxDataObject&, TKVEdit& source) {
        // What the toolkit does when the text is dropped after the "e".
        const wxPoint p = PointAt(&source, 5);
        const bool done = Target(&source)->DropText(p.x, p.y, FormatStrObj(u"bc"));
        return done ? wxDragMove : wxDragNone;
    });
    EXPECT_EQ(m_edit->DragSelection(), wxDragMove);
    EXPECT_EQ(Text(*m_edit), u"adebcf");
    int from = 0, to = 0;
    m_edit->GetSelection(from, to);
    // The drop point 5 was measured in the old text. Taking out the two characters before it moves
    // it to 3, so the moved text is selected from 3 to 5.
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 5);
    ASSERT_TRUE(m_edit->UndoStep(false));
    EXPECT_EQ(Text(*m_edit), u"abcdef");
    // Nothing is left after one undo, so removing and inserting were a single step.
    EXPECT_FALSE(m_edit->Model().CanUndo());
}

// The whole way through the toolkit: the pointer is driven by xdotool, and a
// motion with the button held starts the drag as the mouse handling does.
TEST_F(EditorClipboard, RealDragWithThePointerMovesTextInOneUndoStep)
{
    if (!wxFileExists("/usr/bin/xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    Load(m_edit, u"abcdef", {1, 1}, {3, 1});
    // Position 2 lies inside the selection, where a drag begins. xdotool wants screen coordinates.
    const wxPoint press = m_edit->ClientToScreen(PointAt(m_edit, 2));
    const wxPoint drop = m_edit->ClientToScreen(PointAt(m_edit, 5));
    bool started = false;
    wxDragResult result = wxDragError;
    // These handlers run before the editor's own and do not skip the event, so the press cannot
    // change the selection that is to be dragged.
    m_edit->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
    m_edit->Bind(wxEVT_LEFT_UP, [](wxMouseEvent&) {});
    m_edit->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        if (!started && event.LeftIsDown()) {
            // Set before the call, because DragSelection() runs its own event loop and further
            // motions must not start a second drag.
            started = true;
            result = m_edit->DragSelection();
        }
    });
    auto n = [](int v) { return wxString::Format("%d", v); };
    // The first short move, with the button down, gives the motion that starts the drag. The
    // pauses let each step be handled, and the target is approached in two moves so that a motion
    // arrives over the drop point before the release.
    const std::vector<wxString> args{"xdotool",  "mousemove", n(press.x), n(press.y),  "mousedown",
                                     "1",        "sleep",     "0.2",      "mousemove", n(press.x + 8),
                                     n(press.y), "sleep",     "0.2",      "mousemove", n(drop.x - 6),
                                     n(drop.y),  "sleep",     "0.2",      "mousemove", n(drop.x),
                                     n(drop.y),  "sleep",     "0.3",      "mouseup",   "1"};
    std::string ignored;
    Child xdotool;
    // The events are delivered by the yielding inside Run, so the whole drag usually happens
    // during this call. Its result is not needed: whether the pointer arrived is told by started.
    xdotool.Run(args, ignored);
    // Time for events that come in after xdotool has ended.
    wxStopWatch watch;
    while (watch.Time() < 1000)
        Yield();
    if (!started)
        GTEST_SKIP() << "the pointer never reached the editor";
    EXPECT_EQ(result, wxDragMove);
    EXPECT_EQ(Text(*m_edit), u"adebcf");
    ASSERT_TRUE(m_edit->UndoStep(false));
    EXPECT_EQ(Text(*m_edit), u"abcdef");
    EXPECT_FALSE(m_edit->Model().CanUndo());
}

TEST_F(EditorClipboard, OwnDragIsRefusedInsideItsRangeAndTakenAtItsEnd)
{
    struct Case {
        int dropAt;
        wxDragResult result;
        const char16_t* after;
    };
    // The start of the range counts as inside and the end does not. At 3 the text is taken out and
    // the drop point moves back to 1, so it lands where it was.
    const Case cases[] = {
        {1, wxDragNone, u"abcdef"}, // at the start
        {2, wxDragNone, u"abcdef"}, // inside
        {3, wxDragMove, u"abcdef"}, // at the end: taken, the text stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropAt);
        Load(m_edit, u"abcdef", {1, 1}, {3, 1});
        m_edit->SetDragRunner([&](wxDataObject&, TKVEdit& source) {
            const wxPoint p = PointAt(&source, c.dropAt);
            return Target(&source)->DropText(p.x, p.y, FormatStrObj(u"bc")) ? wxDragMove : wxDragNone;
        });
        EXPECT_EQ(m_edit->DragSelection(), c.result);
        EXPECT_EQ(Text(*m_edit), c.after);
    }
    // Text from elsewhere may land inside the selection.
    Load(m_edit, u"abcdef", {1, 1}, {3, 1});
    const wxPoint p = PointAt(m_edit, 2);
    // No drag of this editor is running, so its selection does not forbid the drop. The text goes
    // in between b and c and the selected text is not replaced.
    EXPECT_TRUE(Target(m_edit)->DropText(p.x, p.y, FormatStrObj(u"XY")));
    EXPECT_EQ(Text(*m_edit), u"abXYcdef");
}

TEST_F(EditorClipboard, DragToAnotherEditorMovesTheTextWithItsStyles)
{
    Load(m_edit, u" a\f1bc\f0d", {2, 1}, {4, 1});
    Load(m_other, u" ", {1, 1}, {1, 1});
    m_edit->SetDragRunner([&](wxDataObject& data, TKVEdit&) {
        // The data as it travels, read back as the other editor receives it.
        KVEditTextData received;
        const wxDataFormat own = KVClipboardFormats::TextData();
        // The text passes through plain bytes, as between two programs, so a style that is not
        // written into them would be missing on the other side.
        std::string bytes(data.GetDataSize(own), '\0');
        data.GetDataHere(own, bytes.data());
        received.SetData(own, bytes.size(), bytes.data());
        const wxPoint p = PointAt(m_other, 1);
        return Target(m_other)->DropText(p.x, p.y, received.ReceivedText()) ? wxDragMove : wxDragNone;
    });
    // The answer wxDragMove is what makes the source editor remove its text.
    EXPECT_EQ(m_edit->DragSelection(), wxDragMove);
    EXPECT_EQ(Raw(*m_other, 0), " <1>bc");
    EXPECT_EQ(Text(*m_edit), u" ad");
    ASSERT_TRUE(m_edit->UndoStep(false));
    EXPECT_EQ(Text(*m_edit), u" abcd");
    EXPECT_EQ(Styles(*m_edit), " a{1}bc{0}d") << "the undo brings the bold back";
}

// ---- Font commands ----------------------------------------------------------

TEST_F(EditorClipboard, FontCommandsStyleTheSelectionOfACommentLine)
{
    // The leading blank makes this a comment line; b is selected.
    Load(m_edit, u" abc", {2, 1}, {3, 1});
    m_edit->SetFocus();
    Yield();
    wxUpdateUIEvent update(XRCID("CMD_FONTBOLD"));
    // Sent straight to the editor, as the menu would do to learn whether the command is available.
    m_edit->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());

    // Pictures without the selection's highlight.
    auto picture = [&] {
        m_edit->Model().Selection().Assign({0, 1}, {0, 1}, false);
        const wxImage image = m_edit->RenderToBitmap().ConvertToImage();
        // Selects b again, since the commands that follow work on the selection.
        m_edit->Model().Selection().Assign({2, 1}, {3, 1}, false);
        return image;
    };
    const wxImage plain = picture();
    wxCommandEvent bold(wxEVT_MENU, XRCID("CMD_FONTBOLD"));
    m_edit->GetEventHandler()->ProcessEvent(bold);
    EXPECT_EQ(Raw(*m_edit, 0), " a<1>b<0>c");
    EXPECT_TRUE(m_edit->IsModified());
    const wxImage styled = picture();
    // Counts dark pixels in a fixed area over the first line, the same for both pictures, so that
    // the numbers can be compared.
    auto inked = [&](const wxImage& image) {
        int n = 0;
        for (int y = 0; y < 2 * m_edit->GetHalfLineUnit(); ++y)
            for (int x = 0; x < 200; ++x)
                n += IsDark(image, x, y);
        return n;
    };
    EXPECT_GT(inked(styled), inked(plain)) << "the bold b takes more ink";

    // Font height: 20 points chosen; the line grows.
    const int before = m_edit->LineUnits(1);
    RecordingMessages messages;
    // Queued beforehand, because the choice is asked for while the event is being processed.
    messages.m_ChoiceAnswers.push_back(8); // "20"
    wxCommandEvent height(wxEVT_MENU, XRCID("ICM_FONTHEIGHT"));
    m_edit->GetEventHandler()->ProcessEvent(height);
    ASSERT_EQ(messages.m_Choices.size(), 1u);
    EXPECT_EQ(messages.m_Choices[0].m_Message, "Font height for selected text :");
    // The list opens on the present height of the selected text.
    EXPECT_EQ(messages.m_Choices[0].m_Choices[static_cast<size_t>(messages.m_Choices[0].m_Initial)], "10");
    // Bold and height share one code: the 1 before b has become a q with the size 20, and no
    // second code is added.
    EXPECT_EQ(Raw(*m_edit, 0), " a<q:20>b<0>c");
    EXPECT_GT(m_edit->LineUnits(1), before);

    // Formula lines take no styles: the commands are disabled there.
    Load(m_edit, u"x+1", {0, 1}, {1, 1});
    wxUpdateUIEvent onFormula(XRCID("CMD_FONTBOLD"));
    m_edit->GetEventHandler()->ProcessEvent(onFormula);
    EXPECT_FALSE(onFormula.GetEnabled());
}

} // namespace
