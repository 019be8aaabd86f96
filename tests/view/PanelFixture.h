// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A document view in a frame of the test's making, with the resources
// loaded, for the side panels: they are driven through their controls and
// real button and list events.
#include "tests/view/DocumentViewHost.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

namespace paneltest {

using editortest::Yield;

class PanelTest : public viewtest::DocumentViewHost {
protected:
    static void SetUpTestSuite() { LoadResources(); }
    void SetUp() override
    {
        PlainSettings();
        m_Settings.m_winSeparators = 0; // "," between arguments, "." in numbers
        DocumentViewHost::SetUp();
        m_FrameSize = wxSize(800, 700);
    }

    /// Runs a view command as the menu gives it.
    static void Command(TKVView* view, const char* name)
    {
        wxCommandEvent event(wxEVT_MENU, XRCID(name));
        view->GetFrame()->GetEventHandler()->ProcessEvent(event);
    }

    template <class T>
    static T* Control(wxWindow* panel, const char* name)
    {
        return wxDynamicCast(panel->FindWindow(XRCID(name)), T);
    }

    /// A click on the button with id, as the toolkit sends it.
    static void Press(wxWindow* panel, int id)
    {
        wxWindow* button = panel->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    static void Press(wxWindow* panel, const char* name) { Press(panel, XRCID(name)); }

    /// Selects entry index of list (a double click with dclick), with the
    /// event the toolkit sends for it.
    static void Pick(wxListBox* list, int index, bool dclick = false)
    {
        list->SetSelection(index);
        wxCommandEvent event(dclick ? wxEVT_LISTBOX_DCLICK : wxEVT_LISTBOX, list->GetId());
        event.SetEventObject(list);
        event.SetInt(index);
        list->GetEventHandler()->ProcessEvent(event);
    }
    static void Pick(wxListBox* list, const wxString& entry, bool dclick = false)
    {
        const int index = list->FindString(entry, true);
        ASSERT_NE(index, wxNOT_FOUND) << entry;
        Pick(list, index, dclick);
    }

    static std::string Entries(wxListBox* list)
    {
        std::string joined;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            joined += (i ? " " : "") + list->GetString(i).utf8_string();
        return joined;
    }

    static std::u16string Text(TKVEdit& editor) { return std::u16string(editor.GetText().View()); }
    static std::pair<int, int> Selected(TKVEdit& editor)
    {
        int from = 0, to = 0;
        editor.GetSelection(from, to);
        return {from, to};
    }
};

} // namespace paneltest
