// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVDocManager.h"

#include "app/KVMDIChildFrame.h"
#include "app/MyApp.h"
#include "app/services/KVMessages.h"
#include "document/TKVDocument.h"
#include "view/KVViewTemplate.h"
#include "view/TKVView.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/mdi.h>

#include <algorithm>

KVDocManager::KVDocManager()
    : wxDocManager(0, true)
{
}

void KVDocManager::AddKalvoraTemplate()
{
    // The manager keeps and deletes its templates; the pointer is not needed.
    // Each view gets its child frame from the application.
    new KVViewTemplate(this, _("Kalvora File"), "*.rud", "", "rud", "", "", CLASSINFO(TKVDocument), CLASSINFO(TKVView),
                       wxTEMPLATE_VISIBLE, [](wxDocument& doc, wxView& view) -> KVViewFrame* {
                           return wxGetApp().CreateChildFrame(&doc, &view);
                       });
}

bool KVDocManager::WantsDefaultDiagram(long diagFlags, long createFlags, bool emptyFile)
{
    return (diagFlags & 1) != 0 && ((createFlags & wxDOC_NEW) != 0 || emptyFile);
}

wxDocument* KVDocManager::CreateDocument(const wxString& path, long flags)
{
    // The toolkit hands back a document that is already open (file history,
    // a drop, File > Open of its path); its view is built already.
    const wxDocVector before = GetDocumentsVector();
    // A file that cannot be read is reported before the toolkit makes a
    // window for it: a child frame made and destroyed at once trips the
    // toolkit's menu bar handling (an assertion box beside the report).
    if (!(flags & wxDOC_NEW) && !path.empty() && !FindDocumentByPath(path) && !wxFileName::IsFileReadable(path)) {
        TKVDocument::ReportOpenError(path, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        return nullptr;
    }
    wxDocument* doc = wxDocManager::CreateDocument(path, flags);
    if (!doc)
        return nullptr;
    if (std::find(before.begin(), before.end(), doc) != before.end()) {
        if (auto* frame = wxDynamicCast(doc->GetDocumentWindow(), wxMDIChildFrame))
            frame->Activate();
        return doc;
    }
    auto* kvDoc = wxDynamicCast(doc, TKVDocument);
    auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
    if (kvDoc && view) {
        const long diagFlags = wxTheApp ? wxGetApp().m_diagFlags : 0;
        view->BuildViewFromDocument(WantsDefaultDiagram(diagFlags, flags, kvDoc->IsEmptyFile()));
    }
    return doc;
}

void KVDocManager::OpenFilesSilently(const wxArrayString& files)
{
    for (const wxString& file : files) {
        if (FindTemplateForPath(file))
            CreateDocument(file, wxDOC_SILENT);
    }
}

wxDocTemplate* KVDocManager::SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long, bool)
{
    wxString filter;
    for (int i = 0; i < noTemplates; ++i) {
        if (!templates[i]->IsVisible())
            continue;
        if (!filter.empty())
            filter << '|';
        filter << templates[i]->GetDescription() << " (" << templates[i]->GetFileFilter() << ") |"
               << templates[i]->GetFileFilter();
    }
    // A folder alone as the proposed name opens the dialog in that folder.
    wxString folder = GetLastDirectory();
    if (!folder.empty() && !folder.EndsWith(wxFILE_SEP_PATH))
        folder << wxFILE_SEP_PATH;
    const wxString chosen = KVMessages::Get().ChooseFile(_("Open File"), folder, wxString(), filter,
                                                         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxTheApp->GetTopWindow());
    path.clear();
    if (chosen.empty())
        return nullptr;
    const wxString caption =
        wxTheApp->GetAppDisplayName().empty() ? wxString(_("File error")) : wxTheApp->GetAppDisplayName();
    if (!wxFileName::FileExists(chosen)) {
        KVMessageBox(_("Sorry, could not open this file."), caption, wxOK | wxICON_EXCLAMATION | wxCENTRE,
                     wxTheApp->GetTopWindow());
        return nullptr;
    }
    SetLastDirectory(wxPathOnly(chosen));
    path = chosen;
    wxDocTemplate* chosenTemplate = FindTemplateForPath(path);
    if (!chosenTemplate)
        KVMessageBox(_("Sorry, the format for this file is unknown."), _("Open File"),
                     wxOK | wxICON_EXCLAMATION | wxCENTRE, wxTheApp->GetTopWindow());
    return chosenTemplate;
}
