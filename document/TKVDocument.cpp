// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TKVDocument.h"

#include "app/services/KVMessages.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

wxIMPLEMENT_DYNAMIC_CLASS(TKVDocument, wxDocument);

bool TKVDocument::OnNewDocument()
{
    m_EmptyFile = false;
    m_FileBytes.clear();
    return wxDocument::OnNewDocument();
}

bool TKVDocument::DoOpenDocument(const wxString& file)
{
    // The box below is the one report of a file that cannot be read: the
    // toolkit's own log message about it would make a second box.
    wxFFile in;
    {
        wxLogNull quiet;
        in.Open(file, "rb");
    }
    std::string bytes;
    bool ok = in.IsOpened();
    if (ok) {
        char buffer[65536];
        size_t got;
        while ((got = in.Read(buffer, sizeof buffer)) > 0)
            bytes.append(buffer, got);
        ok = !in.Error();
    }
    if (!ok) {
        ReportOpenError(file, GetDocumentWindow());
        return false;
    }
    m_FileBytes = std::move(bytes);
    m_EmptyFile = m_FileBytes.empty();
    return true;
}

void TKVDocument::ReportOpenError(const wxString& file, wxWindow* parent)
{
    KVMessageBox(_("Error opening file ") + file, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("File error"),
                 wxOK | wxICON_EXCLAMATION, parent);
}

bool TKVDocument::DoSaveDocument(const wxString& file)
{
    wxFFile out(file, "wb");
    if (!out.IsOpened()) {
        KVMessageBox(_("Sorry, could not open this file for saving."), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_EXCLAMATION, GetDocumentWindow());
        return false;
    }
    if (out.Write(m_FileBytes.data(), m_FileBytes.size()) != m_FileBytes.size() || !out.Close()) {
        KVMessageBox(_("Sorry, could not save this file."), wxTheApp->GetAppDisplayName(), wxOK | wxICON_EXCLAMATION,
                     GetDocumentWindow());
        return false;
    }
    return true;
}
