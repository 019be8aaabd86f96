// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the toolkit on a German desktop (LANG and LC_ALL de_DE.UTF-8, set
// here before anything reads them) with the program's own application object;
// the tests run the start-up themselves (MyApp::StartUp). Runs under Xvfb.
#include "app/MyApp.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <cstdlib>

namespace {

class GermanTestApp : public MyApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE() << "toolkit assertion: " << file << ":" << line << " " << func << " " << cond << " " << msg;
        });
    wxApp::SetInstance(new GermanTestApp);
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
