// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVViewPanelHost.h"

#include "app/services/AppSettings.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "view/KVEditorNumberFormat.h"
#include "view/TKVView.h"

#include <algorithm>

// Gives the side panels access to one view's document by passing each request on to m_View.
// Nothing of the document is cached, so a request sees the editors and data the view has at that
// moment. Requests that need a document do nothing, or return something empty, while the view has
// none.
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
    // The report finds the failing line through the document's list, which
    // the panel's own calculation did not refresh.
    TKVDocument* doc = m_View.GetKVDocument();
    // Only an error in the main editor, or one without an editor, refreshes the document's list;
    // an error from another editor leaves it as it is.
    if (offer && doc && doc->m_FunctionList && (!editor || editor == static_cast<TKVEdit*>(m_View.GetMainEditor())))
        m_View.CollectFunctions(*doc->m_FunctionList, true);
    m_View.ReportParserError(error, offer, editor);
}

void KVViewPanelHost::MarkModified()
{
    if (wxDocument* doc = m_View.GetDocument())
        doc->Modify(true);
}

NumListFormat KVViewPanelHost::NumberFormat() const
{
    return EditorNumberFormat(m_View.GetKVDocument());
}

std::vector<RVPStr> KVViewPanelHost::ValueHistory() const
{
    std::vector<RVPStr> texts;
    if (const KVDaten* data = m_View.GetDocumentData()) {
        const KVComboData& history = data->m_SinglevalueHistory;
        // The stored count is bounded by kMaxItems as well, so a larger number cannot read past
        // the items.
        for (uint32_t i = 0; i < history.m_Count && i < static_cast<uint32_t>(KVComboData::kMaxItems); ++i)
            texts.push_back(history.m_Items[i]);
    }
    return texts;
}

void KVViewPanelHost::SetValueHistory(const std::vector<RVPStr>& texts)
{
    KVDaten* data = m_View.GetDocumentData();
    if (!data)
        return;
    KVComboData& history = data->m_SinglevalueHistory;
    // Texts beyond kMaxItems are dropped from the end.
    history.m_Count = static_cast<uint32_t>(std::min<size_t>(texts.size(), KVComboData::kMaxItems));
    for (uint32_t i = 0; i < history.m_Count; ++i)
        history.m_Items[i] = texts[i];
}

RVStrListObj& KVViewPanelHost::SubmodulePaths()
{
    KVDaten* data = m_View.GetDocumentData();
    // A reference must be returned even without a document; paths put into m_NoPaths reach no
    // document.
    return data ? data->m_Submodules : m_NoPaths;
}

void KVViewPanelHost::OpenDocument(const wxString& path)
{
    wxDocument* doc = m_View.GetDocument();
    // With the path given and wxDOC_SILENT no file dialog appears.
    if (wxDocManager* manager = doc ? doc->GetDocumentManager() : nullptr)
        manager->CreateDocument(path, wxDOC_SILENT);
}
