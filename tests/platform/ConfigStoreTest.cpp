// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConfigStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cstdlib>

namespace {

// The file configuration asks the standard paths for folders: base toolkit only.
class WxBaseEnvironment : public testing::Environment {
    // Starts the toolkit when the environment object is constructed and releases it when that
    // object is destroyed.
    wxInitializer m_init;
};
// The static initialiser registers the environment before main runs. GoogleTest takes ownership of
// the object, so it must not be deleted here.
const auto* const g_wxBase = testing::AddGlobalTestEnvironment(new WxBaseEnvironment);

// GoogleTest constructs a new fixture for each test, so no test sees the files of another.
class ConfigStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = m_dir.Path();
        m_folders.m_UserDir = m_root + "/home/.config"; // does not exist yet
        m_folders.m_SystemDir = m_root + "/etc";
        // Only the system folder is made here, because a test writes a file into it directly. The
        // user folder stays missing so that the store has to create it.
        wxFileName::Mkdir(m_folders.m_SystemDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }

    TempDir m_dir{"kv_config"};
    wxString m_root;
    ConfigFolders m_folders;
};

TEST_F(ConfigStoreTest, FileNamesCarryTheApplicationName)
{
    EXPECT_EQ(ConfigStore::UserFile(ConfigStore::kAppName, m_folders), m_root + "/home/.config/Kalvora 6.conf");
    EXPECT_EQ(ConfigStore::SystemFile(ConfigStore::kDefaultsName, m_folders), m_root + "/etc/Kalvora 6 defaults.conf");
}

TEST_F(ConfigStoreTest, WritesMakeTheUserFolderAndLeaveTextUnexpanded)
{
    // An unknown variable could be left as it stands even by code that expands; with a value set,
    // an expansion would show up in the text read back.
    setenv("KV_TEST_VAR", "expanded", 1);
    {
        // The block ends the store's life before the file is looked for, and the second store then
        // has to read the values from disk.
        auto config = ConfigStore::Open(ConfigStore::kAppName, m_folders);
        config->Write("/Formats/FilePath", "$KV_TEST_VAR/${KV_TEST_VAR}/%KV_TEST_VAR%");
        config->Write("/Formats/Options", 1135L);
    } // written on destruction
    ASSERT_TRUE(wxFileExists(ConfigStore::UserFile(ConfigStore::kAppName, m_folders)));

    auto config = ConfigStore::Open(ConfigStore::kAppName, m_folders);
    EXPECT_EQ(config->Read("/Formats/FilePath", ""), "$KV_TEST_VAR/${KV_TEST_VAR}/%KV_TEST_VAR%");
    EXPECT_EQ(config->ReadLong("/Formats/Options", 0), 1135);
}

TEST_F(ConfigStoreTest, MachineWideValuesFillGapsButAreNeverWritten)
{
    const wxString systemFile = ConfigStore::SystemFile(ConfigStore::kAppName, m_folders);
    {
        // The file object closes at the end of the block, so the content is complete before the
        // store opens.
        wxFile file(systemFile, wxFile::write);
        file.Write("[Diagram]\nUndoCount=50\n[Formats]\nOptions=5\n");
    }
    auto config = ConfigStore::Open(ConfigStore::kAppName, m_folders);
    EXPECT_EQ(config->ReadLong("/Diagram/UndoCount", 0), 50);
    config->Write("/Diagram/UndoCount", 7L);
    // The first store is still alive when the second one opens, so its value must be flushed to be
    // found on disk.
    config->Flush();
    EXPECT_EQ(config->ReadLong("/Diagram/UndoCount", 0), 7);

    auto reopened = ConfigStore::Open(ConfigStore::kAppName, m_folders);
    EXPECT_EQ(reopened->ReadLong("/Diagram/UndoCount", 0), 7);
    // Options was never written by the user, so the value 5 still comes from the system file,
    // while UndoCount is now covered by the user's 7.
    EXPECT_EQ(reopened->ReadLong("/Formats/Options", 0), 5);
    wxFile file(systemFile);
    wxString text;
    file.ReadAll(&text);
    EXPECT_EQ(text, "[Diagram]\nUndoCount=50\n[Formats]\nOptions=5\n");
}

TEST_F(ConfigStoreTest, CurrentUserFoldersFollowXdg)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Setting the variable may invalidate the pointer from getenv, so the text is copied first.
    // Afterwards the pointer only tells whether the variable existed, which separates an unset
    // variable from an empty one.
    const wxString savedValue = saved ? wxString(saved) : wxString();
    setenv("XDG_CONFIG_HOME", (m_root + "/xdg").utf8_str(), 1);
    const ConfigFolders folders = ConfigFolders::ForCurrentUser();
    EXPECT_EQ(folders.m_UserDir, m_root + "/xdg");
    EXPECT_EQ(folders.m_SystemDir, "/etc");
    if (saved)
        setenv("XDG_CONFIG_HOME", savedValue.utf8_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
