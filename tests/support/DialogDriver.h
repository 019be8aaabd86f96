// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/DialogSupport.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

/// Plays the user of the modal dialogs opened while it lives: each dialog
/// that enters its modal run gets the next script, run inside that modal
/// loop; a script that does not end the dialog, and a dialog without a
/// script, are cancelled. The titles and ids of the dialogs are kept.
class DialogDriver : public wxModalDialogHook {
public:
    using Script = std::function<void(wxDialog&)>;

    // From here on the toolkit calls Enter for each dialog about to run modally. The destructor
    // ends that, so no later dialog reaches a driver that is gone.
    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }

    // Scripts are used up in the order the dialogs open. A dialog opened from within a running
    // script takes the next one in the queue.
    DialogDriver& Then(Script script)
    {
        m_Scripts.push_back(std::move(script));
        return *this;
    }

    // Both lists grow together in opening order, so the same index means the same dialog, scripted
    // or not.
    std::vector<wxString> m_Titles;
    std::vector<int> m_Ids;

    // ---- What a user does in a dialog -------------------------------------
    static wxWindow* Control(wxDialog& d, const char* name)
    {
        wxWindow* w = d.FindWindow(wxXmlResource::GetXRCID(name));
        // Only an expectation, since a function returning a value cannot use ASSERT_NE. The null
        // pointer still goes back, and callers must cope with it.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void Press(wxDialog& d, int id) { dialogtest::Press(d, id); }
    static void Press(wxDialog& d, const char* name) { Press(d, wxXmlResource::GetXRCID(name)); }
    static void Check(wxDialog& d, const char* name, bool on)
    {
        auto* box = wxDynamicCast(Control(d, name), wxCheckBox);
        // A failed assertion leaves only this helper; the script that called it goes on.
        ASSERT_NE(box, nullptr) << name;
        // Setting the value from code sends no event, so the click's event is sent by hand. The
        // value comes first because a handler may read it from the control.
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    static void Choose(wxDialog& d, const char* radioName)
    {
        auto* radio = wxDynamicCast(Control(d, radioName), wxRadioButton);
        ASSERT_NE(radio, nullptr) << radioName;
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    static void Select(wxDialog& d, const char* choiceName, int entry)
    {
        auto* choice = wxDynamicCast(Control(d, choiceName), wxChoice);
        ASSERT_NE(choice, nullptr) << choiceName;
        choice->SetSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(entry);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    /// Types text over a field's content (its text-changed event follows).
    static void Type(wxDialog& d, const char* name, const wxString& text)
    {
        auto* field = wxDynamicCast(Control(d, name), wxTextCtrl);
        ASSERT_NE(field, nullptr) << name;
        field->SetValue(text);
    }
    static wxString Text(wxDialog& d, const char* name)
    {
        auto* field = wxDynamicCast(Control(d, name), wxTextCtrl);
        // The marker tells a missing field from an empty one.
        return field ? field->GetValue() : wxString("<none>");
    }
    static bool Checked(wxDialog& d, const char* name)
    {
        if (auto* box = wxDynamicCast(Control(d, name), wxCheckBox))
            return box->GetValue();
        if (auto* radio = wxDynamicCast(Control(d, name), wxRadioButton))
            return radio->GetValue();
        return false;
    }
    static bool Enabled(wxDialog& d, const char* name)
    {
        wxWindow* w = Control(d, name);
        // Asks for the control's own state, which a disabled parent does not change.
        return w && w->IsThisEnabled();
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_Titles.push_back(dialog->GetTitle());
        m_Ids.push_back(dialog->GetId());
        Script script;
        if (!m_Scripts.empty()) {
            script = std::move(m_Scripts.front());
            m_Scripts.pop_front();
        }
        // Enter runs before the modal loop starts, so the work is queued on the dialog and runs
        // once the loop handles events. The script is captured by copy because the local one ends
        // with this call.
        dialog->CallAfter([dialog, script] {
            if (script)
                script(*dialog);
            // Still modal means that the script left the dialog open or that there was none.
            // Without the cancel, ShowModal would wait forever for a user.
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        // wxID_NONE lets the dialog open as usual; any other value would become the result of
        // ShowModal without showing it.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { }

private:
    std::deque<Script> m_Scripts;
};
