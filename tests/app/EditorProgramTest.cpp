// SPDX-License-Identifier: GPL-3.0-or-later
// The program started as from the command line: keys typed into the main
// editor of its new document are typeset there, and the plain line view
// above it shows the caret line. Runs under Xvfb with the program's own
// application object.
#include "app/KVDocManager.h"
#include "app/KVMDIChildFrame.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "editor/TKVEditPlainView.h"
#include "editor/TKVEditSearch.h"
#include "platform/ConfigStore.h"
#include "view/TKVView.h"

#include "tests/app/ProgramSession.h"
#include "tests/support/EditorWindowSupport.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/fdrepdlg.h>
#include <wx/textctrl.h>

using namespace editortest;

namespace {

TEST(EditorProgram, TypedLineIsTypesetAndMirroredInThePlainView)
{
    TempDir dir;
    MyApp& app = wxGetApp();
    ConfigFolders folders;
    folders.m_UserDir = dir.Path() + "/config";
    folders.m_SystemDir = dir.Path() + "/etc";
    app.SetConfigFolders(folders);
    ASSERT_TRUE(app.StartUp(wxArrayString(), dir.Path() + "/kalvora"));
    Yield();

    wxDocument* doc = app.GetDocManager()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
    ASSERT_NE(view, nullptr);
    TKVEdit* edit = view->GetMainEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetId(), 1000);
    EXPECT_EQ(edit->GetMode(), 4);
    auto* frame = wxDynamicCast(view->GetFrame(), KVMDIChildFrame);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetMainWindow(), edit);
    edit->SetFocus();
    Yield();

    Type(edit, u"[f](x) = x\\2 + SIN(X)^2");
    Yield();
    EXPECT_EQ(Text(*edit), u"[f](x) = x\\2 + SIN(X)^2");
    const BruchType& line = edit->Model().Line(1);
    ASSERT_FALSE(line.HasError);
    const int u = edit->GetHalfLineUnit();
    const int height = edit->LineUnits(1) * u;
    EXPECT_GT(height, 2 * u); // the fraction makes the line taller

    // On the picture: the bar of x over 2 is a row of dark pixels.
    const wxImage image = edit->RenderToBitmap().ConvertToImage();
    int bars = 0;
    for (int y = 0; y < height; ++y)
        bars += LongestDarkRun(image, y, TKVEdit::kTextLeft, TKVEdit::kTextLeft + line.Width) >= 5;
    EXPECT_GT(bars, 0);

    // Shift+Left selects the last character; the plain view shows the line
    // without typesetting, with that character selected.
    Key(edit, WXK_LEFT, true);
    TKVEditPlainView* plain = frame->GetPlainView();
    ASSERT_NE(plain, nullptr);
    if (app.GetMainFrame()->GetActiveChild() != frame || wxWindow::FindFocus() != edit)
        plain->Mirror(edit); // the display gave the focus elsewhere
    Yield();
    EXPECT_EQ(plain->GetValue(), "[f](x) = x\\2 + SIN(X)^2");
    long from = 0, to = 0;
    plain->GetSelection(&from, &to);
    EXPECT_EQ(from, 22);
    EXPECT_EQ(to, 23);

    // Undo through the keyboard empties the line again.
    Key(edit, 'Z', false, true);
    EXPECT_EQ(Text(*edit), u"");
    doc->Modify(false);
    Yield();

    // The program ends as the user ends it, so the next test starts afresh.
    EXPECT_TRUE(app.GetMainFrame()->Close());
    Yield();
    wxTheApp->ProcessIdle();
    app.ShutDown();
}

TEST(EditorProgram, FindDialogButtonsSearchTheMainEditor)
{
    // The dialog's buttons send their events to the dialog first, where the
    // frame's routing sees them before the editor that opened the dialog.
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    auto* view = wxDynamicCast(wxGetApp().GetDocManager()->GetCurrentDocument()->GetFirstView(), TKVView);
    ASSERT_NE(view, nullptr);
    TKVEditSearch* edit = view->GetMainEditor();
    edit->SetFocus();
    Yield();
    Type(edit, u"[f] = SIN(x)");
    Key(edit, WXK_RETURN);
    Type(edit, u"[g] = x");
    edit->SetSelection(0, 0, false);
    edit->OpenFindDialog(TKVEditSearch::kFind);
    wxFindReplaceDialog* dialog = edit->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    Yield();

    wxTextCtrl* text = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if (!text)
            text = wxDynamicCast(child, wxTextCtrl);
    ASSERT_NE(text, nullptr);
    text->SetValue("SIN");
    wxCommandEvent press(wxEVT_BUTTON, wxID_FIND);
    press.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(press);
    Yield();
    int from = 0, to = 0;
    edit->GetSelection(from, to);
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 9);

    // Pressed again the search goes on and, finding no more, says so.
    RecordingMessages messages;
    dialog->GetEventHandler()->ProcessEvent(press);
    Yield();
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Cannot find string 'SIN' !");
    edit->GetSelection(from, to);
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 9);

    // Cancel closes it, and the editor can open a new one.
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(cancel);
    Yield();
    EXPECT_EQ(edit->GetFindDialog(), nullptr);
    edit->Clear();
}

} // namespace
