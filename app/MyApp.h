// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppSettings.h"

#include <wx/app.h>

/// The application object: starts the program and owns the process-wide state.
class MyApp : public wxApp, public AppSettings {
public:
    bool OnInit() override;
};

wxDECLARE_APP(MyApp);
