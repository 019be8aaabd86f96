// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVFileTypeRegistration.h"

#include "platform/KVDesktopExport.h"
#include "platform/KVRegistryStore.h"

#include <wx/ffile.h>

// Writes a fixed table of keys and values to the classes store, mirrors the document type to the
// desktop files, and takes both away again. Registration walks the rows forwards and expands their
// data on the way; removal walks them backwards. The order therefore matters: a parent key must
// stand before its children, and rows for the same key must be neighbours. Row 0 must stay the
// document key, as the desktop description and the registration test both use it.
const KVRegistrationRow KVFileTypeRegistration::kRows[kRowCount] = {
    {"Kalvora.Document.6", "", "Kalvora Arbeitsblatt"},
    {"Kalvora.Document.6\\protocol", "", nullptr},
    {"Kalvora.Document.6\\protocol\\StdFileEditing", "", nullptr},
    {"Kalvora.Document.6\\protocol\\StdFileEditing\\verb", "", nullptr},
    {"Kalvora.Document.6\\protocol\\StdFileEditing\\verb\\0", "", "&Bearbeiten"},
    {"Kalvora.Document.6\\protocol\\StdFileEditing\\verb\\1", "", "&Open"},
    {"Kalvora.Document.6\\Shell", "", nullptr},
    {"Kalvora.Document.6\\Shell\\Bearbeiten", "", nullptr},
    {"Kalvora.Document.6\\Shell\\Bearbeiten\\Command", "", "$wnotepad.exe \"%1\""},
    {"Kalvora.Document.6\\Shell\\Open", "", nullptr},
    {"Kalvora.Document.6\\Shell\\Open\\Command", "", "$p \"%1\""},
    {"Kalvora.Document.6\\DefaultIcon", "", "$P,1"},
    {".rud", "", "Kalvora.Document.6"},
    {".rud", "Content Type", "application/Kalvora"},
    {".rud\\ShellNew", "NullFile", ""},
};

namespace {

// The desktop side of the table: the freedesktop type name for the content
// type of row 13 (types outside the official tree take the "x-" prefix).
const char* const kDesktopMimeType = "application/x-kalvora";

} // namespace

// The store and the reporter are held by reference and must outlive this object.
KVFileTypeRegistration::KVFileTypeRegistration(KVRegistryStore& store, KVRegistrationReporter& reporter,
                                               const wxString& dataHome)
    : m_Store(store)
    , m_Reporter(reporter)
    , m_DataHome(dataHome)
{
}

// With the program at /opt/k, the data $p "%1" become "/opt/k" "%1", and $P,1 becomes /opt/k,1. A
// lone "$" or an unknown letter after it leaves the data unchanged.
wxString KVFileTypeRegistration::ExpandData(const wxString& data, const wxString& programPath,
                                            const wxString& systemFolder)
{
    if (!data.StartsWith("$") || data.length() < 2)
        return data;
    const wxString rest = data.Mid(2);
    switch (data[1].GetValue()) {
    case 'w': {
        wxString folder = systemFolder;
        if (!folder.EndsWith("/"))
            folder += "/";
        return folder + rest;
    }
    case 'p':
        return "\"" + programPath + "\"" + rest;
    case 'P':
        return programPath + rest;
    default:
        return data;
    }
}

bool KVFileTypeRegistration::CreateKey(const wxString& key)
{
    const int code = m_Store.CreateKey(key);
    if (code == KVRegistryStore::kOk)
        return true;
    m_Reporter.ShowError(wxString::Format("Error %i creating key", code), key);
    return false;
}

bool KVFileTypeRegistration::SetKeyValue(const wxString& key, const wxString& valueName, const wxString& text)
{
    if (m_Store.SetValue(key, valueName, text) == KVRegistryStore::kOk)
        return true;
    // The default value has no name to show, so its box is captioned "Error".
    m_Reporter.ShowError("Error setting key", valueName.empty() ? wxString("Error") : valueName);
    return false;
}

bool KVFileTypeRegistration::RegisterFileType(const wxString& programPath, const wxString& logPath)
{
    wxFFile log;
    if (!logPath.empty())
        log.Open(logPath, "w"); // without a log file registration goes on unlogged
    // This depends on the path given, not on whether the file opened: a log that cannot be created
    // still lets the loop go on after a failed key.
    const bool logging = !logPath.empty();
    bool ok = true;
    for (const KVRegistrationRow& row : kRows) {
        const wxString key = wxString::FromUTF8(row.m_Key);
        if (!CreateKey(key)) {
            ok = false;
            if (log.IsOpened())
                log.Write(wxString::Format("Failed to create key %s.\n", key));
            if (!logging)
                break;
            // The value is skipped along with its key, but later rows are still tried.
            continue;
        }
        // The test is on the pointer, so empty text is still written as a value. A failed value
        // does not end the loop, with or without a log.
        if (row.m_Data) {
            const wxString valueName = wxString::FromUTF8(row.m_ValueName);
            const wxString text = ExpandData(wxString::FromUTF8(row.m_Data), programPath, m_SystemFolder);
            if (!SetKeyValue(key, valueName, text)) {
                ok = false;
                if (log.IsOpened())
                    log.Write(wxString::Format("Failed to set value %s to key %s.\n", valueName, key));
            }
        }
    }
    if (log.IsOpened())
        log.Close();
    // The desktop files are written only after the whole table succeeded. Their description is
    // read back from the store.
    if (ok && !m_DataHome.empty()) {
        wxString description;
        m_Store.GetValue(kRows[0].m_Key, "", description);
        KVDesktopExport desktop(m_DataHome);
        if (!desktop.Export({kDesktopMimeType, description, programPath}, m_RunTools)) {
            m_Reporter.ShowError("Error writing the desktop files of the document type", "Kalvora");
            ok = false;
        }
    }
    return ok;
}

bool KVFileTypeRegistration::UnregisterFileType()
{
    bool ok = true;
    wxString previous;
    // Going backwards reaches ".rud\ShellNew" (row 14) before ".rud" (rows 13 and 12), which is
    // then deleted once.
    for (int i = kRowCount - 1; i >= 0; --i) {
        const wxString key = wxString::FromUTF8(kRows[i].m_Key);
        if (key == previous)
            continue;
        // Set before the deletion, so a key that fails is not tried or reported a second time.
        previous = key;
        if (m_Store.DeleteKey(key) != KVRegistryStore::kOk) {
            m_Reporter.ShowError("Error deleting key", key);
            ok = false;
        }
    }
    if (!m_DataHome.empty()) {
        KVDesktopExport desktop(m_DataHome);
        if (!desktop.Remove(m_RunTools)) {
            m_Reporter.ShowError("Error removing the desktop files of the document type", "Kalvora");
            ok = false;
        }
    }
    return ok;
}

bool KVFileTypeRegistration::IsRegistered(const KVRegistryStore& store)
{
    // Only the first key is looked up, so a table written in part also counts as registered.
    return store.KeyExists(kRows[0].m_Key);
}
