// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the toolkit with the program's own application object, so that the
// frames, the document manager and the views can reach it through wxGetApp.
// The start-up itself is run by the tests (MyApp::StartUp). Runs under Xvfb.
#include "app/MyApp.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/init.h>

namespace {

class ShellTestApp : public MyApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // An assertion of the toolkit must fail the run, not wait for a click on
    // its message box.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE() << "toolkit assertion: " << file << ":" << line << " " << func << " " << cond << " " << msg;
        });
    wxApp::SetInstance(new ShellTestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
