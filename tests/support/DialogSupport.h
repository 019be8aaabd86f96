// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Driving dialogs and panels through their controls with the events the
// toolkit sends, and loading the program's resources for them.
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

namespace dialogtest {

/// Loads the program's dialogs and panels unless another suite of the same
/// binary has loaded them already.
inline void LoadResources()
{
    wxXmlResource::Get()->InitAllHandlers();
    if (!wxXmlResource::Get()->GetResourceNode("dlgEdit"))
        InitEmbeddedResources();
}

/// The control name below parent, or null when there is none of type T.
template <typename T>
T* Find(wxWindow& parent, const char* name)
{
    return wxDynamicCast(parent.FindWindow(XRCID(name)), T);
}

/// Presses the button id below parent as a click does.
inline void Press(wxWindow& parent, int id)
{
    wxWindow* button = parent.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

/// Selects entry of box as the user does in its list.
inline void Choose(wxComboBox* box, int entry)
{
    box->SetSelection(entry);
    wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(entry);
    box->GetEventHandler()->ProcessEvent(event);
}

} // namespace dialogtest
