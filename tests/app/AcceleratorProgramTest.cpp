// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard shortcuts of the menus, typed on the keyboard of the running
// program with the focus in the document's text: each does what its menu
// entry does. Runs under Xvfb (the keys go through the toolkit as typed).
#include "app/KVDocManager.h"
#include "diagramview/TKVGraphControl.h"
#include "editor/TKVEditSearch.h"

#include "tests/app/MenuDriver.h"
#include "tests/app/ProgramSession.h"
#include "tests/support/ClipboardSupport.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/fdrepdlg.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>

using namespace editortest;
using namespace menutest;

namespace {

/// Lets the program run until done() holds, at most two seconds.
bool Until(const std::function<bool()>& done)
{
    wxStopWatch watch;
    while (!done() && watch.Time() < 2000) {
        wxMilliSleep(10);
        Yield();
    }
    return done();
}

TEST(AcceleratorProgram, AFreshStartTakesTypingIntoItsText)
{
    // The function panel opens beside a new document; what the user types
    // first lands in the text, not in the panel's lists.
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    TKVView* view = ViewOf(wxGetApp().GetDocManager()->GetCurrentDocument());
    ASSERT_NE(view, nullptr);
    TKVEditSearch* edit = view->GetMainEditor();
    ASSERT_TRUE(Until([&] {
        const wxWindow* panel = view->FindSidePanel("pnlFunktionen");
        return panel && panel->IsShown() && wxWindow::FindFocus() == edit;
    }));
    wxUIActionSimulator keys;
    keys.Text("[f] = x^2-2");
    EXPECT_TRUE(Until([&] { return Text(*edit) == u"[f] = x^2-2"; }));
}

TEST(AcceleratorProgram, MenuShortcutsWorkWhileTheTextHasTheFocus)
{
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    KVDocManager& manager = *wxGetApp().GetDocManager();
    TKVView* view = ViewOf(manager.GetCurrentDocument());
    ASSERT_NE(view, nullptr);
    TKVEditSearch* edit = view->GetMainEditor();
    TKVGraphControl* diagram = view->ActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    edit->SetFocus();
    Yield();
    ASSERT_EQ(wxWindow::FindFocus(), edit);
    RecordingMessages messages;
    wxUIActionSimulator keys;
    keys.Text("[f] = x+1");
    ASSERT_TRUE(Until([&] { return Text(*edit) == u"[f] = x+1"; }));

    // Ctrl+G: New graph.
    keys.Char('g', wxMOD_CONTROL);
    ASSERT_TRUE(Until([&] { return diagram->FindGraph(u"f") != nullptr; })) << "Ctrl+G";
    EXPECT_EQ(Text(*edit), u"[f] = x+1") << "the key typed nothing";
    // Ctrl+A, Ctrl+C: the whole text copied.
    keys.Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(Until([&] {
        int from = -1;
        int to = -1;
        edit->GetSelection(from, to);
        return from == 0 && to == edit->GetTextLength();
    })) << "Ctrl+A";
    keys.Char('c', wxMOD_CONTROL);
    EXPECT_TRUE(Until([] { return cliptest::ClipboardText() == "[f] = x+1"; })) << "Ctrl+C";
    // Ctrl+X, then Ctrl+V brings it back.
    keys.Char('x', wxMOD_CONTROL);
    EXPECT_TRUE(Until([&] { return Text(*edit).empty(); })) << "Ctrl+X";
    keys.Char('v', wxMOD_CONTROL);
    EXPECT_TRUE(Until([&] { return Text(*edit) == u"[f] = x+1"; })) << "Ctrl+V";

    // Ctrl+K and Ctrl+L bring the graph up to date with the changed line.
    edit->SetSelection(8, 9, false);
    keys.Char('5');
    ASSERT_TRUE(Until([&] { return Text(*edit) == u"[f] = x+5"; }));
    keys.Char('k', wxMOD_CONTROL);
    EXPECT_TRUE(Until([&] {
        const GraphDataObj* f = diagram->FindGraph(u"f");
        return f && f->YData()[0].m_re == f->XData()[0] + 5;
    })) << "Ctrl+K";
    edit->SetSelection(8, 9, false);
    keys.Char('7');
    ASSERT_TRUE(Until([&] { return Text(*edit) == u"[f] = x+7"; }));
    keys.Char('l', wxMOD_CONTROL);
    EXPECT_TRUE(Until([&] {
        const GraphDataObj* f = diagram->FindGraph(u"f");
        return f && f->YData()[0].m_re == f->XData()[0] + 7;
    })) << "Ctrl+L";

    // Ctrl+F: the search window.
    keys.Char('f', wxMOD_CONTROL);
    ASSERT_TRUE(Until([&] { return edit->GetFindDialog() != nullptr; })) << "Ctrl+F";
    EXPECT_EQ(edit->GetFindDialog()->GetTitle(), "Search Text");
    wxFindDialogEvent close(wxEVT_FIND_CLOSE, edit->GetFindDialog()->GetId());
    close.SetEventObject(edit->GetFindDialog());
    edit->GetEventHandler()->ProcessEvent(close);
    Yield();

    // Ctrl+S: saved under the name given.
    edit->SetFocus();
    Yield();
    const wxString path = program.Dir().File("keys.rud");
    messages.m_FileAnswers = {path};
    keys.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(Until([&] { return wxFileName::FileExists(path); })) << "Ctrl+S";

    // Ctrl+N: a new document; Ctrl+O asks for the file to open.
    keys.Char('n', wxMOD_CONTROL);
    EXPECT_TRUE(Until([&] { return manager.GetDocumentsVector().size() == 2; })) << "Ctrl+N";
    TKVView* fresh = ViewOf(manager.GetCurrentDocument());
    ASSERT_NE(fresh, view);
    fresh->GetMainEditor()->SetFocus();
    Yield();
    const size_t asked = messages.m_Files.size();
    keys.Char('o', wxMOD_CONTROL);
    EXPECT_TRUE(Until([&] { return messages.m_Files.size() == asked + 1; })) << "Ctrl+O";
}

} // namespace
