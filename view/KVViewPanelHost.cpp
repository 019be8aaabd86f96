// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVViewPanelHost.h"

#include "app/services/AppSettings.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "view/TKVView.h"

TKVEdit* KVViewPanelHost::TargetEditor()
{
    if (TKVEdit* editor = m_View.GetLastFocusedEditor())
        return editor;
    return m_View.GetMainEditor();
}

void KVViewPanelHost::CollectFunctions(FunctionArrObj& list, TKVEdit& editor)
{
    m_View.CollectFunctions(list, true, &editor);
}

void KVViewPanelHost::InsertTextAtCursor(const RVPStr& text, int from, int to)
{
    m_View.InsertTextAtCursor(text, from, to);
}

void KVViewPanelHost::ReportParserError(const ParserObj::FehlerRec& error, bool offer, TKVEdit* editor)
{
    m_View.ReportParserError(error, offer, editor);
}

void KVViewPanelHost::MarkModified()
{
    if (wxDocument* doc = m_View.GetDocument())
        doc->Modify(true);
}

NumListFormat KVViewPanelHost::NumberFormat() const
{
    const TKVDocument* doc = m_View.GetKVDocument();
    return AppSettings::Get().m_winSeparators && doc ? doc->GetNumberFormat() : DefaultNumListFormat;
}

RVStrListObj& KVViewPanelHost::SubmodulePaths()
{
    KVDaten* data = m_View.GetDocumentData();
    return data ? data->m_Submodules : m_NoPaths;
}

void KVViewPanelHost::OpenDocument(const wxString& path)
{
    wxDocument* doc = m_View.GetDocument();
    if (wxDocManager* manager = doc ? doc->GetDocumentManager() : nullptr)
        manager->CreateDocument(path, wxDOC_SILENT);
}
