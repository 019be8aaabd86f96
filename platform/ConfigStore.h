// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>

/// Where the settings files live: a folder the user writes and a machine-wide
/// folder that is only read. Both are parameters so that tests point them at
/// temporary folders and never touch the real files.
struct ConfigFolders {
    wxString m_UserDir; // "~/.config" (XDG_CONFIG_HOME)
    wxString m_SystemDir; // "/etc"

    /// The folders of the running user, in the XDG layout.
    static ConfigFolders ForCurrentUser();
};

/// Opens the settings of one application name ("Kalvora 6", or the factory
/// defaults "Kalvora 6 defaults") as a file configuration: values are read from
/// "<user dir>/<name>.conf" and, where missing there, from
/// "<system dir>/<name>.conf"; writes go to the user's file only.
///
/// Values keep their group paths ("/Formats/Options"). Environment variables in
/// values are never expanded, so a text with "$" in it reads back unchanged.
class ConfigStore {
public:
    static constexpr const char* kAppName = "Kalvora 6";
    static constexpr const char* kDefaultsName = "Kalvora 6 defaults";

    /// The configuration object; written to disk by Flush or on destruction.
    /// The user's folder is created on the first write when it is missing.
    static std::unique_ptr<wxFileConfig> Open(const wxString& appName, const ConfigFolders& folders);

    static wxString UserFile(const wxString& appName, const ConfigFolders& folders);
    static wxString SystemFile(const wxString& appName, const ConfigFolders& folders);
};
