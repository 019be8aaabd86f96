// SPDX-License-Identifier: GPL-3.0-or-later
// The editor dialog loaded from the resources, driven through its buttons
// and commands without a modal loop.
#include "tests/support/ClipboardSupport.h"
#include "tests/support/EditorWindowSupport.h"

#include "editor/TKVEditDlg.h"
#include "platform/KVClipboardWatch.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/docview.h>
#include <wx/xrc/xmlres.h>

using namespace editortest;
using cliptest::ClipboardText;

namespace {

// Replaces what the clipboard holds and reports the change, so that the dialog's next idle update
// looks at it again. An empty text clears the clipboard instead of storing an empty string, which
// is how the tests bring about the state where Paste is disabled.
void PutOnClipboard(const wxString& text)
{
    if (wxTheClipboard->Open()) {
        if (text.empty())
            wxTheClipboard->Clear();
        else
            wxTheClipboard->SetData(new wxTextDataObject(text));
        // The data object is not deleted here: SetData hands it over to the clipboard.
        wxTheClipboard->Close();
    }
    // As the program's own writes do; the owner change may come later.
    KVClipboardWatch::Get().Touch();
    Yield();
}

/// The print command as the current view receives it.
class PrintingView : public wxView {
public:
    // Pure virtual in wxView, so it needs a body before the class can be created.
    void OnDraw(wxDC*) override { }
    // The focus is noted while the command is handled, since it may have moved by the time the
    // test looks.
    void OnPrint(wxCommandEvent&) { m_focus = wxWindow::FindFocus(), ++m_prints; }
    wxWindow* m_focus = nullptr;
    int m_prints = 0;
    wxDECLARE_EVENT_TABLE();
};
// Print reaches the view as a menu command with wxID_PRINT, so a dialog that sent another event
// type or id would leave m_prints at 0.
wxBEGIN_EVENT_TABLE(PrintingView, wxView)
    EVT_MENU(wxID_PRINT, PrintingView::OnPrint)
wxEND_EVENT_TABLE()

class EditDlg : public testing::Test {
protected:
    // Runs once, before the first test: the handlers and the embedded resources must be there
    // before SetUp creates a dialog from them.
    static void SetUpTestSuite()
    {
        wxXmlResource::Get()->InitAllHandlers();
        InitEmbeddedResources();
    }
    void SetUp() override
    {
        m_dialog = new TKVEditDlg;
        // A fatal failure here skips the test body, but TearDown still runs; m_dialog is already
        // set by then.
        ASSERT_TRUE(m_dialog->Create(nullptr, 7100, "Values"));
        m_edit = m_dialog->GetEditor();
        ASSERT_NE(m_edit, nullptr);
        m_dialog->Show();
        Yield();
    }
    void TearDown() override
    {
        // A window is ended with Destroy and not with delete, as events for it may still be
        // waiting; Yield gives the toolkit a turn before the next test.
        m_dialog->Destroy();
        Yield();
    }
    // Null when the id is not found or belongs to a control that is not a button.
    wxButton* Button(int id) { return wxDynamicCast(m_dialog->FindWindow(id), wxButton); }
    void Press(int id)
    {
        // Sent straight to the dialog and handled before this returns. The native button is
        // bypassed, so a press works on a disabled button too and says nothing about its state.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(Button(id));
        m_dialog->GetEventHandler()->ProcessEvent(event);
    }
    void Idle()
    {
        // Delivers one idle event at a known moment, so the checks on button states do not depend
        // on when the event loop falls idle.
        wxIdleEvent idle;
        m_dialog->GetEventHandler()->ProcessEvent(idle);
    }

    TKVEditDlg* m_dialog = nullptr;
    TKVEdit* m_edit = nullptr;
};

TEST_F(EditDlg, HoldsADialogEditorAndTheSixButtons)
{
    EXPECT_EQ(m_dialog->GetId(), 7100);
    EXPECT_EQ(m_dialog->GetTitle(), "Values");
    EXPECT_EQ(m_edit->GetMode(), 1);
    EXPECT_EQ(m_edit->GetName(), "KV-Edit");
    EXPECT_EQ(m_edit->GetId(), XRCID("ID_SOLVEDIT"));
    // Several ids do not match their labels: wxID_NO is Copy, wxID_YES is Paste and IDIGNORE is
    // Print. The other tests press buttons by these ids.
    const std::pair<int, const char*> buttons[] = {
        {wxID_OK, "OK"},     {XRCID("IDIGNORE"), "Print"}, {wxID_NO, "Copy"},
        {wxID_YES, "Paste"}, {wxID_CANCEL, "Cancel"},      {wxID_HELP, "Help"},
    };
    for (const auto& [id, label] : buttons) {
        ASSERT_NE(Button(id), nullptr) << label;
        EXPECT_EQ(Button(id)->GetLabelText(), label);
    }
    EXPECT_EQ(m_dialog->GetDefaultButton(), Button(wxID_OK));
    // The editor row grows with the dialog.
    const wxSize before = m_edit->GetSize();
    // All of the 100 by 80 added to the dialog must go to the editor, so the button row may not
    // take any of the height.
    m_dialog->SetSize(m_dialog->GetSize() + wxSize(100, 80));
    m_dialog->Layout();
    EXPECT_EQ(m_edit->GetSize(), before + wxSize(100, 80));
}

TEST_F(EditDlg, DisabledButtonsStayDisabledWhileCopyWorks)
{
    // With text on the clipboard Paste would normally be enabled, so its disabled state below
    // comes from EnableButtons alone.
    PutOnClipboard("x = 1");
    m_dialog->EnableButtons(false);
    // An idle update must not enable the buttons again behind EnableButtons(false).
    Idle();
    EXPECT_FALSE(Button(wxID_OK)->IsEnabled());
    EXPECT_FALSE(Button(wxID_YES)->IsEnabled());
    EXPECT_FALSE(Button(XRCID("IDIGNORE"))->IsEnabled());
    EXPECT_TRUE(Button(wxID_NO)->IsEnabled());
    // OK is checked at once, Paste and Print only after an idle update.
    m_dialog->EnableButtons(true);
    EXPECT_TRUE(Button(wxID_OK)->IsEnabled());
    Idle();
    EXPECT_TRUE(Button(wxID_YES)->IsEnabled());
    EXPECT_TRUE(Button(XRCID("IDIGNORE"))->IsEnabled());
    // The buttons are switched on by now, so only the empty clipboard can disable Paste.
    PutOnClipboard("");
    Idle();
    EXPECT_FALSE(Button(wxID_YES)->IsEnabled());
}

TEST_F(EditDlg, IdleUpdatesLeaveTheClipboardAloneUntilItChanges)
{
    PutOnClipboard("x = 1");
    Idle();
    EXPECT_TRUE(Button(wxID_YES)->IsEnabled());
    // Held open here, the clipboard cannot be opened again: an idle update
    // that opened it would fail its assertion.
    ASSERT_TRUE(wxTheClipboard->Open());
    for (int i = 0; i < 20; ++i)
        Idle();
    // PutOnClipboard opens the clipboard itself, so it has to be released first.
    wxTheClipboard->Close();
    EXPECT_TRUE(Button(wxID_YES)->IsEnabled());
    PutOnClipboard("");
    Idle();
    EXPECT_FALSE(Button(wxID_YES)->IsEnabled());
}

TEST_F(EditDlg, CopyWithoutSelectionCopiesTheWholeTextAndPasteInserts)
{
    m_edit->InsertText(RVPStr(u"a = 1\r\nb = 2"), false, false, false);
    // An empty selection inside the text: Copy then takes everything and leaves it selected, from
    // 0 to the text's length.
    m_edit->SetSelection(3, 3, false);
    Press(wxID_NO);
    EXPECT_EQ(ClipboardText(), "a = 1\nb = 2");
    int from = 0, to = 0;
    m_edit->GetSelection(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, m_edit->GetTextLength());

    // Paste chosen from the editor's menu reaches the dialog.
    PutOnClipboard("c");
    // Copy left the whole text selected; without this the paste would replace it instead of
    // inserting at the start.
    m_edit->SetSelection(0, 0, false);
    wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
    paste.SetEventObject(m_edit);
    m_edit->GetEventHandler()->ProcessEvent(paste);
    EXPECT_EQ(Text(*m_edit), u"ca = 1\r\nb = 2");
    // The clipboard still holds "c", so the button adds a second one.
    Press(wxID_YES);
    EXPECT_EQ(Text(*m_edit), u"cca = 1\r\nb = 2");
}

TEST_F(EditDlg, PrintAsksTheCurrentViewWithTheDialogsEditorFocused)
{
    wxDocManager manager;
    auto* view = new PrintingView; // deleted below
    // There is no document behind the view, so it is made the current one by hand.
    manager.ActivateView(view, true);
    ASSERT_EQ(manager.GetCurrentView(), view);
    Press(XRCID("IDIGNORE"));
    EXPECT_EQ(view->m_prints, 1);
    EXPECT_EQ(view->m_focus, m_edit);
    // The view must stop being the current one before it is deleted, or the manager would keep a
    // pointer to a deleted object.
    manager.ActivateView(view, false);
    delete view;
}

} // namespace
