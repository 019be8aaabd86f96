// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

#include <map>
#include <vector>

/// A small keyed store with the semantics of the Windows classes registry, kept
/// in one file under the user's data folder: keys form a tree by their
/// backslash-separated paths, each key holds named string values (the empty
/// name is the key's default value), creating a key creates its missing
/// parents, and deleting a key fails while it has subkeys. Key and value names
/// compare without regard to case, as the registry does. Every change is
/// written to the file at once (through a temporary file, so a crash never
/// leaves half a store); the file is removed when the last key goes.
///
/// Results are Windows error codes, so callers can show them as the registry
/// would: 0 success, 2 no such key, 5 refused (subkeys left, or the file could
/// not be written), 87 an invalid key path.
class KVRegistryStore {
public:
    static constexpr int kOk = 0;
    static constexpr int kNotFound = 2;
    static constexpr int kAccessDenied = 5;
    static constexpr int kInvalidParameter = 87;

    /// Opens the store kept in filePath (missing file: empty store).
    explicit KVRegistryStore(const wxString& filePath);

    /// The store file of the user: <data home>/Kalvora/classes-root.reg, where
    /// the data home is $XDG_DATA_HOME or ~/.local/share.
    static wxString DefaultFilePath();
    /// $XDG_DATA_HOME when set and absolute, else $HOME/.local/share.
    static wxString UserDataHome();

    int CreateKey(const wxString& key);
    /// Sets a string value of an existing key (valueName empty: default value).
    int SetValue(const wxString& key, const wxString& valueName, const wxString& data);
    /// Deletes a key without subkeys, with its values.
    int DeleteKey(const wxString& key);

    bool KeyExists(const wxString& key) const;
    bool GetValue(const wxString& key, const wxString& valueName, wxString& data) const;
    /// Every key path in the spelling it was created with, sorted.
    std::vector<wxString> GetKeys() const;
    /// The value names of a key (empty name for the default value).
    std::vector<wxString> GetValueNames(const wxString& key) const;

    const wxString& GetFilePath() const { return m_FilePath; }

private:
    struct Key {
        wxString m_Path; // as created
        std::map<wxString, std::pair<wxString, wxString>> m_Values; // folded name -> (name, data)
    };

    static bool NormaliseKey(const wxString& key, wxString& path);
    static wxString Fold(const wxString& text) { return text.Lower(); }
    bool HasSubkeys(const wxString& foldedPath) const;
    void Load();
    bool Save() const;

    wxString m_FilePath;
    std::map<wxString, Key> m_Keys; // folded path -> key
};
