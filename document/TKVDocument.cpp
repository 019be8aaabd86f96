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

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Joins the document data to the toolkit's document/view frame. The toolkit's open and save hooks
// lead to LoadDocument and SaveDocument, which call the file functions and turn their results into
// messages. A load fills a separate KVDaten and swaps it in only on success. The modified state
// has two sources, the document's own flag and the editors behind the view, so both have to be
// asked and cleared together. The view is reached through GetViewLink, which can give null.
wxIMPLEMENT_DYNAMIC_CLASS(TKVDocument, wxDocument);

namespace {

// The option is read at this moment, while the document is being constructed, and decides between
// real and complex arithmetic.
std::unique_ptr<ParserObj> MakeEvaluator(const NumListFormat& format)
{
    if (AppSettings::Get().m_options & kOptRealOnly)
        return std::make_unique<ParserBaseObj<double>>(format);
    return std::make_unique<ParserBaseObj<Cpx>>(format);
}

wxString AppCaption()
{
    // Without an application object, or with an empty display name, the caption falls back to
    // "File error".
    const wxString name = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    return name.empty() ? wxString(_("File error")) : name;
}

} // namespace

// The KVDaten base is constructed before the members, so GetNumberFormat() already holds the
// chosen format when the evaluator is made from it.
TKVDocument::TKVDocument()
    : KVDaten(ApplicationNumberFormat().m_Format)
    , m_Evaluator(MakeEvaluator(GetNumberFormat()))
{
}

TKVDocument::~TKVDocument() = default;

KVDocumentViewLink* TKVDocument::GetViewLink() const
{
    // Null both when the document has no view yet and when its first view is not a
    // KVDocumentViewLink, so callers test the result.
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
    // The editors are reset first: the base class puts the title together
    // from IsModified(), which still sees a modified editor otherwise, and a
    // saved document would keep its "*".
    if (!modified)
        if (KVDocumentViewLink* link = GetViewLink())
            link->ResetEditorsUndo();
    wxDocument::Modify(modified);
}

bool TKVDocument::OnNewDocument()
{
    // Cleared so that the mark of an empty file read earlier does not stay with a new document.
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
        // A save that fails or is cancelled returns false, which keeps the document open with its
        // changes.
        return Save();
    case wxNO:
        // Goes through the override, so the editors' flags are cleared too; otherwise IsModified()
        // would go on answering true.
        Modify(false);
        return true;
    case wxCANCEL:
        return false;
    }
    return true;
}

void TKVDocument::ReportOpenError(const wxString& file, wxWindow* parent)
{
    KVMessageBox(OpenErrorText(file, OpenFailure(file.utf8_string())), AppCaption(), wxOK | wxICON_EXCLAMATION, parent);
}

// Finds the reason by trying the path again, independently of the load that failed. Each errno is
// returned right after the call that set it, before another call can change it.
int TKVDocument::OpenFailure(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    // A folder can be opened read-only without an error, so it needs a test of its own.
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    // O_NONBLOCK keeps the open from waiting, for instance on a named pipe that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

wxString TKVDocument::OpenErrorText(const wxString& path, int systemError)
{
    const wxString text = _("Error opening file ") + path;
    return systemError ? text + "\n" + SystemErrorText(systemError) : text;
}

void TKVDocument::ReportFileError(const wxString& text) const
{
    KVMessageBox(text, AppCaption(), wxOK | wxICON_EXCLAMATION, GetDocumentWindow());
}

bool TKVDocument::LoadDocument(const wxString& path)
{
    wxBusyCursor busy;
    KVDaten fresh(GetNumberFormat());
    KVLoadDetail detail;
    const KVLoadResult result = LoadDocumentFile(fresh, path.utf8_string(), &detail);
    // An empty file counts as a success: it replaces the contents like any other and is remembered
    // in m_EmptyFile.
    if (result != KVLoadResult::Loaded && result != KVLoadResult::Empty) {
        if (!detail.m_XmlError.empty())
            wxLogVerbose("%s", detail.m_XmlError); // for whoever reads the verbose log
        ReportFileError(LoadErrorText(path, result, detail));
        return false;
    }
    SwapContents(fresh);
    // Set after the swap, so a failed load leaves the old flag along with the old contents.
    m_EmptyFile = result == KVLoadResult::Empty;
    // A file whose numbers point far beyond what it holds still opens, but
    // the user learns that it did not open whole.
    if (const long dropped = fresh.ReadBudget().Dropped(); dropped > 0)
        ReportFileError(wxString::Format(
            _("Not all of %s could be read: %ld numbered elements lie beyond what the file holds and were left out."),
            path, dropped));
    return true;
}

wxString TKVDocument::LoadErrorText(const wxString& path, KVLoadResult result, const KVLoadDetail& detail)
{
    wxString cause;
    switch (result) {
    case KVLoadResult::CannotOpen:
        // Returns at once because its first line differs: "Error opening file" instead of "Error
        // reading file".
        return OpenErrorText(path, detail.m_SystemError);
    case KVLoadResult::NotADocument:
        cause = _("not a Kalvora document");
        break;
    case KVLoadResult::EndsEarly:
        cause = wxString::Format(_("the document ends early (line %d)"), detail.m_Line);
        break;
    case KVLoadResult::ReadFailed:
        // The system's reason goes first; the parser's message is used only when there is no error
        // number.
        cause = detail.m_SystemError ? SystemErrorText(detail.m_SystemError) : detail.m_XmlError;
        break;
    case KVLoadResult::Loaded:
    case KVLoadResult::Empty:
        break;
    }
    const wxString text = wxString::Format(_("Error reading file %s"), path);
    return cause.empty() ? text : text + "\n" + cause;
}

wxString TKVDocument::SystemErrorText(int error)
{
    return wxString::FromUTF8(std::strerror(error));
}

bool TKVDocument::SaveDocument(const wxString& path)
{
    wxBusyCursor busy;
    int error = 0;
    // The modified flag is not touched in this method; the toolkit's OnSaveDocument clears it once
    // DoSaveDocument has returned true.
    const KVSafeFileWriter::Result result = SaveDocumentFile(*this, path.utf8_string(), GetViewLink(), &error);
    // The second line names the file and, where the system gave one, why.
    const wxString where = error ? path + ": " + SystemErrorText(error) : path;
    switch (result) {
    case KVSafeFileWriter::Result::Written:
        return true;
    case KVSafeFileWriter::Result::CannotCreate:
        ReportFileError(_("Sorry, could not open this file for saving.") + "\n" + where);
        return false;
    case KVSafeFileWriter::Result::WriteFailed:
        ReportFileError(_("Sorry, could not save this file.") + "\n" + where);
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
    // Builds the dialog's "label|pattern" form: a description D with the filter *.rud gives "D
    // (*.rud)|*.rud".
    const wxString filter =
        docTemplate->GetDescription() + " (" + docTemplate->GetFileFilter() + ")|" + docTemplate->GetFileFilter();
    // The folder is the first one that is not empty: the template's, that of the document's file,
    // then the last one the document manager used.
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
    // An empty path means the dialog was cancelled. In that case, or when saving fails, the title
    // and the recent-file list stay as they are.
    if (path.empty() || !OnSaveDocument(path))
        return false;
    // Set before SetFilename, whose second argument notifies the views: they build their captions
    // from the title and would otherwise show the old one.
    SetTitle(wxFileNameFromPath(path));
    SetFilename(path, true);
    // Only files of the template's own extension come back through the
    // recent-file list.
    if (docTemplate->FileMatchesTemplate(path) && GetDocumentManager())
        GetDocumentManager()->AddFileToHistory(path);
    return true;
}
