// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog on settings of its own, driven through its controls and
// button events without a modal loop.
#include "app/services/AppSettings.h"
#include "dialogs/TKVOptionenDlg.h"
#include "platform/ConfigStore.h"
#include "resources/EmbeddedResources.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <vector>

namespace {

// Checks that the options dialog and the registered settings agree in both directions. A test
// prepares the settings, creates the dialog, which shows them in its controls, and sends button
// events directly, so no modal loop is needed. OK stores the controls and enters the default path;
// Reset puts the stored defaults into effect at once, and a later Cancel does not take them back.
// The fixture keeps the configuration in a temporary folder and restores the working directory
// after each test.
class OptionsUnderTest : public TKVOptionenDlg {
public:
    std::vector<int> m_endings;
    void EndModal(int code) override { m_endings.push_back(code); }

    // Gives null for a missing name or a control of another class. Setting a box from code sends
    // no event, so such a change reaches the settings when OK reads the controls.
    wxCheckBox* Box(const char* name) { return wxDynamicCast(FindWindow(XRCID(name)), wxCheckBox); }
    void Press(const char* name)
    {
        wxWindow* button = FindWindow(XRCID(name));
        ASSERT_NE(button, nullptr) << name;
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
};

class OptionenDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wxXmlResource::Get()->InitAllHandlers();
        InitEmbeddedResources();
    }
    void SetUp() override
    {
        // Both folders lie in the test's own directory, so the defaults come from files the test
        // wrote and not from the user's configuration.
        ConfigFolders folders;
        folders.m_UserDir = m_dir.File("config");
        folders.m_SystemDir = m_dir.File("etc");
        m_settings.SetConfigFolders(folders);
        AppSettings::Register(&m_settings);
        m_cwd = wxGetCwd();
    }
    void TearDown() override
    {
        AppSettings::Register(nullptr);
        // The working directory belongs to the whole process; without this, the folder entered by
        // one test would carry over to the next.
        wxSetWorkingDirectory(m_cwd);
    }

    TempDir m_dir;
    AppSettings m_settings;
    wxString m_cwd;
};

TEST_F(OptionenDlgTest, ControlsShowTheSettingsAndOkWritesThemBack)
{
    // The style is a digit character whose value is a sum of bits: 2 is italic, and 7 has all
    // three set.
    m_settings.m_labelFontStyle = u'2'; // italic only
    m_settings.m_commentFontStyle = u'7'; // all three
    m_settings.m_graphSymb = 0; // bit clear: with symbols
    m_settings.m_graphDarst = 2;
    m_settings.m_diagFlags = 0xF5;
    m_settings.m_graphladen.m_mode = 0xFF;
    // The dialog has no control for 0x800; it is set to show that OK keeps it.
    m_settings.m_options = 0x800 | kOptRealOnly;
    OptionsUnderTest dialog;
    ASSERT_TRUE(dialog.Create(nullptr, 3012, "Options"));
    EXPECT_EQ(dialog.GetId(), 3012);
    EXPECT_FALSE(dialog.Box("ID_LABELBOLD")->GetValue());
    EXPECT_TRUE(dialog.Box("ID_LABELITALIC")->GetValue());
    EXPECT_FALSE(dialog.Box("ID_LABELUNDERLINE")->GetValue());
    EXPECT_TRUE(dialog.Box("ID_COMMENTUNDERLINE")->GetValue());
    EXPECT_TRUE(dialog.Box("ID_GRAPHSYMBOL")->GetValue());
    EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(XRCID("ID_INTERPTSM")), wxRadioButton)->GetValue());
    EXPECT_TRUE(dialog.Box("ID_REALRESULTS")->GetValue());
    EXPECT_TRUE(dialog.Box("ID_DIAGAVAIL")->GetValue());

    dialog.Press("wxID_OK"); // nothing changed
    EXPECT_EQ(dialog.m_endings, std::vector<int>{wxID_OK});
    EXPECT_EQ(m_settings.m_labelFontStyle, u'2');
    EXPECT_EQ(m_settings.m_commentFontStyle, u'7');
    EXPECT_EQ(m_settings.m_graphSymb, 0);
    EXPECT_EQ(m_settings.m_graphDarst, 2);
    // 0xF5 & 0x0F = 0x05: the upper four bits are dropped even though no control was touched.
    EXPECT_EQ(m_settings.m_diagFlags, 0x05); // only the four bits the dialog shows
    // Of 0xFF only the two lowest bits remain.
    EXPECT_EQ(m_settings.m_graphladen.m_mode, 3);
    EXPECT_EQ(m_settings.m_options, 0x800 | kOptRealOnly); // bits the dialog does not show stay

    // OK was only recorded, so the same dialog can be changed and confirmed again.
    dialog.Box("ID_LABELITALIC")->SetValue(false);
    dialog.Box("ID_GRAPHSYMBOL")->SetValue(false);
    dialog.Box("ID_REALRESULTS")->SetValue(false);
    dialog.Box("ID_SW20")->SetValue(true);
    dialog.Press("wxID_OK");
    // With no style left the value is 0 itself, not the digit character '0'.
    EXPECT_EQ(m_settings.m_labelFontStyle, 0);
    EXPECT_EQ(m_settings.m_graphSymb, 1);
    // One OK clears the real-only bit, sets the lower-case bit and leaves 0x800 alone.
    EXPECT_EQ(m_settings.m_options, 0x800 | kOptLowerCaseNames);
}

TEST_F(OptionenDlgTest, ALongDefaultPathIsKeptWholeAndEntered)
{
    wxString path = m_dir.Path();
    // Each round adds 26 characters, so the loop stops at 241 to 266. The length comes from nested
    // folders because common file systems limit a single name to 255 bytes.
    while (path.length() <= 240)
        path += "/a-rather-long-folder-name";
    ASSERT_TRUE(wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL));
    OptionsUnderTest dialog;
    ASSERT_TRUE(dialog.Create(nullptr, 3012, "Options"));
    wxDynamicCast(dialog.FindWindow(XRCID("ID_ERGEBNIS")), wxTextCtrl)->ChangeValue(path);
    dialog.Press("wxID_OK");
    EXPECT_EQ(m_settings.m_filePath, path);
    EXPECT_EQ(wxGetCwd(), path);
}

TEST_F(OptionenDlgTest, ResetThenCancelLeavesTheFactoryDefaultsInEffect)
{
    {
        // The folder must exist before the defaults file can be written into it.
        wxFileName::Mkdir(m_dir.File("config"), 0700, wxPATH_MKDIR_FULL);
        wxFileConfig defaults(wxEmptyString, wxEmptyString,
                              ConfigStore::UserFile(ConfigStore::kDefaultsName, m_settings.GetConfigFolders()),
                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        defaults.Write("/Formats/Options", 0x221L);
        defaults.Write("/Diagram/UndoCount", 7L);
        // The values have to be on disk before Reset reads them.
        defaults.Flush();
    }
    // Both values differ from the defaults file, so a Reset without effect would be noticed.
    m_settings.m_options = 0;
    m_settings.m_undoCount = 50;
    OptionsUnderTest dialog;
    ASSERT_TRUE(dialog.Create(nullptr, 3012, "Options"));
    EXPECT_FALSE(dialog.Box("ID_WARN_SOLVE")->GetValue());
    dialog.Press("ID_RESET");
    EXPECT_TRUE(dialog.Box("ID_WARN_SOLVE")->GetValue()) << "the controls show the defaults";
    dialog.Press("wxID_CANCEL");
    EXPECT_EQ(dialog.m_endings, std::vector<int>{wxID_CANCEL});
    // Cancel discards edits in the controls, but Reset had already changed the settings
    // themselves.
    EXPECT_EQ(m_settings.m_options, 0x221);
    EXPECT_EQ(m_settings.m_undoCount, 7);
}

} // namespace
