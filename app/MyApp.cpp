// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MyApp.h"

#include <wx/frame.h>

// The entry point lives in main.cpp, so that tests can link this library.
wxIMPLEMENT_APP_NO_MAIN(MyApp);

bool MyApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kalvora", wxDefaultPosition, wxSize(900, 650));
    frame->Show(); // owned by the toolkit: destroyed when the user closes it
    return true;
}
