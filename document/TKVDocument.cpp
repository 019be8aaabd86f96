// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TKVDocument.h"

#include "app/services/AppSettings.h"
#include "app/services/ApplicationNumberFormat.h"
#include "app/services/KVMessages.h"
#include "document/KVDocumentFile.h"
#include "document/KVDocumentViewLink.h"
#include "eval/ParserBaseObj.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(TKVDocument, wxDocument);

namespace {

std::unique_ptr<ParserObj> MakeEvaluator(const NumListFormat& format)
{
    if (AppSettings::Get().m_options & kOptRealOnly)
        return std::make_unique<ParserBaseObj<double>>(format);
    return std::make_unique<ParserBaseObj<Cpx>>(format);
}

wxString AppCaption()
{
    const wxString name = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    return name.empty() ? wxString(_("File error")) : name;
}

} // namespace

TKVDocument::TKVDocument()
    : KVDaten(ApplicationNumberFormat().m_Format)
    , m_Evaluator(MakeEvaluator(GetNumberFormat()))
{
}

TKVDocument::~TKVDocument() = default;

KVDocumentViewLink* TKVDocument::GetViewLink() const
{
    return dynamic_cast<KVDocumentViewLink*>(GetFirstView());
}

bool TKVDocument::IsModified() const
{
    if (wxDocument::IsModified())
        return true;
    const KVDocumentViewLink* link = GetViewLink();
    return link && link->IsEditorModified();
}

void TKVDocument::Modify(bool modified)
{
    wxDocument::Modify(modified);
    if (!modified)
        if (KVDocumentViewLink* link = GetViewLink())
            link->ResetEditorsUndo();
}

bool TKVDocument::OnNewDocument()
{
    m_EmptyFile = false;
    return wxDocument::OnNewDocument();
}

bool TKVDocument::OnSaveModified()
{
    if (!IsModified())
        return true;
    const wxString question = wxString::Format(_("Do you want to save changes to %s?"), GetUserReadableName());
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    switch (KVMessageBox(question, caption, wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE, GetDocumentWindow())) {
    case wxYES:
        return Save();
    case wxNO:
        Modify(false);
        return true;
    case wxCANCEL:
        return false;
    }
    return true;
}

void TKVDocument::ReportOpenError(const wxString& file, wxWindow* parent)
{
    KVMessageBox(_("Error opening file ") + file, AppCaption(), wxOK | wxICON_EXCLAMATION, parent);
}

void TKVDocument::ReportFileError(const wxString& text) const
{
    KVMessageBox(text, AppCaption(), wxOK | wxICON_EXCLAMATION, GetDocumentWindow());
}

bool TKVDocument::LoadDocument(const wxString& path)
{
    wxBusyCursor busy;
    KVDaten fresh(GetNumberFormat());
    wxString xmlError;
    const KVLoadResult result = LoadDocumentFile(fresh, path.utf8_string(), &xmlError);
    switch (result) {
    case KVLoadResult::CannotOpen:
        ReportOpenError(path, GetDocumentWindow());
        return false;
    case KVLoadResult::ReadFailed:
        // The parser's message and line, for whoever reads the verbose log;
        // the user gets the one box below.
        if (!xmlError.empty())
            wxLogVerbose("%s", xmlError);
        ReportFileError(wxString::Format(_("Error reading file %s"), path));
        return false;
    case KVLoadResult::Empty:
    case KVLoadResult::Loaded:
        break;
    }
    SwapContents(fresh);
    m_EmptyFile = result == KVLoadResult::Empty;
    // A file whose numbers point far beyond what it holds still opens, but
    // the user learns that it did not open whole.
    if (const long dropped = fresh.ReadBudget().Dropped(); dropped > 0)
        ReportFileError(wxString::Format(
            _("Not all of %s could be read: %ld numbered elements lie beyond what the file holds and were left out."),
            path, dropped));
    return true;
}

bool TKVDocument::SaveDocument(const wxString& path)
{
    wxBusyCursor busy;
    switch (SaveDocumentFile(*this, path.utf8_string(), GetViewLink())) {
    case KVSafeFileWriter::Result::Written:
        return true;
    case KVSafeFileWriter::Result::CannotCreate:
        ReportFileError(_("Sorry, could not open this file for saving."));
        return false;
    case KVSafeFileWriter::Result::WriteFailed:
        ReportFileError(_("Sorry, could not save this file."));
        return false;
    }
    return false;
}

bool TKVDocument::DoOpenDocument(const wxString& file)
{
    return LoadDocument(file);
}

bool TKVDocument::DoSaveDocument(const wxString& file)
{
    return SaveDocument(file);
}

bool TKVDocument::SaveAs()
{
    wxDocTemplate* docTemplate = GetDocumentTemplate();
    if (!docTemplate)
        return false;
    const wxString filter =
        docTemplate->GetDescription() + " (" + docTemplate->GetFileFilter() + ")|" + docTemplate->GetFileFilter();
    wxString folder = docTemplate->GetDirectory();
    if (folder.empty())
        folder = wxPathOnly(GetFilename());
    if (folder.empty() && GetDocumentManager())
        folder = GetDocumentManager()->GetLastDirectory();
    const wxString name = wxFileNameFromPath(GetFilename());
    // The proposed name carries the folder the dialog opens in.
    const wxString proposed = folder.empty() ? name : wxFileName(folder, name).GetFullPath();
    const wxString path = KVMessages::Get().ChooseFile(_("Save As"), proposed, docTemplate->GetDefaultExtension(),
                                                       filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, GetDocumentWindow());
    if (path.empty() || !OnSaveDocument(path))
        return false;
    SetTitle(wxFileNameFromPath(path));
    SetFilename(path, true);
    // Only files of the template's own extension come back through the
    // recent-file list.
    if (docTemplate->FileMatchesTemplate(path) && GetDocumentManager())
        GetDocumentManager()->AddFileToHistory(path);
    return true;
}
