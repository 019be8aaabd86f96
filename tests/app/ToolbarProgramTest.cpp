// SPDX-License-Identifier: GPL-3.0-or-later
// The two toolbars of the running program, every tool pressed as a click
// presses it: the main toolbar on a typed document, the diagram toolbar on
// the document's diagram. What the tool did is checked where the user sees
// it. Runs under Xvfb.
#include "app/KVDocManager.h"
#include "app/MyFrame.h"
#include "app/services/KVFontDialog.h"
#include "app/services/KVHelpController.h"
#include "diagram/DiagDataObj.h"
#include "diagram/KVDiagObj.h"
#include "diagramview/TKVGraphControl.h"
#include "editor/TKVEditSearch.h"
#include "view/KVPrintDialogs.h"
#include "view/KVPrintOut.h"
#include "view/TKVInteractiveSolverPanel.h"

#include "tests/app/MenuDriver.h"
#include "tests/app/ProgramSession.h"
#include "tests/support/ClipboardSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/fdrepdlg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/prntbase.h>
#include <wx/spinctrl.h>

#include <functional>

using namespace editortest;
using namespace menutest;

namespace {

using D = DialogDriver;

// Fixture for the toolbar tests. It runs on the program that ProgramMenuTest starts, with its
// editor, view and diagram, and names each tool by its resource name. The helpers fetch the
// toolbar from the application at every call, so no toolbar pointer is kept between presses.
class ToolbarProgram : public ProgramMenuTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base set-up only returns from that function. Without the check
        // after it, this set-up would go on with members that may never have been filled.
        ProgramMenuTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(m_Diagram, nullptr);
        ASSERT_NE(wxGetApp().m_mainToolBar, nullptr);
        ASSERT_NE(wxGetApp().m_diagToolBar, nullptr);
        // Several commands act on the part of the window that has the focus, so every test begins
        // from the same place, the editor.
        FocusEditor();
    }
    static void Main(const char* tool) { Press(*wxGetApp().m_mainToolBar, tool); }
    static void Diag(const char* tool) { Press(*wxGetApp().m_diagToolBar, tool); }
    static bool Toggled(const char* tool) { return Tool(*wxGetApp().m_diagToolBar, tool)->IsToggled(); }
};

TEST_F(ToolbarProgram, MainToolbarEditsStylesAndFilesTheDocument)
{
    RecordingMessages messages;
    Type(m_Edit, u" note");
    Yield();
    // The text is a space and "note", so the selection from 1 to 5 covers the word and leaves the
    // space out. The style checks look at column 2, inside that word.
    m_Edit->SetSelection(1, 5, false);
    Yield();
    Main("CMD_FONTBOLD");
    // The style is a character whose low three bits are the attributes: '1' is 0x31, bold alone.
    // Italic and underline must add the other two bits, giving 7 under the mask. Which bit belongs
    // to which of the two is not checked.
    EXPECT_EQ(m_Edit->Model().StyleAt({2, 1}).Char, u'1');
    Main("CMD_FONTITALIC");
    Main("CMD_FONTUNDERLINE");
    EXPECT_EQ(m_Edit->Model().StyleAt({2, 1}).Char & 7, 7);
    // The answer is queued before the press because the tool asks for the size while the press is
    // still being handled.
    messages.m_ChoiceAnswers = {4}; // "12"
    Main("ICM_FONTHEIGHT");
    EXPECT_EQ(m_Edit->Model().StyleAt({2, 1}).Size, 12);

    m_Edit->SetSelection(0, m_Edit->GetTextLength(), false);
    Yield();
    Main("wxID_COPY");
    EXPECT_EQ(cliptest::ClipboardText(), " note");
    Main("wxID_CUT");
    EXPECT_EQ(Text(*m_Edit), u"");
    Main("wxID_UNDO");
    EXPECT_EQ(Text(*m_Edit), u" note");
    // Redo empties the editor again, so the text found after the paste can only have come from the
    // clipboard and not from the undo.
    Main("wxID_REDO");
    EXPECT_EQ(Text(*m_Edit), u"");
    Main("wxID_PASTE");
    EXPECT_EQ(Text(*m_Edit), u" note");

    Main("wxID_FIND");
    ASSERT_NE(m_Edit->GetFindDialog(), nullptr);
    EXPECT_TRUE(m_Edit->GetFindDialog()->IsShown());
    // The find dialog is still open when the press returns, so the focus is put back into the
    // editor before the next tool is used.
    FocusEditor();
    Main("ICM_LABELENTRY");
    ASSERT_NE(m_View->GetLabelEntryDialog(), nullptr);
    EXPECT_TRUE(m_View->GetLabelEntryDialog()->IsShown());

    // The function font: the user picks 20 points.
    FocusEditor();
    DialogDriver user;
    user.Then([](wxDialog& d) {
        // The cast is to a reference, so a dialog of another type throws here instead of being
        // answered wrongly. EndModal closes with the OK result directly, without a press of the OK
        // button.
        auto& font = dynamic_cast<KVFontDialog&>(d);
        font.SizeControl()->SetValue(20);
        d.EndModal(wxID_OK);
    });
    Main("ICM_EDITFONT");
    EXPECT_EQ(m_View->GetFontRecord().m_size, 20);

    // Save asks for the new document's name; closed, Open brings it back,
    // and New adds a second document.
    const wxString path = m_Program.Dir().File("tools.rud");
    // The document has no file name yet, so Save has to ask for one. The path lies in the
    // session's own directory, and the same file is opened again below.
    messages.m_FileAnswers = {path};
    Main("wxID_SAVE");
    ASSERT_TRUE(wxFileName::FileExists(path));
    EXPECT_FALSE(m_View->GetDocument()->IsModified());
    menutest::Choose(FrameOf(*m_View), "File/Close");
    // The idle pass carries out deletions that closing only scheduled. The list of documents is
    // checked after it.
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(wxGetApp().GetDocManager()->GetDocumentsVector().empty());
    messages.m_FileAnswers = {path};
    Main("wxID_OPEN");
    ASSERT_EQ(wxGetApp().GetDocManager()->GetDocumentsVector().size(), 1u);
    // The view and editor kept by the fixture belonged to the closed document, so from here on the
    // view is taken from the document manager.
    TKVView* opened = ViewOf(wxGetApp().GetDocManager()->GetCurrentDocument());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetDocument()->GetFilename(), path);
    // Only the first five characters are compared, the length of " note", so anything the loaded
    // text has after them does not matter.
    EXPECT_EQ(Text(*opened->GetMainEditor()).substr(0, 5), u" note");
    Main("wxID_NEW");
    EXPECT_EQ(wxGetApp().GetDocManager()->GetDocumentsVector().size(), 2u);

    // The macro tool asks for the macro to play.
    const size_t asked = messages.m_Files.size();
    Main("ICM_PLAYMACRO");
    // Save and Open have asked for files before this, so the check is for one question more than
    // the count taken just before the press.
    ASSERT_EQ(messages.m_Files.size(), asked + 1);
    EXPECT_EQ(messages.m_Files.back().m_Title, "Select macro name");
}

/// Page setup and print answered without their dialogs; printing is
/// recorded, not done.
class RecordingPrintDialogs : public KVPrintDialogs {
public:
    // The object makes itself the program's print dialogs for its own lifetime. The destructor
    // sets none instead of restoring an earlier one, so only one may exist at a time, as a local
    // of the test.
    RecordingPrintDialogs() { Install(this); }
    ~RecordingPrintDialogs() override { Install(nullptr); }
    bool PageSetup(wxPageSetupDialogData& data, wxWindow*) override
    {
        // The margin is 33 from the left and 22 from the top. The two values differ so that a swap
        // of them would show in the editor's page setup.
        data.SetMarginTopLeft(wxPoint(33, 22));
        return true;
    }
    bool Print(wxPrintDialogData&, wxPrintout& printout, wxWindow*) override
    {
        // The cast is unchecked: every printout that arrives here must be a KVPrintOut. Its window
        // is recorded to tell whether the editor or the diagram was to be printed, and false is
        // returned because nothing was.
        m_Printed.push_back(static_cast<KVPrintOut&>(printout).GetWindow());
        return false;
    }
    std::vector<wxWindow*> m_Printed;
};

TEST_F(ToolbarProgram, MainToolbarPrintsAndOpensTheHelp)
{
    RecordingPrintDialogs dialogs;
    Main("wxID_PRINT_SETUP");
    EXPECT_EQ(m_Edit->GetPageSetup().topLeftMargin, wxPoint(33, 22));
    // With the focus in the diagram, the diagram is printed.
    FocusDiagram();
    Main("wxID_PRINT");
    ASSERT_EQ(dialogs.m_Printed.size(), 1u);
    EXPECT_EQ(dialogs.m_Printed[0], m_Diagram);
    Main("wxID_PREVIEW");
    wxPreviewFrame* preview = nullptr;
    // The tool hands back no pointer to the preview, so its frame is searched for among all
    // top-level windows. Should there be several, the last one found is used.
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* frame = wxDynamicCast(top, wxPreviewFrame))
            preview = frame;
    ASSERT_NE(preview, nullptr);
    // The forced close cannot be refused, and the events processed after it let the frame go
    // before the help is tested.
    preview->Close(true);
    Yield();

    // The data directory is set to the help sources before the help is initialised, so the
    // contents tool finds its pages without an installed program.
    wxGetApp().m_dataDir = KV_HELP_SOURCE_DIR;
    wxGetApp().InitHelp();
    Main("wxID_HELP_CONTENTS");
    wxHtmlHelpController* controller = KVHelpController::Get().Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetHelpWindow(), nullptr);
    // Only the end of the page's address is compared, since the part before it depends on where
    // the sources lie.
    EXPECT_TRUE(controller->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("index.htm"));
    controller->Quit();
    Yield();
}

TEST_F(ToolbarProgram, DiagramToolbarCalculatesSolvesAndOpensTheDialogs)
{
    RecordingMessages messages;
    Type(m_Edit, u"[f] = x+1");
    Yield();
    Diag("CMD_NEWGRAPH");
    const GraphDataObj* f = m_Diagram->FindGraph(u"f");
    ASSERT_NE(f, nullptr);
    // Each of the three tools is checked at the first point of the curve against a constant of its
    // own: at x = 0 the values would be 1, 2 and 3. A curve that was not recalculated keeps the
    // previous constant and fails.
    EXPECT_DOUBLE_EQ(f->YData()[0].m_re, f->XData()[0] + 1);
    m_Edit->SetSelection(0, m_Edit->GetTextLength(), false);
    Type(m_Edit, u"[f] = x+2");
    Yield();
    Diag("CMD_UPDATEGRAPH");
    // The graph is looked up again after each calculation, so the check does not depend on the
    // update keeping the object found earlier.
    EXPECT_DOUBLE_EQ(m_Diagram->FindGraph(u"f")->YData()[0].m_re, m_Diagram->FindGraph(u"f")->XData()[0] + 2);
    m_Edit->SetSelection(0, m_Edit->GetTextLength(), false);
    Type(m_Edit, u"[f] = x+3");
    Yield();
    Diag("CMD_UPDATEALLGRAPHS");
    EXPECT_DOUBLE_EQ(m_Diagram->FindGraph(u"f")->YData()[0].m_re, m_Diagram->FindGraph(u"f")->XData()[0] + 3);

    Diag("ICM_INTERACTIVESOLVER");
    wxWindow* panel = m_View->GetFrame()->FindWindow(XRCID("pnlInteractiveSolver"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    FocusEditor();
    {
        // The block ends the life of this script before the DialogDriver below is created, so two
        // helpers never wait for the same dialog.
        ScriptedDialogs solver({{[](wxDialog& d) {
            ScriptedDialogs::Press(d, wxID_CANCEL);
            return true;
        }}});
        Diag("ICM_SOLVER");
        EXPECT_EQ(solver.m_Results, std::vector<int>{wxID_CANCEL});
    }

    // The dialog tools of the diagram, each answered with Cancel.
    FocusDiagram();
    DialogDriver user;
    for (const char* tool : {"ICM_DIAGRAMOPTIONS", "ICM_GRAPHOPTIONS", "ICM_FOURDIALOG"}) {
        // Counting before and after each press shows that every tool opened exactly one dialog,
        // and the third id belongs to the third tool of the list.
        const size_t before = user.m_Ids.size();
        user.Then([](wxDialog& d) { D::Press(d, wxID_CANCEL); });
        Diag(tool);
        EXPECT_EQ(user.m_Ids.size(), before + 1) << tool;
        FocusDiagram();
    }
    EXPECT_EQ(user.m_Ids[2], 3005) << "the Fourier dialog";
    // The second diagram through its properties, confirmed.
    user.Then([](wxDialog& d) { D::Press(d, wxID_OK); });
    Diag("CMD_SECONDDIAGRAM");
    EXPECT_TRUE(m_Diagram->m_DiagData.HasSecondPlot());
    EXPECT_TRUE(Toggled("CMD_SECONDDIAGRAM"));
}

TEST_F(ToolbarProgram, DiagramToolbarSwitchesMarksAndZooms)
{
    // A parabola with its lowest point at x = 5 and its highest values at the ends of the range,
    // which gives the marker tools known places to find.
    Type(m_Edit, u"[f] = (x-5)^2");
    Yield();
    Diag("CMD_NEWGRAPH");
    ASSERT_NE(m_Diagram->FindGraph(u"f"), nullptr);
    FocusDiagram();
    DiagDataObj& data = m_Diagram->m_DiagData;

    const struct {
        const char* tool;
        // The functions read the live diagram data through references, so the same call gives the
        // state before and after a click.
        std::function<bool()> on;
    } switches[] = {
        {"CMD_AUTOX", [&] { return (data.m_AutoMode & DiagDataBaseObj::kAutoX) != 0; }},
        {"CMD_AUTOY", [&] { return (data.m_AutoMode & DiagDataBaseObj::kAutoY) != 0; }},
        {"CMD_LEGENDONTOP", [&] { return (data.m_AutoMode & DiagDataBaseObj::kLegendOnTop) != 0; }},
        {"CMD_POSTPROC", [&] { return data.m_PostProc == 1; }},
        {"CMD_MARK", [&] { return m_Diagram->Diagram(0).DifferenceMarker().IsShown(); }},
    };
    for (const auto& s : switches) {
        // The diagram drawn as the user sees it before the click: a new
        // layout takes the crosshairs away.
        m_Diagram->Update();
        Yield();
        // The starting state is read, not assumed. Two presses must change it and bring it back,
        // and the tool's pressed look must agree with it before and after the first.
        const bool before = s.on();
        EXPECT_EQ(Toggled(s.tool), before) << s.tool;
        Diag(s.tool);
        EXPECT_NE(s.on(), before) << s.tool;
        EXPECT_EQ(Toggled(s.tool), !before) << s.tool;
        Diag(s.tool);
        EXPECT_EQ(s.on(), before) << s.tool;
    }

    const GraphDataObj& f = *m_Diagram->FindGraph(u"f");
    const uint32_t last = f.Points() - 1;
    // The marker stands only on calculated points, and 5 need not be one of them. One step between
    // points is therefore the tolerance.
    const double step = f.XData()[1] - f.XData()[0];
    auto markerX = [&] { return f.XData()[m_Diagram->Diagram(0).MarkerIndex()]; };
    Diag("CMD_RIGHT");
    EXPECT_EQ(m_Diagram->Diagram(0).MarkerIndex(), last);
    Diag("CMD_LEFT");
    EXPECT_EQ(m_Diagram->Diagram(0).MarkerIndex(), 0u);
    Diag("CMD_PEAK");
    EXPECT_NEAR(markerX(), 5, step);
    Diag("CMD_MAX");
    // Which end is higher depends on the X range, and with 5 in its middle both are equal, so
    // either is accepted. The marker has also left x = 5, so the minimum tool must move it back.
    EXPECT_TRUE(m_Diagram->Diagram(0).MarkerIndex() == 0u || m_Diagram->Diagram(0).MarkerIndex() == last);
    Diag("CMD_MIN");
    EXPECT_NEAR(markerX(), 5, step);

    const AchsenRec range = data.m_Plot0.m_XAxes[0];
    const double width = range.m_Max - range.m_Min;
    Diag("CMD_INCREASE");
    // The visible width shrinks to 5/7 and then grows by 1.4, which is 7/5, so it ends where it
    // began: 10 becomes about 7.14 and then 10 again. The tolerance is a thousandth of the first
    // width.
    EXPECT_NEAR(data.m_Plot0.m_XAxes[0].m_Max - data.m_Plot0.m_XAxes[0].m_Min, width * 5 / 7, 1e-3 * width);
    Diag("CMD_DECREASE");
    EXPECT_NEAR(data.m_Plot0.m_XAxes[0].m_Max - data.m_Plot0.m_XAxes[0].m_Min, width * 5 / 7 * 1.4, 1e-3 * width);

    // With the zoom tool pressed, a drag across the middle half of the plot
    // becomes the new X range.
    Diag("CMD_ZOOMIN");
    ASSERT_TRUE(Tool(*wxGetApp().m_diagToolBar, "CMD_ZOOMIN")->IsToggled());
    // The zoom changed the axis, so the diagram is drawn again before the plot's edges are read
    // for the drag.
    m_Diagram->Update();
    Yield();
    const KVDiagObj& plot = m_Diagram->Diagram(0);
    const AchsenRec before = data.m_Plot0.m_XAxes[0];
    const int y = (plot.m_top + plot.m_bottom) / 2;
    // With the plot from 100 to 500 pixels, the drag runs from 200 to 400. A range of 0 to 10 then
    // becomes 2.5 to 7.5, each within 0.5, which allows for whole pixels.
    const int quarter = (plot.m_right - plot.m_left) / 4;
    const wxPoint from(plot.m_left + quarter, y - 10);
    const wxPoint to(plot.m_right - quarter, y + 10);
    Mouse(m_Diagram, wxEVT_LEFT_DOWN, from);
    Mouse(m_Diagram, wxEVT_MOTION, from + wxPoint(5, 2));
    Mouse(m_Diagram, wxEVT_MOTION, to);
    Mouse(m_Diagram, wxEVT_LEFT_UP, to);
    Yield();
    const AchsenRec zoomed = data.m_Plot0.m_XAxes[0];
    const double beforeWidth = before.m_Max - before.m_Min;
    EXPECT_NEAR(zoomed.m_Min, before.m_Min + beforeWidth / 4, beforeWidth / 20);
    EXPECT_NEAR(zoomed.m_Max, before.m_Max - beforeWidth / 4, beforeWidth / 20);
    // The finished drag leaves the tool pressed, so it takes a second press to release it.
    Diag("CMD_ZOOMIN");
    EXPECT_FALSE(Tool(*wxGetApp().m_diagToolBar, "CMD_ZOOMIN")->IsToggled());
}

TEST_F(ToolbarProgram, DiagramToolbarTogglesTheSidePanels)
{
    const struct {
        const char* tool;
        const char* name;
    } panels[] = {
        {"ICM_SELECTFUNCTION", "pnlFunktionen"},
        {"ICM_SUBMODULES", "pnlSubmodules"},
        {"ICM_SINGLEVALUE", "pnlEinzelwert"},
    };
    for (const auto& [tool, name] : panels) {
        // The function panel may come with the document; the tool hides it first.
        if (wxWindow* opened = m_View->FindSidePanel(name)) {
            // A panel that exists at this point must also be visible, with its tool pressed.
            // Hiding it first gives every panel the same start for the steps below.
            EXPECT_TRUE(Toggled(tool)) << tool;
            Diag(tool);
            EXPECT_FALSE(opened->IsShown()) << tool;
            EXPECT_FALSE(Toggled(tool)) << tool;
        }
        Diag(tool);
        wxWindow* panel = m_View->FindSidePanel(name);
        ASSERT_NE(panel, nullptr) << tool;
        EXPECT_TRUE(panel->IsShown()) << tool;
        EXPECT_TRUE(Toggled(tool)) << tool;
        EXPECT_LE(panel->GetRect().GetRight(), m_Edit->GetRect().GetLeft()) << tool;
        Diag(tool);
        EXPECT_FALSE(panel->IsShown()) << tool;
        // Hiding keeps the panel: the view must still return the same window, so a panel that is
        // found is not necessarily shown.
        EXPECT_EQ(m_View->FindSidePanel(name), panel) << tool;
        EXPECT_FALSE(Toggled(tool)) << tool;
    }
}

TEST_F(ToolbarProgram, DiagramToolbarFitsALineThroughTypedPoints)
{
    Type(m_Edit, u"[a] = 2");
    Yield();
    DialogDriver user;
    // The script enters the result's name, turns off the use of the current graph and types the
    // points by hand. Yes takes the first point and leaves the dialog open; OK ends it with the
    // second still in the field, and that point counts too.
    user.Then([](wxDialog& d) {
        D::Type(d, "ID_ERGEBNIS", "p");
        D::Choose(d, "ID_SW10");
        D::Check(d, "ID_CURGRAPH", false);
        D::Press(d, "IDIGNORE");
        D::Type(d, "ID_NEWLINE", "0,1");
        D::Press(d, wxID_YES);
        D::Type(d, "ID_NEWLINE", "1,3");
        D::Press(d, wxID_OK);
    });
    Diag("ICM_APPROXIMATIONFUNCTION");
    ASSERT_EQ(user.m_Titles.size(), 1u);
    // The line through (0, 1) and (1, 3) has the slope (3 - 1) / (1 - 0) = 2 and the value 1 at x
    // = 0, hence 1+2*x. It is added as a new line below the existing text.
    EXPECT_EQ(Text(*m_Edit), u"[a] = 2\r\n[p] = 1+2*x\r\n");
}

TEST_F(ToolbarProgram, AfterAFileThatIsNotADocumentFailsToOpenOnlyNewOpenAndHelpAreOn)
{
    // The document's diagram has the diagram tools on.
    wxToolBar& diag = *wxGetApp().m_diagToolBar;
    wxToolBar& main = *wxGetApp().m_mainToolBar;
    // The tool must be on at the start, otherwise finding it off at the end would prove nothing.
    ASSERT_TRUE(Tool(diag, "CMD_NEWGRAPH")->IsEnabled());
    menutest::Choose(FrameOf(*m_View), "File/Close");
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(wxGetApp().GetDocManager()->GetDocumentsVector().empty());

    // A picture renamed to a document, opened from the main frame's menu.
    const wxString path = m_Program.Dir().File("picture.rud");
    {
        // The inner block closes the file, so all its bytes are on disk before the program opens
        // it.
        wxFFile file(path, "wb");
        const char bytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR not a document";
        // The size comes from the array because the data contains zero bytes: strlen would stop
        // after 8. One is taken off for the terminator.
        ASSERT_EQ(file.Write(bytes, sizeof bytes - 1), sizeof bytes - 1);
    }
    RecordingMessages messages;
    messages.m_FileAnswers = {path};
    MyFrame& frame = *wxGetApp().GetMainFrame();
    menutest::Choose(frame, "File/Open...");
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_TRUE(messages.m_Shown[0].m_Text.StartsWith("Error reading file")) << messages.m_Shown[0].m_Text;
    wxTheApp->ProcessIdle(); // the failed document's frame goes
    EXPECT_TRUE(wxGetApp().GetDocManager()->GetDocumentsVector().empty());
    EXPECT_EQ(frame.GetActiveChild(), nullptr);

    // The tools as the idle pass leaves them, no update forced.
    wxTheApp->ProcessIdle();
    for (wxToolBar* bar : {&main, &diag}) {
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
            if (tool->IsSeparator() || tool->IsControl())
                continue;
            const int id = tool->GetId();
            // These three commands make sense without a document. Every other tool must be off, so
            // a tool added later that also works without one has to be named here.
            const bool needsNoDocument = id == wxID_NEW || id == wxID_OPEN || id == wxID_HELP_CONTENTS;
            EXPECT_EQ(tool->IsEnabled(), needsNoDocument) << wxXmlResource::FindXRCIDById(id);
        }
    }
    // The menu entries that act on a document are off, the others on.
    for (const char* entry : {"File/Save", "File/Save as...", "File/Close", "File/Close all", "File/Page setup...",
                              "File/Print...", "File/Page view", "File/Send to...", "Extras/Play macro...",
                              "Extras/Record macro", "Extras/End macro recording..."}) {
        // The entry is looked up first, so a misspelt or renamed path fails as missing and is not
        // mistaken for a disabled entry.
        ASSERT_NE(menutest::Entry(frame, entry), nullptr) << entry;
        EXPECT_FALSE(menutest::Enabled(frame, entry)) << entry;
    }
    for (const char* entry : {"File/New", "File/Open...", "Extras/Options...", "Help/Contents"})
        EXPECT_TRUE(menutest::Enabled(frame, entry)) << entry;
}

} // namespace
