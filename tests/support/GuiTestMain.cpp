// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the toolkit for window tests. Runs under Xvfb (scripts/test).
// A test that needs the program's own application object installs it itself;
// this one only gives every test a live toolkit and an event loop to yield to.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        // Nobody is there to close a message box: log to standard error, and
        // turn a toolkit assertion into a test failure instead of a modal dialog.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxSetAssertHandler(&GuiTestApp::OnToolkitAssert);
        return true;
    }

private:
    static void OnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                                const wxString& msg)
    {
        ADD_FAILURE_AT(file.utf8_str(), line)
            << "toolkit assertion in " << func.utf8_str() << ": " << cond.utf8_str() << " " << msg.utf8_str();
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
