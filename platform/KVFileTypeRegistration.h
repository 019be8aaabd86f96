// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

class KVRegistryStore;

/// Receives the error boxes of registration. Registration runs before any
/// window exists (often without a display), so the program reports them on
/// the terminal; tests collect them.
class KVRegistrationReporter {
public:
    virtual ~KVRegistrationReporter() = default;
    virtual void ShowError(const wxString& text, const wxString& caption) = 0;
};

/// One row of the registration table: a key below the classes root, the value
/// name (empty: the key's default value) and the data, or no data when the row
/// only creates its key.
struct KVRegistrationRow {
    const char* m_Key;
    const char* m_ValueName;
    const char* m_Data; // null: key only
};

/// The document type ".rud", registered as a fixed table of keys and values in
/// the classes store, then exported to the desktop (KVDesktopExport); removal
/// deletes both. Data beginning with "$" are expanded: "$w" the system folder
/// (with a trailing slash), "$p" the program path in quotation marks, "$P" the
/// program path as it is.
class KVFileTypeRegistration {
public:
    static constexpr int kRowCount = 15;
    static const KVRegistrationRow kRows[kRowCount];

    /// store: the classes store; reporter: the error boxes; dataHome: where the
    /// desktop files go (empty: no desktop export, as in tests of the table).
    KVFileTypeRegistration(KVRegistryStore& store, KVRegistrationReporter& reporter, const wxString& dataHome);

    /// Writes the table. programPath must be the absolute path of the program.
    /// With logPath not empty the failures are also written, one line each, to
    /// that file (created or emptied; registration goes on without a log when
    /// it cannot be created). Without a log the first key that cannot be
    /// created ends the registration. True when every row was written.
    bool RegisterFileType(const wxString& programPath, const wxString& logPath = wxString());

    /// Deletes the keys of the table, children first (a key named by two rows
    /// in a row is deleted once), then the desktop files. True when every key
    /// was deleted.
    bool UnregisterFileType();

    /// The expansion of a row's data.
    static wxString ExpandData(const wxString& data, const wxString& programPath, const wxString& systemFolder);

    /// Folder that "$w" names; on this platform the folder of system programs.
    void SetSystemFolder(const wxString& folder) { m_SystemFolder = folder; }
    /// Whether the desktop caches are rebuilt after export and removal.
    void SetRunDesktopTools(bool run) { m_RunTools = run; }

    /// Whether the table's document key is registered in the store.
    static bool IsRegistered(const KVRegistryStore& store);

private:
    bool CreateKey(const wxString& key);
    bool SetKeyValue(const wxString& key, const wxString& valueName, const wxString& text);

    KVRegistryStore& m_Store;
    KVRegistrationReporter& m_Reporter;
    wxString m_DataHome;
    wxString m_SystemFolder = "/usr/bin/";
    bool m_RunTools = true;
};
