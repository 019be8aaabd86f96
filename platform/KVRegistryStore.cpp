// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVRegistryStore.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

// Keeps a tree of keys with string values in memory and mirrors it in one tab-separated text file.
// The constructor loads the file into a sorted map keyed by case-folded path, and lookups then
// read the map alone. The writing methods share one course: check the path, alter the map, save
// the whole store, and on a failed save load the file again to drop the change from memory.
// EscapeField and UnescapeField are exact opposites and must change together, or stored text no
// longer reads back as written.
const char* const kHeader = "KalvoraClassesRoot 1";

// One record per line, fields separated by tabs; these escapes keep tabs,
// line breaks and backslashes inside a field.
wxString EscapeField(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text) {
        switch (c.GetValue()) {
        // The escape character is doubled, so a literal backslash followed by t is stored as two
        // backslashes and a t, and does not come back as a tab.
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses EscapeField pair by pair. A lone backslash at the end or an unknown pair gives false;
// out then holds only the part read so far.
bool UnescapeField(const wxString& text, wxString& out)
{
    out.clear();
    for (auto it = text.begin(); it != text.end(); ++it) {
        if (*it != '\\') {
            out += *it;
            continue;
        }
        if (++it == text.end())
            return false;
        switch ((*it).GetValue()) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

KVRegistryStore::KVRegistryStore(const wxString& filePath)
    : m_FilePath(filePath)
{
    Load();
}

wxString KVRegistryStore::UserDataHome()
{
    wxString dataHome;
    // A relative value counts as unset, since it would make the store's place depend on the
    // current directory.
    if (wxGetEnv("XDG_DATA_HOME", &dataHome) && wxFileName(dataHome).IsAbsolute())
        return dataHome;
    return wxFileName::GetHomeDir() + "/.local/share";
}

wxString KVRegistryStore::DefaultFilePath()
{
    return UserDataHome() + "/Kalvora/classes-root.reg";
}

// A key path has no empty segment: no leading, trailing or doubled backslash.
bool KVRegistryStore::NormaliseKey(const wxString& key, wxString& path)
{
    if (key.empty() || key.StartsWith("\\") || key.EndsWith("\\") || key.Contains("\\\\"))
        return false;
    for (wxUniChar c : key) {
        // Refusing control characters keeps tabs and line breaks out of key paths; value names and
        // data may hold them and rely on the escapes.
        if (c.GetValue() < 32)
            return false;
    }
    // Written only on success. Load passes the same string for key and path, so key must not be
    // needed after this.
    path = key;
    return true;
}

bool KVRegistryStore::HasSubkeys(const wxString& foldedPath) const
{
    // The closing backslash keeps siblings apart: for "a\b" the prefix "a\b\" matches "a\b\c" but
    // not "a\bc".
    const wxString prefix = foldedPath + "\\";
    // The map is sorted, so if anything starts with the prefix, the first entry not below it does.
    auto it = m_Keys.lower_bound(prefix);
    return it != m_Keys.end() && it->first.StartsWith(prefix);
}

int KVRegistryStore::CreateKey(const wxString& key)
{
    wxString path;
    if (!NormaliseKey(key, path))
        return kInvalidParameter;
    // Like the registry, every missing key along the path is created as well.
    bool changed = false;
    size_t pos = 0;
    while (true) {
        const size_t sep = path.find('\\', pos);
        const wxString part = sep == wxString::npos ? path : path.substr(0, sep);
        // For "A\B\C" the rounds add "A", "A\B" and "A\B\C". An entry that exists is left alone,
        // so its first spelling and its values stay.
        auto [it, inserted] = m_Keys.try_emplace(Fold(part));
        if (inserted) {
            it->second.m_Path = part;
            changed = true;
        }
        if (sep == wxString::npos)
            break;
        pos = sep + 1;
    }
    // Nothing is written when the whole path existed already.
    if (changed && !Save()) {
        Load();
        return kAccessDenied;
    }
    return kOk;
}

int KVRegistryStore::SetValue(const wxString& key, const wxString& valueName, const wxString& data)
{
    wxString path;
    if (!NormaliseKey(key, path))
        return kInvalidParameter;
    auto it = m_Keys.find(Fold(path));
    if (it == m_Keys.end())
        return kNotFound;
    // Replaces name and data together, so a value takes the spelling of the latest call, while a
    // key keeps its first one.
    it->second.m_Values[Fold(valueName)] = {valueName, data};
    if (!Save()) {
        Load();
        return kAccessDenied;
    }
    return kOk;
}

int KVRegistryStore::DeleteKey(const wxString& key)
{
    wxString path;
    if (!NormaliseKey(key, path))
        return kInvalidParameter;
    const wxString folded = Fold(path);
    auto it = m_Keys.find(folded);
    if (it == m_Keys.end())
        return kNotFound;
    // Checked before erasing, as removing a parent would leave its subkeys in the map without it.
    if (HasSubkeys(folded))
        return kAccessDenied;
    m_Keys.erase(it);
    if (!Save()) {
        Load();
        return kAccessDenied;
    }
    return kOk;
}

bool KVRegistryStore::KeyExists(const wxString& key) const
{
    // Needs no path check: only paths that passed NormaliseKey are stored, so a malformed one is
    // simply not found.
    return m_Keys.count(Fold(key)) != 0;
}

bool KVRegistryStore::GetValue(const wxString& key, const wxString& valueName, wxString& data) const
{
    auto it = m_Keys.find(Fold(key));
    if (it == m_Keys.end())
        return false;
    auto value = it->second.m_Values.find(Fold(valueName));
    if (value == it->second.m_Values.end())
        return false;
    // data is assigned only when the value exists; on false the caller's string is unchanged.
    data = value->second.second;
    return true;
}

std::vector<wxString> KVRegistryStore::GetKeys() const
{
    std::vector<wxString> keys;
    // The order is that of the folded paths, which puts a parent before its subkeys.
    for (const auto& [folded, key] : m_Keys)
        keys.push_back(key.m_Path);
    return keys;
}

std::vector<wxString> KVRegistryStore::GetValueNames(const wxString& key) const
{
    std::vector<wxString> names;
    // An unknown key gives an empty list, just like a key without values.
    auto it = m_Keys.find(Fold(key));
    if (it != m_Keys.end()) {
        for (const auto& [folded, value] : it->second.m_Values)
            names.push_back(value.first);
    }
    return names;
}

// Lines: the header, then "K<tab>path" for each key and
// "V<tab>path<tab>name<tab>data" for each value, after its key. Lines that
// do not parse are skipped, so a damaged file loses only what it damaged.
void KVRegistryStore::Load()
{
    m_Keys.clear();
    if (!wxFileName::FileExists(m_FilePath))
        return;
    wxFFile file(m_FilePath, "rb");
    wxString content;
    if (!file.IsOpened() || !file.ReadAll(&content, wxConvUTF8))
        return;
    // The '\0' turns off wxSplit's own escape character, which is a backslash by default;
    // otherwise it would use up the escapes meant for UnescapeField.
    const wxArrayString lines = wxSplit(content, '\n', '\0');
    if (lines.empty() || lines[0] != kHeader)
        return;
    for (size_t i = 1; i < lines.size(); ++i) {
        const wxArrayString fields = wxSplit(lines[i], '\t', '\0');
        wxString path, name, data;
        if (fields.size() == 2 && fields[0] == "K" && UnescapeField(fields[1], path) && NormaliseKey(path, path)) {
            // A repeated key line changes the spelling but keeps the values read so far.
            m_Keys[Fold(path)].m_Path = path;
        } else if (fields.size() == 4 && fields[0] == "V" && UnescapeField(fields[1], path) &&
                   UnescapeField(fields[2], name) && UnescapeField(fields[3], data)) {
            // A value is kept only if its key was read before it, which is why Save writes the key
            // line first.
            auto it = m_Keys.find(Fold(path));
            if (it != m_Keys.end())
                it->second.m_Values[Fold(name)] = {name, data};
        }
    }
}

bool KVRegistryStore::Save() const
{
    // An empty store is represented by no file at all, and having none to remove is a success.
    if (m_Keys.empty()) {
        if (wxFileName::FileExists(m_FilePath))
            return wxRemoveFile(m_FilePath);
        return true;
    }
    wxString content = wxString(kHeader) + "\n";
    for (const auto& [folded, key] : m_Keys) {
        content += "K\t" + EscapeField(key.m_Path) + "\n";
        for (const auto& [foldedName, value] : key.m_Values) {
            content += "V\t" + EscapeField(key.m_Path) + "\t" + EscapeField(value.first) + "\t" +
                EscapeField(value.second) + "\n";
        }
    }
    const wxFileName name(m_FilePath);
    if (!wxFileName::Mkdir(name.GetPath(), 0700, wxPATH_MKDIR_FULL))
        return false;
    // The temporary file lies beside the target, so the rename stays within one directory and the
    // old store remains until the new one is complete.
    const wxString temp = m_FilePath + ".tmp";
    {
        // Close is called and checked here because buffered data may fail to reach the disk only
        // then. The block ends the file's life before the rename.
        wxFFile file(temp, "wb");
        if (!file.IsOpened() || !file.Write(content, wxConvUTF8) || !file.Close())
            return false;
    }
    return wxRenameFile(temp, m_FilePath, true);
}
