// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConfigStore.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

/// wxFileConfig writes its file through a temporary file beside it, which
/// fails when the folder does not exist yet (a fresh account has no
/// "~/.config"); this subclass makes the folder before each flush.
class UserFileConfig : public wxFileConfig {
public:
    UserFileConfig(const wxString& appName, const wxString& localFile, const wxString& globalFile)
        : wxFileConfig(appName, wxEmptyString, localFile, globalFile,
                       wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE)
        , m_localFile(localFile)
    {
    }

    ~UserFileConfig() override
    {
        // The base destructor flushes too, but only after this object's part is
        // gone; flush here so the folder is made first.
        UserFileConfig::Flush();
    }

    bool Flush(bool currentOnly = false) override
    {
        const wxFileName file(m_localFile);
        if (!file.DirExists())
            wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return wxFileConfig::Flush(currentOnly);
    }

private:
    wxString m_localFile;
};

} // namespace

ConfigFolders ConfigFolders::ForCurrentUser()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    ConfigFolders folders;
    folders.m_UserDir = paths.GetUserConfigDir();
    folders.m_SystemDir = paths.GetConfigDir();
    return folders;
}

wxString ConfigStore::UserFile(const wxString& appName, const ConfigFolders& folders)
{
    return wxFileName(folders.m_UserDir, appName + ".conf").GetFullPath();
}

wxString ConfigStore::SystemFile(const wxString& appName, const ConfigFolders& folders)
{
    return wxFileName(folders.m_SystemDir, appName + ".conf").GetFullPath();
}

std::unique_ptr<wxFileConfig> ConfigStore::Open(const wxString& appName, const ConfigFolders& folders)
{
    auto config = std::make_unique<UserFileConfig>(appName, UserFile(appName, folders), SystemFile(appName, folders));
    config->SetExpandEnvVars(false);
    return config;
}
