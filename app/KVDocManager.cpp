// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVDocManager.h"

#include "app/KVMDIChildFrame.h"
#include "app/MyApp.h"
#include "document/TKVDocument.h"
#include "view/KVViewTemplate.h"
#include "view/TKVView.h"

#include <wx/intl.h>

KVDocManager::KVDocManager() : wxDocManager(0, true)
{
}

void KVDocManager::AddKalvoraTemplate()
{
    // The manager keeps and deletes its templates; the pointer is not needed.
    // Each view gets its child frame from the application.
    new KVViewTemplate(this, _("Kalvora File"), "*.rud", "", "rud", "", "", CLASSINFO(TKVDocument),
                       CLASSINFO(TKVView), wxTEMPLATE_VISIBLE, [](wxDocument& doc, wxView& view) -> KVViewFrame* {
                           return wxGetApp().CreateChildFrame(&doc, &view);
                       });
}

bool KVDocManager::WantsDefaultDiagram(long diagFlags, long createFlags, bool emptyFile)
{
    return (diagFlags & 1) != 0 && ((createFlags & wxDOC_NEW) != 0 || emptyFile);
}

wxDocument* KVDocManager::CreateDocument(const wxString& path, long flags)
{
    wxDocument* doc = wxDocManager::CreateDocument(path, flags);
    if (!doc)
        return nullptr;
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
