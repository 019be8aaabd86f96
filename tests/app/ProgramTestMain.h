// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MyApp.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <cstdio>

/// The test main of the program's window tests: starts the toolkit with the
/// program's own application object, so that the frames, the document
/// manager and the views reach it through wxGetApp, and runs the tests; the
/// tests run the start-up themselves (MyApp::StartUp). Runs under Xvfb.
inline int RunProgramTests(int argc, char** argv)
{
    class TestApp : public MyApp {
    public:
        bool OnInit() override { return true; }
    };
    testing::InitGoogleTest(&argc, argv);
    // An assertion of the toolkit must fail the run, not wait for a click on
    // its message box.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE() << "toolkit assertion: " << file << ":" << line << " " << func << " " << cond << " " << msg;
        });
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
