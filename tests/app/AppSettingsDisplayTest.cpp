// SPDX-License-Identifier: GPL-3.0-or-later
// The stored frame rectangle checked against the real displays (Xvfb 1280 x 1024).
#include "app/services/AppSettings.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>

namespace {

// Writes a [Window] section for each case, reads it through a new AppSettings and compares the
// resulting rectangle. The file stores edges while the settings hold position and size, so
// XMin=100 and XMax=900 give a width of 800. The other two rectangles lie wholly left or right of
// a 1280-wide screen and come back as 0, 0, 639, 479.
TEST(AppSettingsDisplayTest, RectangleOffEveryDisplayFallsBack)
{
    const TempDir root("kv_display");
    ConfigFolders folders{root.File("user"), root.File("etc")};
    struct Case {
        const char* stored;
        wxRect expected;
    };
    const Case cases[] = {
        {"XMin=100\nYMin=80\nXMax=900\nYMax=680\n", wxRect(100, 80, 800, 600)},
        {"XMin=-32000\nYMin=-32000\nXMax=-31840\nYMax=-31969\n", wxRect(0, 0, 639, 479)},
        {"XMin=20000\nYMin=100\nXMax=20800\nYMax=700\n", wxRect(0, 0, 639, 479)},
    };
    for (const Case& c : cases) {
        // wxFile does not create folders, so the user folder has to exist first.
        wxFileName::Mkdir(folders.m_UserDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFile(ConfigStore::UserFile(ConfigStore::kAppName, folders), wxFile::write)
            .Write(wxString("[Window]\n") + c.stored);
        AppSettings settings;
        settings.SetConfigFolders(folders);
        settings.ReadConfiguration(false);
        EXPECT_EQ(wxRect(settings.m_windowLeft, settings.m_windowTop, settings.m_windowWidth, settings.m_windowHeight),
                  c.expected)
            << c.stored;
    }
}

} // namespace
