// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/docview.h>

#include <string>

/// TKVDocument: one open "*.rud" document in the toolkit's document/view
/// frame. It knows whether it came from an empty file (such a document is
/// treated like a new one: it gets the default diagram) and keeps the file's
/// bytes, so that saving a document writes back what was read. Reading the
/// document format into the document data comes with the document storage.
class TKVDocument : public wxDocument {
public:
    TKVDocument() = default;

    /// True after reading a file of length 0 (and for no other document).
    bool IsEmptyFile() const { return m_EmptyFile; }

    /// The bytes read from the file, written back on saving.
    const std::string& GetFileBytes() const { return m_FileBytes; }

    /// The one report of a file that cannot be read: "Error opening file "
    /// and the path, captioned with the application's name.
    static void ReportOpenError(const wxString& file, wxWindow* parent);

protected:
    /// Reads the file; an unreadable one shows "Error opening file " and the path.
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;
    bool OnNewDocument() override;

private:
    bool m_EmptyFile = false;
    std::string m_FileBytes;

    wxDECLARE_DYNAMIC_CLASS(TKVDocument);
};
