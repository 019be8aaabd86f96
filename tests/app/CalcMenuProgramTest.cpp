// SPDX-License-Identifier: GPL-3.0-or-later
// The Calculate, Insert, Extras and Help menus of the running program,
// chosen from the menu bars: graphs made and brought up to date from the
// typed lines, the solvers, the approximation, the side panels, a macro
// recorded and played back, the options, the help, the web entries and the
// About box. Dialogs are answered as the user answers them. Runs under Xvfb.
#include "app/KVDocManager.h"
#include "app/MyFrame.h"
#include "app/services/AppSettings.h"
#include "app/services/KVHelpController.h"
#include "app/services/KVProductInfo.h"
#include "diagramview/TKVGraphControl.h"
#include "dialogs/TKVSolverDlg.h"
#include "editor/TKVEditSearch.h"
#include "view/TKVInteractiveSolverPanel.h"

#include "tests/app/MenuDriver.h"
#include "tests/app/ProgramSession.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <climits>
#include <functional>
#include <vector>

using namespace editortest;
using namespace menutest;

namespace {

using D = DialogDriver;

// Works the program as a user does: types formulas into a document's editor, picks menu entries by
// their path and then checks graphs, text, panels, settings and help pages. The helpers here
// replace the editor's text and compare a plotted graph with a function. Message boxes, file
// questions and launched commands are caught by recorder objects, and dialogs are answered by
// queued steps. Both have to be in place before the menu entry is chosen, because the dialog
// opens, and is answered, while that choice is being carried out.
class CalcMenuProgram : public ProgramMenuTest {
protected:
    void SetUp() override
    {
        ProgramMenuTest::SetUp();
        // An ASSERT that fails in the base class only returns from that function, so the failure
        // must be asked for here before the editor is used.
        if (!HasFatalFailure())
            FocusEditor();
    }
    /// Replaces the editor's text by lines typed one after the other.
    void Retype(std::initializer_list<std::u16string> lines)
    {
        // The old text goes by select-all and the Delete key, so the editor sees the same events
        // as from a user.
        m_Edit->SetSelection(0, m_Edit->GetTextLength(), false);
        Key(m_Edit, WXK_DELETE);
        bool first = true;
        for (const std::u16string& line : lines) {
            // Return is pressed between lines and not after the last one, so the caret ends on the
            // last line and an empty list simply leaves the editor empty.
            if (!first)
                Key(m_Edit, WXK_RETURN);
            Type(m_Edit, line);
            first = false;
        }
        Yield();
    }
    /// Every point of the graph name is fx of its x.
    void ExpectGraph(const char16_t* name, const std::function<double(double)>& fx)
    {
        // The ASSERTs leave only this helper; the calling test goes on to its next step.
        const GraphDataObj* graph = m_View->ActiveDiagram()->FindGraph(name);
        ASSERT_NE(graph, nullptr);
        ASSERT_GT(graph->Points(), 2u);
        // Samples points 0, 7, 14 and so on, and compares the real part of each y value.
        for (uint32_t i = 0; i < graph->Points(); i += 7)
            EXPECT_NEAR(graph->YData()[i].m_re, fx(graph->XData()[i]), 1e-9) << i;
    }
};

TEST_F(CalcMenuProgram, GraphsAreMadeAndBroughtUpToDate)
{
    // Catches message boxes for the whole test; the loop at the end turns each one into a failure
    // that shows its text.
    RecordingMessages messages;
    Retype({u"[f] = x^2", u"[g] = 2*x"});
    // The second argument is the line, counted from 0. Retype leaves the caret on the last line,
    // so it has to be moved to f's formula before that one can be plotted.
    Caret(3, 0);
    Choose("Calculate/New graph");
    ExpectGraph(u"f", [](double x) { return x * x; });
    Caret(3, 1);
    Choose("Calculate/New graph");
    ExpectGraph(u"g", [](double x) { return 2 * x; });

    // The line under the caret changed: only its graph follows.
    Retype({u"[f] = x^3", u"[g] = 3*x"});
    Caret(3, 0);
    Choose("Calculate/Update graph");
    ExpectGraph(u"f", [](double x) { return x * x * x; });
    // The text already says 3*x, so a graph still at 2*x proves that updating one line left the
    // other graph alone.
    ExpectGraph(u"g", [](double x) { return 2 * x; });
    // Update all graphs brings the other one along.
    Choose("Calculate/Update all graphs");
    ExpectGraph(u"g", [](double x) { return 3 * x; });
    // Still two graphs after all the updates: they refill the existing graphs and add none.
    EXPECT_EQ(m_View->ActiveDiagram()->m_DiagData.m_Graphs.GraphCount(), 2);
    for (const auto& shown : messages.m_Shown)
        ADD_FAILURE() << shown.m_Text;
}

TEST_F(CalcMenuProgram, TheSolversRewriteTheLines)
{
    // With a = 1 and b = 2 from the dialog, y is 2 * 2 = 4 and x is 4 + 1 = 5, the value looked
    // for further down.
    Retype({u"[x] = [y]+[a]", u"[y] = 2*[b]"});
    m_Edit->SetSelection(0, m_Edit->GetTextLength(), false);
    Yield();
    RecordingMessages messages; // "save first?" is answered with OK: not saved
    // Answers the first dialog: x is the result wanted, with no parameter and the extra output
    // options off. Returning true marks the step as done.
    const ScriptedDialogs::Step fill = [](wxDialog& dialog) {
        wxDynamicCast(dialog.FindWindow(XRCID("ID_ERGEBNIS")), wxComboBox)->SetValue("x");
        wxDynamicCast(dialog.FindWindow(XRCID("ID_PARAMETER")), wxComboBox)->SetValue("");
        wxDynamicCast(dialog.FindWindow(XRCID("ID_DEFINITIONS")), wxTextCtrl)->SetValue("a = 1\nb = 2");
        wxDynamicCast(dialog.FindWindow(XRCID("ID_GLANH")), wxCheckBox)->SetValue(false);
        wxDynamicCast(dialog.FindWindow(XRCID("ID_COMMENT")), wxCheckBox)->SetValue(false);
        wxDynamicCast(dialog.FindWindow(XRCID("ID_GLDEBUG")), wxCheckBox)->SetValue(false);
        ScriptedDialogs::Press(dialog, wxID_OK);
        return true;
    };
    const ScriptedDialogs::Step ended = [](wxDialog& dialog) {
        auto& solver = dynamic_cast<TKVSolverDlg&>(dialog);
        // The solver works in steps, so its dialog is not ready at once. Returning false leaves
        // the step open to be tried again until no step is running and OK can be pressed.
        if (solver.IsStepRunning() || !dialog.FindWindow(wxID_OK)->IsEnabled())
            return false;
        ScriptedDialogs::Press(dialog, wxID_OK);
        return true;
    };
    {
        // One list of steps for each dialog, in the order they appear. The block ends the script
        // before the interactive solver is opened, which is a panel and not a dialog.
        ScriptedDialogs dialogs({{fill}, {ended}});
        Choose("Calculate/Solve functions...");
        EXPECT_EQ(dialogs.m_Results, (std::vector<int>{wxID_OK, wxID_OK}));
    }
    EXPECT_NE(Text(*m_Edit).find(u"[x] = 5"), std::u16string::npos);

    // The interactive solver is a panel of the document's frame, hidden and
    // shown again by its entry.
    FocusEditor();
    EXPECT_FALSE(Checked("Calculate/Solve interactively..."));
    Choose("Calculate/Solve interactively...");
    auto* panel =
        wxDynamicCast(m_View->GetFrame()->FindWindow(XRCID("pnlInteractiveSolver")), TKVInteractiveSolverPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(Checked("Calculate/Solve interactively..."));
    Choose("Calculate/Solve interactively...");
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(Checked("Calculate/Solve interactively..."));
    Choose("Calculate/Solve interactively...");
    EXPECT_TRUE(panel->IsShown());
    // The same pointer as before: the entry hides and shows one panel and does not build a new one
    // each time.
    EXPECT_EQ(wxDynamicCast(m_View->GetFrame()->FindWindow(XRCID("pnlInteractiveSolver")), TKVInteractiveSolverPanel),
              panel);
}

TEST_F(CalcMenuProgram, TheApproximationAppendsTheFittedLine)
{
    Retype({u"[a] = 1"});
    RecordingMessages messages;
    DialogDriver user;
    // A line through three typed points; a point typed but not added counts.
    user.Then([](wxDialog& d) {
        D::Type(d, "ID_ERGEBNIS", "l");
        D::Choose(d, "ID_SW12");
        D::Check(d, "ID_CURGRAPH", false);
        D::Press(d, "IDIGNORE");
        // The points 0,1 and 1,2 are added with the Yes button, and 2,3 is left in the input field
        // when OK is pressed. All three lie on y = x + 1, hence the fitted line "+1*x+1".
        for (const char* point : {"0,1", "1,2"}) {
            D::Type(d, "ID_NEWLINE", point);
            D::Press(d, wxID_YES);
        }
        D::Type(d, "ID_NEWLINE", "2,3");
        D::Press(d, wxID_OK);
    });
    Choose("Calculate/Approximation function...");
    ASSERT_EQ(user.m_Titles.size(), 1u);
    EXPECT_EQ(Text(*m_Edit), u"[a] = 1\r\n[l] = +1*x+1\r\n");
    int from = 0, to = 0;
    m_Edit->GetSelection(from, to);
    // The appended text stays selected, including the line break that separates it from the old
    // last line.
    EXPECT_EQ(Text(*m_Edit).substr(from, to - from), u"\r\n[l] = +1*x+1\r\n");
    EXPECT_TRUE(m_View->GetDocument()->IsModified());

    // Opened again it shows what was typed; Cancel appends nothing.
    user.Then([](wxDialog& d) {
        // This runs inside the dialog's step, because the fields can only be read while the dialog
        // is open.
        EXPECT_EQ(D::Text(d, "ID_ERGEBNIS"), "l");
        EXPECT_TRUE(D::Checked(d, "ID_SW12"));
        D::Press(d, wxID_CANCEL);
    });
    Choose("Calculate/Approximation function...");
    EXPECT_EQ(Text(*m_Edit), u"[a] = 1\r\n[l] = +1*x+1\r\n");

    // Two points with one X have no line: the user is told, nothing added.
    user.Then([](wxDialog& d) {
        D::Press(d, "IDIGNORE");
        D::Type(d, "ID_NEWLINE", "1,2");
        D::Press(d, wxID_YES);
        // Both points have x = 1, so the slope would need a division by 1 - 1 = 0.
        D::Type(d, "ID_NEWLINE", "1,3");
        D::Press(d, wxID_OK);
    });
    Choose("Calculate/Approximation function...");
    // One recorder serves all three rounds, so a count of one also shows that the first two passed
    // without a message.
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Function couldn't be generated !");
    EXPECT_EQ(Text(*m_Edit), u"[a] = 1\r\n[l] = +1*x+1\r\n");
}

TEST_F(CalcMenuProgram, SidePanelEntriesShowAndHideTheirPanels)
{
    const struct {
        const char* path;
        const char* panel;
    } cases[] = {
        {"Insert/Function select...", "pnlFunktionen"},
        {"Calculate/Define submodules...", "pnlSubmodules"},
        {"Calculate/Calculate values...", "pnlEinzelwert"},
    };
    wxWindow* frame = m_View->GetFrame();
    // Each entry is taken through shown, hidden and shown again, and its check mark must agree
    // with the panel at each stage.
    for (const auto& c : cases) {
        // The function panel comes with each new document when the option
        // says so: the entry hides it first.
        if (wxWindow* opened = m_View->FindSidePanel(c.panel)) {
            EXPECT_TRUE(opened->IsShown()) << c.path;
            EXPECT_TRUE(Checked(c.path)) << c.path;
            Choose(c.path);
            EXPECT_FALSE(opened->IsShown()) << c.path;
            EXPECT_FALSE(Checked(c.path)) << c.path;
        } else
            EXPECT_FALSE(Checked(c.path)) << c.path;
        Choose(c.path);
        wxWindow* panel = m_View->FindSidePanel(c.panel);
        ASSERT_NE(panel, nullptr) << c.path;
        EXPECT_TRUE(panel->IsShown()) << c.path;
        // It takes its own place in the frame, left of the editor.
        EXPECT_GT(panel->GetSize().GetWidth(), 30) << c.path;
        // Window rectangles are relative to the parent, so the editor must be a direct child of
        // the frame for its left edge to be comparable with the panel's right edge.
        ASSERT_EQ(m_Edit->GetParent(), frame);
        EXPECT_LE(panel->GetRect().GetRight(), m_Edit->GetRect().GetLeft()) << c.path;
        EXPECT_TRUE(Checked(c.path)) << c.path;
        Choose(c.path);
        EXPECT_FALSE(panel->IsShown()) << c.path;
        // A hidden panel can still be found and is the same window, so hiding does not destroy it.
        EXPECT_EQ(m_View->FindSidePanel(c.panel), panel) << c.path;
        EXPECT_FALSE(Checked(c.path)) << c.path;
        // The panel is left open, so the next one has to find its place with this one still in the
        // frame.
        Choose(c.path);
        EXPECT_TRUE(panel->IsShown()) << c.path;
        EXPECT_TRUE(Checked(c.path)) << c.path;
        EXPECT_EQ(frame->FindWindow(XRCID(c.panel)), panel) << c.path;
    }
}

TEST_F(CalcMenuProgram, AMacroIsRecordedSavedAndPlayedBack)
{
    RecordingMessages messages;
    wxFrame& frame = FrameOf(*m_View);
    // The three macro entries exclude one another: End is available only while recording, Record
    // and Play only while not.
    EXPECT_FALSE(menutest::Enabled(frame, "Extras/End macro recording..."));
    Choose("Extras/Record macro");
    EXPECT_FALSE(menutest::Enabled(frame, "Extras/Record macro"));
    EXPECT_FALSE(menutest::Enabled(frame, "Extras/Play macro..."));
    FocusEditor();
    Type(m_Edit, u"[m] = 7");
    Yield();
    const wxString path = m_Program.Dir().File("typed.xml");
    // The file name must be supplied before the entry is chosen, since the question is asked and
    // answered during that call.
    messages.m_FileAnswers = {path};
    Choose("Extras/End macro recording...");
    ASSERT_EQ(messages.m_Files.size(), 1u);
    EXPECT_EQ(messages.m_Files[0].m_Title, "Select macro name");
    // Playback below needs this file, so the test stops here without it.
    ASSERT_TRUE(wxFileName::FileExists(path));
    EXPECT_TRUE(menutest::Enabled(frame, "Extras/Record macro"));

    // The text is gone; the macro types it again.
    Retype({});
    // The editor must be empty first, so that text found later can only have come from the macro.
    ASSERT_EQ(Text(*m_Edit), u"");
    messages.m_FileAnswers = {path};
    Choose("Extras/Play macro...");
    wxStopWatch watch;
    // Playback may still be going on when the menu call returns. Events are handled until the text
    // is complete or five seconds have passed; the check after the loop then reports what is
    // there.
    while (Text(*m_Edit) != u"[m] = 7" && watch.Time() < 5000)
        Yield();
    EXPECT_EQ(Text(*m_Edit), u"[m] = 7");
    for (const auto& shown : messages.m_Shown)
        ADD_FAILURE() << shown.m_Text;
}

TEST_F(CalcMenuProgram, OptionsFirstCloseTheDocumentsThenChangeTheSettings)
{
    // Fetched separately from the document's frame, which is gone once the documents are closed.
    MyFrame& main = *wxGetApp().GetMainFrame();
    const long before = AppSettings::Get().m_options;
    // The settings are the program's own: they are put back however the test ends.
    struct Restore {
        long options;
        // A destructor also runs when an ASSERT leaves the test early, so the options are put back
        // on that path too.
        ~Restore() { AppSettings::Get().m_options = options; }
    } restore{before};
    const bool confirm = (before & kOptConfirmDelete) != 0;
    // Yes is the answer to the question whether the documents may be closed.
    RecordingMessages messages({wxYES});
    DialogDriver dialogs;
    dialogs.Then([confirm](wxDialog& d) {
        EXPECT_EQ(DialogDriver::Checked(d, "ID_WARN_DELETE"), confirm);
        // The box is flipped from whatever it was, so the test does not depend on the option's
        // starting value.
        DialogDriver::Check(d, "ID_WARN_DELETE", !confirm);
        DialogDriver::Press(d, wxID_OK);
    });
    Choose("Extras/Options...");
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text,
              "Options dialog can only be opened when all documents are closed !\nClose Documents now ?");
    // wxWidgets deletes closed windows in idle time, so one idle round is run before the document
    // list is checked.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(wxGetApp().GetDocManager()->GetDocumentsVector().empty());
    ASSERT_EQ(dialogs.m_Titles.size(), 1u);
    EXPECT_EQ(dialogs.m_Titles[0], "Options");
    EXPECT_EQ((AppSettings::Get().m_options & kOptConfirmDelete) != 0, !confirm);

    // Without documents the main frame's own menu opens it straight away;
    // Cancel keeps the settings.
    dialogs.Then([confirm](wxDialog& d) {
        // Ticks the original value again. Cancel must drop it, so the option still has the flipped
        // value afterwards.
        DialogDriver::Check(d, "ID_WARN_DELETE", confirm);
        DialogDriver::Press(d, wxID_CANCEL);
    });
    menutest::Choose(main, "Extras/Options...");
    // Still the one message from before: with no documents open the question is not asked.
    EXPECT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(dialogs.m_Titles.size(), 2u);
    EXPECT_EQ((AppSettings::Get().m_options & kOptConfirmDelete) != 0, !confirm);
}

TEST_F(CalcMenuProgram, HelpShowsTheContentsAndTheAboutBox)
{
    MyApp& app = wxGetApp();
    // The data folder must be set before InitHelp, which looks for the help pages there.
    app.m_dataDir = KV_HELP_SOURCE_DIR;
    app.InitHelp();
    ASSERT_TRUE(KVHelpController::Get().IsInitialized());
    Choose("Help/Contents");
    wxHtmlHelpController* controller = KVHelpController::Get().Controller();
    ASSERT_NE(controller->GetHelpWindow(), nullptr);
    wxWindow* shown = controller->GetHelpWindow();
    // The help window sits inside a frame, so the loop climbs to the topmost window, the one whose
    // visibility counts.
    while (shown->GetParent())
        shown = shown->GetParent();
    EXPECT_TRUE(shown->IsShown());
    EXPECT_TRUE(controller->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("index.htm"))
        << controller->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    // Closes the help window before the About box is opened.
    controller->Quit();
    Yield();

    DialogDriver dialogs;
    dialogs.Then([](wxDialog& d) {
        EXPECT_EQ(d.GetId(), 3016);
        d.EndModal(wxID_OK);
    });
    Choose("Help/About...");
    ASSERT_EQ(dialogs.m_Titles.size(), 1u);
    EXPECT_EQ(dialogs.m_Titles[0], "About");
}

/// The leaf cells of a parsed page that are pictures: neither words nor
/// containers, and larger than any bullet or rule.
void CollectPictures(const wxHtmlCell* cell, std::vector<const wxHtmlCell*>& pictures)
{
    // Walks the siblings and descends into containers, so pictures are collected in page order.
    // The caller pairs them with its list of files by index and depends on that order. An empty
    // container has no first child, and the loop then does not run.
    for (; cell; cell = cell->GetNext()) {
        if (auto* container = dynamic_cast<const wxHtmlContainerCell*>(cell))
            CollectPictures(container->GetFirstChild(), pictures);
        else if (!dynamic_cast<const wxHtmlWordCell*>(cell) && cell->GetWidth() > 60 && cell->GetHeight() > 60)
            pictures.push_back(cell);
    }
}

TEST_F(CalcMenuProgram, HelpPagesShowTheirPictures)
{
    // Each page, English and German, as the help viewer lays it out and
    // draws it: every picture of the page at the size of its file, drawn
    // with the file's pixels (a picture that does not load is a small
    // placeholder).
    const struct {
        const char* page;
        std::vector<const char*> pictures;
    } cases[] = {
        {"firststeps.htm", {"first-session.png", "solved.png"}},
        {"diagram.htm", {"example-functions.png"}},
        {"solving.htm", {"solve-dialog.png"}},
        {"fourier.htm", {"example-fourier.png"}},
    };
    MyApp& app = wxGetApp();
    for (const wxString& folder : {wxString(KV_HELP_SOURCE_DIR), wxString(KV_HELP_SOURCE_DIR "/de")}) {
        // Pointing the data folder elsewhere is not enough; InitHelp has to run again to switch
        // the help to this language.
        app.m_dataDir = folder;
        app.InitHelp();
        ASSERT_TRUE(KVHelpController::Get().IsInitialized());
        wxHtmlHelpController* controller = KVHelpController::Get().Controller();
        for (const auto& c : cases) {
            SCOPED_TRACE(folder + "/" + c.page);
            ASSERT_TRUE(controller->Display(c.page));
            Yield();
            wxHtmlWindow* window = controller->GetHelpWindow()->GetHtmlWindow();
            ASSERT_TRUE(window->GetOpenedPage().EndsWith(c.page)) << window->GetOpenedPage();
            wxHtmlContainerCell* root = window->GetInternalRepresentation();
            ASSERT_NE(root, nullptr);
            std::vector<const wxHtmlCell*> pictures;
            CollectPictures(root, pictures);
            // Must stop the test on a mismatch, because the loop below uses one index for both
            // lists.
            ASSERT_EQ(pictures.size(), c.pictures.size());

            // As large as the whole laid-out page and not just the visible window, so pictures
            // further down are drawn too.
            wxBitmap drawn(root->GetWidth(), root->GetHeight());
            {
                // The inner block destroys the DC, which releases the bitmap before it is
                // converted to an image.
                wxMemoryDC dc(drawn);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                wxHtmlRenderingInfo info;
                wxDefaultHtmlRenderingStyle style;
                info.SetStyle(&style);
                // The vertical range from 0 to INT_MAX keeps cells from being skipped as outside
                // the view.
                root->Draw(dc, 0, 0, 0, INT_MAX, info);
            }
            const wxImage page = drawn.ConvertToImage();
            for (size_t n = 0; n < pictures.size(); ++n) {
                const wxImage file(folder + "/" + c.pictures[n], wxBITMAP_TYPE_PNG);
                ASSERT_TRUE(file.IsOk()) << c.pictures[n];
                EXPECT_EQ(pictures[n]->GetWidth(), file.GetWidth()) << c.pictures[n];
                EXPECT_EQ(pictures[n]->GetHeight(), file.GetHeight()) << c.pictures[n];
                // A cell's own position is relative to its container; the absolute one matches the
                // coordinates of the drawn page.
                const wxPoint at = pictures[n]->GetAbsPos();
                int same = 0;
                for (int i = 0; i < 10; ++i) {
                    for (int j = 0; j < 10; ++j) {
                        // Takes the middle of each field of a 10 by 10 grid: for a width of 200
                        // that gives x = 10, 30 and so on up to 190.
                        const int x = (2 * i + 1) * file.GetWidth() / 20;
                        const int y = (2 * j + 1) * file.GetHeight() / 20;
                        // A point beyond the page cannot be read. It is skipped without being
                        // counted, so a clipped picture loses matches.
                        if (at.x + x >= page.GetWidth() || at.y + y >= page.GetHeight())
                            continue;
                        // Adds 1 only when red, green and blue all agree.
                        same += page.GetRed(at.x + x, at.y + y) == file.GetRed(x, y) &&
                            page.GetGreen(at.x + x, at.y + y) == file.GetGreen(x, y) &&
                            page.GetBlue(at.x + x, at.y + y) == file.GetBlue(x, y);
                    }
                }
                // Out of 100 sampled points up to five may differ.
                EXPECT_GE(same, 95) << c.pictures[n];
            }
        }
        // Closes this language's help window before the controller is set up for the next folder.
        controller->Quit();
        Yield();
    }
}

TEST_F(CalcMenuProgram, HelpOpensAnExampleDocument)
{
    // The examples lie beside the language folders of the data.
    const wxString root = wxString(KV_HELP_SOURCE_DIR) + "/../..";
    wxGetApp().m_dataDir = root + "/en";
    RecordingMessages messages;
    // The answer differs from the name the dialog proposes, so finding fit.rud open shows that the
    // user's choice was followed and not the proposal.
    messages.m_FileAnswers.push_back(root + "/examples/fit.rud");
    Choose("Help/Example documents...");
    ASSERT_EQ(messages.m_Files.size(), 1u);
    const wxFileName proposed(messages.m_Files[0].m_DefaultName);
    EXPECT_EQ(proposed.GetFullName(), "functions.rud");
    EXPECT_TRUE(proposed.FileExists()) << proposed.GetFullPath();
    wxDocument* opened = nullptr;
    for (wxDocument* doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (doc->GetFilename().EndsWith("fit.rud"))
            opened = doc;
    ASSERT_NE(opened, nullptr);
    // An unmodified document closes without asking whether to save it.
    opened->Modify(false);
    wxDocManager::GetDocumentManager()->CloseDocument(opened);
    Yield();
}

TEST_F(CalcMenuProgram, HelpMailsTheFeedbackAndOpensTheHomepage)
{
    const struct {
        const char* path;
        wxString address;
        const char* failure;
    } cases[] = {
        {"Help/Send eMail for feedback", KVProductInfo::FeedbackUrl(KVProductInfo::FeedbackSubject()),
         "Couldn't send eMail."},
        {"Help/Open Kalvora homepage", KVProductInfo::kHomepage, "Could not open Website!"},
    };
    EXPECT_TRUE(cases[0].address.StartsWith("mailto:feedback@kalvora.org?subject=User%20feedback%20Kalvora"))
        << cases[0].address;
    for (const auto& c : cases)
        for (const bool starts : {true, false}) {
            // Fresh recorders for each pass, so the counts start from zero. The flag decides
            // whether the launch appears to succeed, and no real program has to start.
            RecordingLauncher launcher(starts);
            RecordingMessages messages;
            Choose(c.path);
            // The same command is expected in both passes, with the address as one separate
            // argument; only the reaction to the result differs.
            EXPECT_EQ(launcher.m_Launched, (std::vector<std::vector<wxString>>{{"xdg-open", c.address}})) << c.path;
            if (starts) {
                EXPECT_TRUE(messages.m_Shown.empty()) << c.path;
                continue;
            }
            ASSERT_EQ(messages.m_Shown.size(), 1u) << c.path;
            EXPECT_EQ(messages.m_Shown[0].m_Text, c.failure);
        }
}

} // namespace
