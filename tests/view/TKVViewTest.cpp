// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/TKVView.h"
#include "app/services/AppSettings.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "diagram/DiagDataObj.h"
#include "diagram/DiagramImage.h"
#include "diagramview/TKVGraphControl.h"
#include "document/KVDocumentFile.h"
#include "document/PictureObj.h"
#include "document/TKVDocument.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"
#include "embed/GripMetafileControl.h"
#include "embed/TKVBitmapControl.h"
#include "platform/KVClipboardFormats.h"
#include "platform/KVEnhMetaFile.h"
#include "platform/KVMetafileDC.h"
#include "platform/KVPackedDib.h"
#include "view/KVViewUnits.h"

#include "tests/support/EditorWindowSupport.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/view/DocumentViewHost.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <memory>

using editortest::Yield;

namespace {

// These tests drive a real document, view and host frame through the document manager and check
// what the user would find: embedded windows, their ids, focus, text, fonts and the modified mark.
// Input reaches the view in two ways: as commands and direct calls, or as records written into the
// document's KVDaten and turned into windows by BuildViewFromDocument. Checks then read the
// children of the main editor, the KVDaten, or a second view opened on the saved file. Queued
// events take effect in Yield, so checks on their results come after it. Many tests call
// Modify(false) halfway, so that a later modified mark can come only from the step under test.
class TKVViewTest : public viewtest::DocumentViewHost {
protected:
    void SetUp() override
    {
        // Plain settings are in place before the base sets up its host. Tests that need an option
        // or another zoom change m_Settings later, in their own body.
        PlainSettings();
        DocumentViewHost::SetUp();
        // The windows placed side by side below fit across this width: the rightmost starts at x
        // 360 and is 150 wide, so it ends at 510. The diagram put at y 900 in the scrolling test
        // lies well below the frame.
        m_FrameSize = wxSize(700, 500);
    }

    // Adds the one template; its factory makes HostFrames, or none when
    // makeFrames is false.
    void AddTemplate(bool makeFrames = true)
    {
        // The flag is set before the template is registered, so it is already in force when a
        // later CreateDocument reaches the factory.
        m_MakeFrames = makeFrames;
        // This method hides the base's AddTemplate, so the call must name the base class. Without
        // the qualifier it would call itself through the default argument and never return.
        DocumentViewHost::AddTemplate();
    }
};

// The first half follows one document from the template through the view to its frame, the second
// half closes it and waits for the frame to go.
TEST_F(TKVViewTest, LivesInTheFrameItsTemplateMakes)
{
    AddTemplate(true);
    // With wxDOC_NEW the manager makes an empty document and asks for no file name, so the empty
    // path is allowed here.
    wxDocument* doc = m_Manager->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_FactoryCalls, 1);
    ASSERT_NE(m_Frame, nullptr);
    EXPECT_EQ(view->GetFrame(), m_Frame);
    EXPECT_EQ(view->GetChildFrame(), static_cast<KVViewFrame*>(m_Frame));
    EXPECT_EQ(view->GetKVDocument(), doc);
    ASSERT_NE(view->GetMainEditor(), nullptr);
    EXPECT_EQ(m_Frame->GetMainWindow(), view->GetMainEditor());
    // The main editor has the fixed id 1000. The editors inside equations windows count on from
    // 1001, and recorded macro steps name the main editor by "1000".
    EXPECT_EQ(view->GetMainEditor()->GetId(), 1000);

    // After a build with true the empty document has one default diagram. Tests that fill the
    // document by hand pass false and look for their stored windows.
    view->BuildViewFromDocument(true);
    EXPECT_EQ(m_Frame->m_Layouts, 1);
    EXPECT_EQ(view->GetDefaultDiagramRequest(), 1);
    EXPECT_EQ(view->CountDiagrams(), 1);
    // Pending events run first, so a change mark set by a late event would still be seen by the
    // next check.
    Yield();
    EXPECT_FALSE(doc->IsModified()); // the build's own changes are cleared

    // Closing the document takes its frame with it.
    EXPECT_TRUE(m_Manager->CloseDocument(doc));
    // Destroying a wxFrame only puts it on the list of pending deletes, which idle processing
    // empties. Checking m_FrameGone before this would be too early.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(m_FrameGone);
    EXPECT_TRUE(m_Manager->GetDocumentsVector().empty());
}

// A factory that gives no frame makes the whole creation fail: the manager returns null and keeps
// no document in its list. One factory call shows that the view did ask, and did not try again.
TEST_F(TKVViewTest, WithoutAFrameThereIsNoView)
{
    AddTemplate(false);
    // Log output is off until the test ends, so a message about the intended failure cannot open a
    // log window.
    wxLogNull quiet;
    EXPECT_EQ(m_Manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    EXPECT_EQ(m_FactoryCalls, 1);
    EXPECT_TRUE(m_Manager->GetDocumentsVector().empty());
}

// The document and view classes are the usual ones, but a plain wxDocTemplate has no frame factory
// to offer. Creation must then fail in the same way as with a factory that returns nothing.
TEST_F(TKVViewTest, APlainTemplateGivesNoFrameAndNoView)
{
    // The constructor registers the template with the manager, which owns and deletes it, so the
    // pointer is not kept.
    new wxDocTemplate(m_Manager.get(), "Test File", "*.rud", "", "rud", "", "", CLASSINFO(TKVDocument),
                      CLASSINFO(TKVView), wxTEMPLATE_VISIBLE);
    wxLogNull quiet;
    EXPECT_EQ(m_Manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    EXPECT_TRUE(m_Manager->GetDocumentsVector().empty());
}

// Each kind of window counts in its own range: equations windows from 3001, their inner editors
// from 1001, diagrams from 2001 and pictures from 4001. The diagram created between the two
// equations windows therefore uses up none of their numbers, and the second one gets 3002 and
// 1002.
TEST_F(TKVViewTest, EmbeddedWindowsAreNumberedInChildOrder)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    // The insertion puts something on the undo chain. Without it the later check that nothing can
    // be undone would pass for the wrong reason.
    editor->InsertText(u"a = 1", false, true, false);
    ASSERT_TRUE(editor->Model().CanUndo());

    TKVEquationsControl* first =
        view->CreateEquationsWindow(wxPoint(10, 10), wxSize(80, 60), nullptr, nullptr, nullptr, nullptr, nullptr);
    view->NewDiagram();
    TKVEquationsControl* second =
        view->CreateEquationsWindow(wxPoint(10, 200), wxSize(80, 60), nullptr, nullptr, nullptr, nullptr, nullptr);
    // The picture is not deleted here: after Create it is a child of the editor, and a parent
    // window destroys its children.
    auto* picture = new TKVBitmapControl;
    picture->Create(editor, 0, wxBitmap(20, 20), wxPoint(300, 10), wxSize(20, 20));
    // The picture was created directly on the editor and not through the view, so the numbering
    // has to be asked for before its id is read.
    view->RenumberChildren();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    TKVGraphControl* diagram = view->GetActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(first->GetId(), 3001);
    EXPECT_EQ(first->GetEditor()->GetId(), 1001);
    EXPECT_EQ(diagram->GetId(), 2001);
    EXPECT_EQ(second->GetId(), 3002);
    EXPECT_EQ(second->GetEditor()->GetId(), 1002);
    EXPECT_EQ(picture->GetId(), 4001);
    // Adding windows ends the main editor's undo history.
    EXPECT_FALSE(editor->Model().CanUndo());
    EXPECT_FALSE(editor->IsModified());

    // Deleting the first equations window renumbers the rest.
    wxCommandEvent request(wxEVT_MENU, XRCID("ICM_DELWINDOW"));
    // The event object tells the view which window to delete; the command id is the same for all
    // of them.
    request.SetEventObject(first);
    view->ProcessEvent(request);
    // Let the removal and whatever it queued finish before the ids are read again. The second
    // window then moves up from 3002 to 3001 and its editor from 1002 to 1001.
    Yield();
    EXPECT_EQ(second->GetId(), 3001);
    EXPECT_EQ(second->GetEditor()->GetId(), 1001);
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

// A delete request carries a bare window pointer, which can outlive the window. The view has to
// find the pointer among the main editor's present children before it uses it.
TEST_F(TKVViewTest, ADeleteRequestForAWindowThatIsGoneChangesNothing)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    view->NewDiagram();
    TKVGraphControl* diagram = view->GetActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    // Two quick Deletes: both requests are queued before the first is handled.
    for (int i = 0; i < 2; ++i) {
        // QueueEvent takes ownership of the event, so it is made with new and not deleted here. A
        // wxCommandEvent on the stack would be gone before the queue is worked off.
        auto* request = new wxCommandEvent(wxEVT_MENU, XRCID("ICM_DELWINDOW"));
        request->SetEventObject(diagram);
        view->GetMainEditor()->GetEventHandler()->QueueEvent(request);
    }
    // Both requests are handled in this call. The first takes the count from 1 to 0, the second
    // finds its diagram gone.
    Yield();
    EXPECT_EQ(view->CountDiagrams(), 0);
    EXPECT_EQ(view->GetActiveDiagram(), nullptr);

    // An object that is no child of the main editor is left alone.
    wxCommandEvent foreign(wxEVT_MENU, XRCID("ICM_DELWINDOW"));
    // The frame is a living window but an ancestor of the main editor, not a child, so the request
    // must not touch it.
    foreign.SetEventObject(m_Frame);
    view->ProcessEvent(foreign);
    EXPECT_FALSE(m_FrameGone);
}

// One request is sent twice and answered with No and then Yes, so the difference in the outcome
// comes from the answer alone.
TEST_F(TKVViewTest, DeletingAsksFirstWhenTheSettingsSaySo)
{
    m_Settings.m_options = kOptConfirmDelete;
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    view->NewDiagram();
    Yield();
    // Adding the diagram may have marked the document. The mark is cleared so that the checks
    // below show what the request itself did.
    view->GetDocument()->Modify(false);
    // The answers are used in order, one for each question shown: No for the first request, Yes
    // for the second.
    RecordingMessages messages({wxNO, wxYES});
    wxCommandEvent request(wxEVT_MENU, XRCID("ICM_DELWINDOW"));
    request.SetEventObject(view->GetActiveDiagram());
    view->ProcessEvent(request);
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Delete active window ?\n\nThis command cannot be undone !");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Kalvora");
    EXPECT_EQ(view->CountDiagrams(), 1); // No keeps it
    EXPECT_FALSE(view->GetDocument()->IsModified());
    // The same event can be sent again because No left the diagram alive, so its event object
    // still points to a window.
    view->ProcessEvent(request);
    EXPECT_EQ(view->CountDiagrams(), 0);
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

// A command that the view has no handler for is passed on to the window with the focus, or to the
// main editor when the focus is outside the embedded windows. Updates follow another order and try
// the active diagram first.
TEST_F(TKVViewTest, CommandsTheViewLeavesGoToTheFocusedWindow)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    TKVEquationsControl* equations =
        view->CreateEquationsWindow(wxPoint(10, 10), wxSize(120, 80), nullptr, nullptr, nullptr, nullptr, nullptr);
    view->NewDiagram();
    TKVGraphControl* diagram = view->GetActiveDiagram();
    // The text field is a child of the frame and not of the main editor. It stands for a control
    // in a side panel that takes the focus away from the document.
    auto* panelField = new wxTextCtrl(m_Frame, wxID_ANY, "", wxPoint(0, 0), wxSize(50, 20));
    Yield();

    // XRCID hands out a number for an unknown name too. This name is used only here, so the
    // command is one the view leaves to others.
    const int command = XRCID("CMD_TEST_ROUTED");
    wxWindow* reached = nullptr;
    // The handlers do not call Skip, so the event stops at the first window that gets it and does
    // not climb to a parent, whose handler would overwrite the result. The window is captured by
    // value because the loop variable changes.
    for (wxWindow* w : {static_cast<wxWindow*>(editor), static_cast<wxWindow*>(equations->GetEditor()),
                        static_cast<wxWindow*>(equations), static_cast<wxWindow*>(diagram)})
        w->Bind(
            wxEVT_MENU, [&reached, w](wxCommandEvent&) { reached = w; }, command);

    // The equations window itself has a handler but is no case's target. If a command went to it
    // and not to its inner editor, reached would show that.
    struct Case {
        wxWindow* focus;
        wxWindow* target;
    } cases[] = {
        {equations->GetEditor(), equations->GetEditor()}, // the inner editor, not its frame
        {diagram, diagram},
        {panelField, editor}, // a side panel's field: the main editor
        {editor, editor},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Focus(c.focus)) << c.focus->GetClassInfo()->GetClassName();
        reached = nullptr;
        // Commands are sent to the frame, as a menu would send them, so the whole way from frame
        // to view to window is covered.
        wxCommandEvent event(wxEVT_MENU, command);
        EXPECT_TRUE(m_Frame->GetEventHandler()->ProcessEvent(event));
        EXPECT_EQ(reached, c.target) << c.focus->GetClassInfo()->GetClassName();
    }

    // An update the view does not handle goes to the active diagram first,
    // wherever the focus is.
    int diagramUpdates = 0;
    diagram->Bind(
        wxEVT_UPDATE_UI, [&diagramUpdates](wxUpdateUIEvent&) { ++diagramUpdates; }, command);
    // The last case left the focus in the main editor, so an update that simply followed the focus
    // would not raise the diagram's count.
    wxUpdateUIEvent update(command);
    m_Frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_EQ(diagramUpdates, 1);
}

// The same command is sent twice with the focus in different editors. The recorded steps may
// differ only in their window entry: "1000" for the main editor and an empty one for the editor of
// an equations window.
TEST_F(TKVViewTest, HandledCommandsAreRecordedWithTheFocusedWindow)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEquationsControl* equations =
        view->CreateEquationsWindow(wxPoint(10, 10), wxSize(120, 80), nullptr, nullptr, nullptr, nullptr, nullptr);
    // The recorder is one object shared by the whole program, so a recording started here would
    // run on into other tests unless it is stopped at the end.
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    recorder->StartRecording();

    const int newEquations = XRCID("CMD_NEWEQUATIONS");
    ASSERT_TRUE(Focus(view->GetMainEditor()));
    wxCommandEvent fromEditor(wxEVT_MENU, newEquations);
    m_Frame->GetEventHandler()->ProcessEvent(fromEditor);
    ASSERT_TRUE(Focus(equations->GetEditor()));
    wxCommandEvent fromInner(wxEVT_MENU, newEquations);
    m_Frame->GetEventHandler()->ProcessEvent(fromInner);

    std::vector<std::pair<wxString, wxString>> steps; // name, "window"
    // The recorded steps are the children of the root, linked by GetNext in the order in which
    // they were recorded.
    for (KVXmlNode* step = recorder->GetRoot()->GetChildren(); step; step = step->GetNext()) {
        const KVXmlProperty* window = MyMacroRecorder::LookupProperty(step->GetProperties(), "window");
        // LookupProperty returns null when the step has no such attribute. A missing and an empty
        // window entry therefore look alike in this list.
        steps.emplace_back(ToWxString(step->GetName()), window ? ToWxString(window->GetValue()) : wxString());
    }
    const std::vector<std::pair<wxString, wxString>> expected = {{"CMD_NEWEQUATIONS", "1000"},
                                                                 {"CMD_NEWEQUATIONS", ""}};
    EXPECT_EQ(steps, expected);
    recorder->StopMacro();
}

// The zoom is a percentage in the settings and in the document, but a factor in the editors: 150
// becomes 1.5.
TEST_F(TKVViewTest, ZoomReachesEveryEditorOfTheDocument)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEquationsControl* equations =
        view->CreateEquationsWindow(wxPoint(10, 10), wxSize(120, 80), nullptr, nullptr, nullptr, nullptr, nullptr);
    Yield();
    view->GetDocument()->Modify(false);
    // The command carries no value of its own. The new zoom has to be in the settings before the
    // command is processed.
    m_Settings.m_zoom = 150;
    wxCommandEvent zoom(wxEVT_MENU, XRCID("ICM_ZOOM"));
    view->ProcessEvent(zoom);
    EXPECT_FLOAT_EQ(view->GetMainEditor()->GetZoom(), 1.5f);
    EXPECT_FLOAT_EQ(equations->GetEditor()->GetZoom(), 1.5f);
    EXPECT_EQ(view->GetDocumentData()->m_Zoom, 150);
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

// The main editor and an equations window each get a font by the same command. Different sizes and
// styles, 15 bold and 9 italic, make a mix-up visible both at once and after the file is read
// back.
TEST_F(TKVViewTest, AReplayedFontChangeReachesTheEditorAndTheSavedDocument)
{
    TempDir dir;
    const wxString path = dir.File("font.rud");
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    TKVEquationsControl* equations =
        view->CreateEquationsWindow(wxPoint(300, 10), wxSize(120, 80), nullptr, nullptr, nullptr, nullptr, nullptr);
    Yield();
    view->GetDocument()->Modify(false);
    // Kept to show that a font change in an equations window leaves the document's own font record
    // alone.
    const FontRec before = view->GetFontRecord();

    // A recorded step "CMD_EDITFONT" with its font, replayed on a focused
    // editor: the main editor's font is the document's, an equations
    // window's is its own.
    const auto replay = [&](wxWindow* target, int size, int style) {
        // The command acts on the focused window, so without the focus the replay would change the
        // wrong font. The caller learns of it from the false result.
        if (!Focus(target))
            return false;
        FontRec font;
        // The face is the target's own, so a step changes only size and style and the test does
        // not depend on which fonts are installed.
        CopyFixedText(font.m_face, FromWxString(target->GetFont().GetFaceName()).Buffer());
        font.m_size = size;
        font.m_style = style;
        KVXmlNode step(1, u"CMD_EDITFONT");
        KVDaten::WriteFontElement(&step, font);
        wxCommandEvent command(wxEVT_MENU, XRCID("CMD_EDITFONT"));
        // The event holds only a pointer to the step. That is enough because ProcessEvent finishes
        // before the local node goes out of scope; a queued event would find it gone.
        command.SetClientData(&step);
        view->ProcessEvent(command);
        return true;
    };
    // Only the first replay may skip the test. Once the focus has moved, the display is known to
    // allow it, and the second replay has to succeed.
    if (!replay(equations->GetEditor(), 9, FontRec::kItalic))
        GTEST_SKIP() << "the display did not move the focus";
    EXPECT_EQ(equations->GetEditor()->GetFont().GetPointSize(), 9);
    EXPECT_EQ(equations->GetEditor()->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(view->GetFontRecord().m_size, before.m_size);
    EXPECT_TRUE(view->GetDocument()->IsModified());

    ASSERT_TRUE(replay(editor, 15, FontRec::kBold));
    EXPECT_EQ(editor->GetFont().GetPointSize(), 15);
    EXPECT_EQ(editor->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // A change in the main editor must arrive in three places: the editor, the view's font record
    // and the KVDaten that is written to the file.
    EXPECT_EQ(view->GetFontRecord().m_size, 15);
    EXPECT_EQ(view->GetDocumentData()->m_EditorFont.m_size, 15);
    EXPECT_EQ(view->GetDocumentData()->m_EditorFont.m_style, FontRec::kBold);

    ASSERT_TRUE(wxDynamicCast(view->GetDocument(), TKVDocument)->SaveDocument(path));
    TKVView* reopened = Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetMainEditor()->GetFont().GetPointSize(), 15);
    EXPECT_EQ(reopened->GetMainEditor()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The document has a single equations window, so the last match of the loop is the one wanted.
    TKVEquationsControl* again = nullptr;
    for (wxWindow* child : reopened->GetMainEditor()->GetChildren())
        if (auto* window = wxDynamicCast(child, TKVEquationsControl))
            again = window;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetEditor()->GetFont().GetPointSize(), 9);
    EXPECT_EQ(again->GetEditor()->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
}

// Stored positions and sizes count 96 units to the inch. At 120 dpi a stored 100 becomes 100 * 120
// / 96 = 125 pixels, and PixelsToStored leads back with 125 * 96 / 120 = 100.
TEST(KVViewUnits, StoredNumbersBecomeUsablePixels)
{
    struct {
        // The stored value has 64 bits, so the table can hold numbers such as 4000000000 that do
        // not fit into an int. They must end at the limit and not wrap round to a negative place.
        int64_t stored;
        int dpi;
        int position;
        int size;
    } cases[] = {
        {96, 96, 96, 96},
        {100, 120, 125, 125},
        {-50, 96, -50, 0}, // a size is never negative
        {int64_t(4000000000), 96, KVViewUnits::kMaxCoordinate, KVViewUnits::kMaxSize},
        {-int64_t(2147483648), 96, -KVViewUnits::kMaxCoordinate, 0},
        {96, 0, 96, 96}, // no resolution: taken as 96
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KVViewUnits::PositionToPixels(c.stored, c.dpi), c.position) << c.stored << " " << c.dpi;
        EXPECT_EQ(KVViewUnits::SizeToPixels(c.stored, c.dpi), c.size) << c.stored << " " << c.dpi;
    }
    EXPECT_EQ(KVViewUnits::PixelsToStored(125, 120), 100);
    EXPECT_EQ(KVViewUnits::ClampZoom(5), 10);
    // The zoom is held between 10 and 1000 percent, and values in between pass unchanged.
    EXPECT_EQ(KVViewUnits::ClampZoom(100000), 1000);
    EXPECT_EQ(KVViewUnits::ClampZoom(75), 75);
}

// A diagram, an equations window and a picture are saved with a zoom of 120 and read into a second
// view. The comparison covers place, content, ids, the zoom and a display flag.
TEST_F(TKVViewTest, WindowsOfADocumentComeBackWhereTheyWere)
{
    TempDir dir;
    const wxString path = dir.File("places.rud");
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    view->NewDiagram();
    TKVGraphControl* diagram = view->GetActiveDiagram();
    diagram->SetSize(40, 30, 300, 200);
    const RVPStr equationsText(u"a = b\r\nb = 2");
    view->CreateEquationsWindow(wxPoint(360, 50), wxSize(150, 90), &equationsText, nullptr, nullptr, nullptr, nullptr);
    auto* picture = new TKVBitmapControl;
    wxBitmap bitmap(24, 16);
    {
        // The bitmap is selected into the memory DC as long as the DC lives. The inner scope ends
        // that before the bitmap is handed to the picture window.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    // The window is twice as large as the bitmap, 48 x 32 against 24 x 16. The reopened picture
    // must have the bitmap's own size, so pixels scaled to the window would fail the test.
    picture->Create(editor, 0, bitmap, wxPoint(20, 260), wxSize(48, 32));
    editor->SetDisplayFlag(false, TKVEdit::kFractionView, true);
    m_Settings.m_zoom = 120;
    view->ApplyZoom();
    Yield();
    // The rectangle is taken after the zoom and the pending events, because the saved state is the
    // one after both.
    const wxRect diagramRect = diagram->GetRect();
    ASSERT_TRUE(wxDynamicCast(view->GetDocument(), TKVDocument)->SaveDocument(path));

    TKVView* reopened = Open(path);
    ASSERT_NE(reopened, nullptr);
    // The first document is still open. If the manager handed it back, the comparisons below would
    // pass without the file having been read.
    ASSERT_NE(reopened, view);
    TKVEditSearch* again = reopened->GetMainEditor();
    EXPECT_FLOAT_EQ(again->GetZoom(), 1.2f);
    EXPECT_FALSE(again->GetDisplayFlags() & TKVEdit::kFractionView);
    int diagrams = 0, equations = 0, pictures = 0;
    for (wxWindow* child : again->GetChildren()) {
        if (auto* d = wxDynamicCast(child, TKVGraphControl)) {
            ++diagrams;
            EXPECT_EQ(d->GetRect(), diagramRect);
        } else if (auto* e = wxDynamicCast(child, TKVEquationsControl)) {
            ++equations;
            RVPStr text;
            e->GetText(text);
            EXPECT_EQ(text.View(), equationsText.View());
            // The windows made while loading are numbered too, without a call to RenumberChildren
            // here.
            EXPECT_EQ(e->GetId(), 3001);
        } else if (auto* p = wxDynamicCast(child, GripBitmapControl)) {
            ++pictures;
            EXPECT_EQ(p->GetBitmap().GetSize(), wxSize(24, 16));
            const wxImage image = p->GetBitmap().ConvertToImage();
            EXPECT_EQ(image.GetRed(3, 3), 255);
            EXPECT_EQ(image.GetGreen(3, 3), 0);
        }
    }
    EXPECT_EQ(diagrams, 1);
    EXPECT_EQ(equations, 1);
    EXPECT_EQ(pictures, 1);
    // Building the windows from the file must not count as a change, or closing an untouched
    // document would ask for a save.
    EXPECT_FALSE(reopened->GetDocument()->IsModified());
}

// Three picture records are written into the document by hand, shown, saved and read back as plain
// data. This runs twice, once keeping metafiles and once with the option that stores them as XPM.
TEST_F(TKVViewTest, StoredBitmapsAndMetafilesBecomeTheirWindowsAndMetafilesKeepTheirBytes)
{
    // A green packed bitmap, a blue metafile and a record without bytes.
    std::vector<uint8_t> green;
    // Twelve pixels of three bytes each, red, green and blue, make the 36 bytes of a 4 x 3 image.
    for (int i = 0; i < 4 * 3; ++i)
        green.insert(green.end(), {0, 200, 0});
    const std::vector<uint8_t> dib = KVPackedDib::FromRgb(4, 3, green.data()).Write();
    std::vector<uint8_t> emf;
    {
        KVMetafileDC dc(30, 20);
        // Without a pen the rectangle has no outline in another colour.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLUE_BRUSH);
        dc.DrawRectangle(0, 0, 30, 20);
        emf = dc.Close()->Bytes();
    }
    // Add makes the new record the current one, which is then filled through Current. The bytes
    // are copied one for one into m_Data and may contain zeros, so its length counts and not a
    // terminator.
    const auto stored = [](KVDaten& data, const char16_t* type, const std::vector<uint8_t>& bytes, int x) {
        data.m_PictureList->Add();
        PictureObj& picture = data.m_PictureList->Current();
        picture.m_Type = type;
        picture.m_Data.assign(bytes.begin(), bytes.end());
        picture.m_WinXPos = x;
        picture.m_WinYPos = 40;
        picture.m_WinWidth = 60;
        picture.m_WinHeight = 40;
    };

    for (const bool asXpm : {false, true}) {
        m_Settings.m_options = asXpm ? long{kOptMetafileAsXpm} : 0L;
        TKVView* view = Open();
        ASSERT_NE(view, nullptr);
        KVDaten& data = *view->GetDocumentData();
        stored(data, u"Dib", dib, 10);
        stored(data, u"EnhMetaFile", emf, 100);
        stored(data, u"XPM", {}, 200);
        // The records were added after Open, so the view has to be built again for their windows
        // to appear.
        view->BuildViewFromDocument(false);
        Yield();

        GripBitmapControl* bitmap = nullptr;
        GripMetafileControl* metafile = nullptr;
        int pictures = 0;
        for (wxWindow* child : view->GetMainEditor()->GetChildren()) {
            if (auto* b = wxDynamicCast(child, GripBitmapControl))
                bitmap = b;
            if (auto* m = wxDynamicCast(child, GripMetafileControl))
                metafile = m;
            // Both kinds of picture window count here, so a window made for the empty record would
            // be noticed whichever kind it had.
            pictures += wxDynamicCast(child, GripPictureControl) != nullptr;
        }
        ASSERT_EQ(pictures, 2) << "the record without bytes is skipped";
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(metafile, nullptr);
        EXPECT_EQ(bitmap->GetRect(), wxRect(10, 40, 60, 40));
        EXPECT_EQ(metafile->GetRect(), wxRect(100, 40, 60, 40));
        const wxImage pixels = bitmap->GetBitmap().ConvertToImage();
        ASSERT_EQ(pixels.GetSize(), wxSize(4, 3));
        EXPECT_EQ(pixels.GetGreen(1, 1), 200);
        EXPECT_EQ(pixels.GetRed(1, 1), 0);
        ASSERT_NE(metafile->GetMetafile(), nullptr);
        EXPECT_EQ(metafile->GetMetafile()->Bytes(), emf);

        // Saved: bitmaps as XPM, metafiles with their own bytes unless the
        // settings ask for bitmaps.
        TempDir dir;
        const wxString path = dir.File("pictures.rud");
        ASSERT_TRUE(wxDynamicCast(view->GetDocument(), TKVDocument)->SaveDocument(path));
        KVDaten saved;
        // The file is read straight into a KVDaten with no view, so the check sees the stored
        // types and bytes and not what a window makes of them.
        ASSERT_EQ(LoadDocumentFile(saved, path.utf8_string()), KVLoadResult::Loaded);
        std::vector<std::u16string> types;
        // A search with rfind from position 0 can match only at the very start, so it tests
        // whether the data begins with the XPM header.
        for (const PictureObj& picture : *saved.m_PictureList) {
            types.emplace_back(picture.m_Type.View());
            if (picture.m_Type.View() == u"EnhMetaFile")
                EXPECT_EQ(std::vector<uint8_t>(picture.m_Data.begin(), picture.m_Data.end()), emf);
            else
                EXPECT_EQ(picture.m_Data.rfind("/* XPM */", 0), 0u) << picture.m_Data.substr(0, 20);
        }
        // Two types are expected and not three: the record without bytes had no window and is not
        // in the saved file.
        EXPECT_EQ(types, (std::vector<std::u16string>{u"XPM", asXpm ? u"XPM" : u"EnhMetaFile"})) << asXpm;
        // The mark is cleared and the document closed, so the second pass starts without a
        // document from the first.
        view->GetDocument()->Modify(false);
        m_Manager->CloseDocuments(true);
        wxTheApp->ProcessIdle();
    }
}

// Scrolling moves the embedded windows with the text, so the place of a window on screen is not
// its place in the document. Saving and loading must take the scroll offset into account, or the
// window would end up beside other lines.
TEST_F(TKVViewTest, AScrolledDocumentComesBackOnItsFirstShownLineWithItsWindowsBesideTheirText)
{
    TempDir dir;
    const wxString path = dir.File("scrolled.rud");
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    std::u16string text;
    for (int i = 1; i <= 80; ++i) {
        // The text is plain ASCII, so each byte can be widened to one UTF-16 unit.
        const std::string line = "[a" + std::to_string(i) + "] = " + std::to_string(i) + "\r\n";
        text.append(line.begin(), line.end());
    }
    editor->InsertText(RVPStr(text.c_str()), false, true, false);
    view->NewDiagram();
    TKVGraphControl* diagram = view->GetActiveDiagram();
    diagram->SetSize(40, 900, 200, 100); // beside line 45 or so, out of sight
    const int caret = editor->LineStart(50) + 2;
    editor->SetSelection(caret, caret, false);
    // The scroll comes after the selection. In the other order, a selection that brings the caret
    // into view could move the top line again.
    editor->SetTopLine(41, true);
    Yield();
    ASSERT_EQ(editor->GetFirstVisibleLine(), 41);
    const wxRect shown = diagram->GetRect();
    ASSERT_LT(shown.y, 900) << "the window moved up with its text";
    ASSERT_TRUE(wxDynamicCast(view->GetDocument(), TKVDocument)->SaveDocument(path));

    TKVView* reopened = Open(path);
    ASSERT_NE(reopened, nullptr);
    TKVEditSearch* again = reopened->GetMainEditor();
    EXPECT_EQ(again->GetFirstVisibleLine(), 41);
    int from = -1, to = -1;
    again->GetSelection(from, to);
    EXPECT_EQ(from, caret);
    EXPECT_EQ(to, caret);
    const std::vector<TKVGraphControl*> diagrams = reopened->DiagramWindows();
    ASSERT_EQ(diagrams.size(), 1u);
    EXPECT_EQ(diagrams[0]->GetRect(), shown);
    // Scrolled back to the top, the window is where it was put.
    again->SetTopLine(1, true);
    EXPECT_EQ(diagrams[0]->GetPosition(), wxPoint(40, 900));
}

// Each record of the function list becomes one editor line, and the list's current record decides
// where the caret goes.
TEST_F(TKVViewTest, TheDocumentsLinesFillTheEditorWithTheCaretOnTheCurrentLine)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    KVDaten& data = *view->GetDocumentData();
    FunctionArrObj& list = *data.m_FunctionList;
    // The columns are label, parameters and expression. A full record is joined to "[f](x) = x^2";
    // without a label the expression stands alone, and a label alone is shown as it is, with no
    // equals sign.
    const char16_t* lines[][3] = {{u"[f]", u"(x)", u"x^2"}, {u"", u"", u"3+4"}, {u" comment", u"", u""}};
    for (const auto& line : lines) {
        list.Add();
        list.Current().SetLabel(line[0]);
        list.Current().SetParamText(line[1]);
        list.Current().m_expression = line[2];
    }
    list.Goto(2);
    // The stored start lies after the end. Such a pair gives no selection: the caret goes to the
    // start of the current line.
    data.m_SelStart = 1;
    data.m_SelEnd = 0;
    view->BuildViewFromDocument(false);
    Yield();
    TKVEditSearch* editor = view->GetMainEditor();
    FormatStrObj text;
    const std::u16string expected[] = {u"[f](x) = x^2", u"3+4", u" comment"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(editor->GetLineText(i, text));
        EXPECT_EQ(std::u16string(text.View()), expected[i]);
    }
    int from = -1, to = -1;
    editor->GetSelection(from, to);
    EXPECT_EQ(from, editor->LineStart(1));
    EXPECT_EQ(to, from);
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

// Numbers from a document can have any value. Position, size and zoom are brought to the limits of
// KVViewUnits before a window gets them.
TEST_F(TKVViewTest, StoredGeometryOutOfRangeIsBroughtIntoRange)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    KVDaten& data = *view->GetDocumentData();
    data.m_DiagramList->Add();
    DiagDataObj& record = data.m_DiagramList->Current();
    record.m_WinXPos = INT32_MAX;
    record.m_WinYPos = INT32_MIN;
    record.m_WinWidth = INT32_MAX;
    record.m_WinHeight = -5;
    // The limit is 1000 percent, which the editor reports as the factor 10.
    data.m_Zoom = 50000;
    view->BuildViewFromDocument(false);
    Yield();
    TKVGraphControl* diagram = view->GetActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    const wxRect r = diagram->GetRect();
    EXPECT_LE(r.x, KVViewUnits::kMaxCoordinate);
    EXPECT_GE(r.y, -KVViewUnits::kMaxCoordinate);
    EXPECT_LE(r.width, KVViewUnits::kMaxSize);
    EXPECT_GE(r.height, 0);
    EXPECT_FLOAT_EQ(view->GetMainEditor()->GetZoom(), 10.0f);
}

// Only a save that worked may clear the modified mark and end the undo chain. After a failure the
// user must still be warned on closing and still be able to undo.
TEST_F(TKVViewTest, AFailedSaveKeepsTheModifiedMarkAndTheUndoChain)
{
    TempDir dir;
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* doc = wxDynamicCast(view->GetDocument(), TKVDocument);
    TKVEditSearch* editor = view->GetMainEditor();
    editor->InsertText(u"a = 1", false, true, false);
    // Marking the editor as modified marks the document too, which the next line relies on.
    editor->SetModified(true);
    ASSERT_TRUE(doc->IsModified());
    {
        RecordingMessages messages;
        // The folders do not exist, so the file cannot be created. The failure is reported in
        // exactly one message.
        EXPECT_FALSE(doc->OnSaveDocument(dir.File("missing/folder/a.rud")));
        EXPECT_EQ(messages.m_Shown.size(), 1u);
    }
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(editor->Model().CanUndo());

    EXPECT_TRUE(doc->OnSaveDocument(dir.File("a.rud")));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(editor->Model().CanUndo());
}

// Puts a red bitmap, and with text also plain text, on the clipboard.
void PutOnClipboard(bool withText, bool ownText = false)
{
    wxBitmap bitmap(8, 6);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    // The composite owns the objects added to it, and the clipboard takes over the composite in
    // SetData, so nothing is deleted here.
    auto* data = new wxDataObjectComposite;
    data->Add(new wxBitmapDataObject(bitmap), true);
    if (withText)
        data->Add(new wxTextDataObject("x + 1"));
    if (ownText) {
        // The marker stands for text copied in the program's own editor. Its single byte is a
        // filler: the paste test needs the format to be present, not its content.
        auto* marker = new wxCustomDataObject(KVClipboardFormats::TextData());
        marker->SetData(1, "x");
        data->Add(marker);
    }
    // A failing ASSERT ends this helper only. The calling test goes on with whatever the clipboard
    // held before.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
    Yield();
}

// Counts bitmap windows among the direct children; metafile windows are not included.
int CountPictures(TKVEdit* editor)
{
    int pictures = 0;
    for (wxWindow* child : editor->GetChildren())
        pictures += wxDynamicCast(child, GripBitmapControl) != nullptr;
    return pictures;
}

// With a picture and no text on the clipboard there is nothing to choose, so the paste must not
// ask. The picture lands at the fixed place 10, 10 and gets the first picture id.
TEST_F(TKVViewTest, PastingAPictureEmbedsItAndMarksTheDocument)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    ASSERT_TRUE(Focus(editor));
    PutOnClipboard(false);
    RecordingMessages messages;
    wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
    m_Frame->GetEventHandler()->ProcessEvent(paste);
    EXPECT_TRUE(messages.m_Choices.empty());
    ASSERT_EQ(CountPictures(editor), 1);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    for (wxWindow* child : editor->GetChildren())
        if (auto* picture = wxDynamicCast(child, GripBitmapControl)) {
            EXPECT_EQ(picture->GetId(), 4001);
            EXPECT_EQ(picture->GetPosition(), wxPoint(10, 10));
        }
}

TEST_F(TKVViewTest, PicturesAndTextOnTheClipboardAskWhichToInsert)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    ASSERT_TRUE(Focus(editor));
    PutOnClipboard(true);
    RecordingMessages messages;
    // The answers are indexes into the offered list, where 0 is "Graphics" and 1 is "Text"; -1
    // stands for Cancel. Three pastes use them up in this order.
    messages.m_ChoiceAnswers = {-1, 1, 0};
    const auto paste = [this] {
        wxCommandEvent event(wxEVT_MENU, wxID_PASTE);
        m_Frame->GetEventHandler()->ProcessEvent(event);
    };
    paste(); // Cancel pastes the text
    ASSERT_EQ(messages.m_Choices.size(), 1u);
    EXPECT_EQ(messages.m_Choices[0].m_Message, "Select clipboard format to insert");
    EXPECT_EQ(messages.m_Choices[0].m_Caption, "Insert data");
    const wxArrayString offers = messages.m_Choices[0].m_Choices;
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0], "Graphics");
    EXPECT_EQ(offers[1], "Text");
    EXPECT_EQ(std::u16string(editor->GetText().View()), u"x + 1");
    EXPECT_EQ(CountPictures(editor), 0);

    paste(); // "Text"
    // The caret stands behind the first pasted text, so the second copy follows it directly.
    EXPECT_EQ(std::u16string(editor->GetText().View()), u"x + 1x + 1");
    EXPECT_EQ(CountPictures(editor), 0);
    paste(); // "Graphics"
    EXPECT_EQ(CountPictures(editor), 1);

    // Text from the program's own editor is pasted without asking.
    PutOnClipboard(true, true);
    paste();
    // Still the three questions from before: the own text format settled the choice without a
    // fourth, and no second picture was added.
    EXPECT_EQ(messages.m_Choices.size(), 3u);
    EXPECT_EQ(CountPictures(editor), 1);
}

TEST_F(TKVViewTest, APastedDiagramBecomesANewActiveDiagramWithTheCopiedSettings)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    ASSERT_TRUE(Focus(editor));
    // These values are set to be recognised after the paste, so they should differ from those of a
    // new diagram.
    DiagDataObj copied;
    copied.m_Points = 33;
    copied.m_Plot0.m_XAxes[0].m_Min = -2;
    copied.m_Plot0.m_XAxes[0].m_Max = 7;
    copied.m_WinXPos = 500; // the new diagram's place is that of any new one
    const std::vector<uint8_t> image = DiagramImage::Write(copied);
    auto* data = new wxCustomDataObject(KVClipboardFormats::Diagram());
    // The data object makes its own copy of the bytes, so the local vector need not outlive the
    // clipboard's use of it.
    data->SetData(image.size(), image.data());
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
    Yield();
    view->GetDocument()->Modify(false);

    RecordingMessages messages;
    wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
    m_Frame->GetEventHandler()->ProcessEvent(paste);
    EXPECT_TRUE(messages.m_Choices.empty());
    const std::vector<TKVGraphControl*> diagrams = view->DiagramWindows();
    ASSERT_EQ(diagrams.size(), 1u);
    TKVGraphControl* diagram = diagrams[0];
    EXPECT_EQ(view->GetActiveDiagram(), diagram);
    EXPECT_EQ(diagram->GetId(), 2001);
    EXPECT_EQ(diagram->m_DiagData.m_Points, 33u);
    EXPECT_DOUBLE_EQ(diagram->m_DiagData.m_Plot0.m_XAxes[0].m_Min, -2);
    EXPECT_DOUBLE_EQ(diagram->m_DiagData.m_Plot0.m_XAxes[0].m_Max, 7);
    // The expected place is read from a fresh DiagDataObj, so the check holds whatever the default
    // is and fails if the copied 500 came through.
    EXPECT_EQ(diagram->m_DiagData.m_WinXPos, DiagDataObj().m_WinXPos);
    EXPECT_TRUE(view->GetDocument()->IsModified());
}

} // namespace
