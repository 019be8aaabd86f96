// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: the function list from editor lines and submodules.
#include "view/TKVView.h"

#include "app/services/KVMessages.h"
#include "diagramview/TKVGraphControl.h"
#include "document/KVDocumentPaths.h"
#include "document/KVFunctionCollector.h"
#include "document/KVSubmoduleCache.h"
#include "document/TKVDocument.h"
#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"
#include "view/KVEditLines.h"
#include "view/KVTopWindow.h"

#include <wx/app.h>
#include <wx/intl.h>

namespace {

// The translated "File error" stands in both when there is no application object and when its name
// is empty.
wxString FileErrorCaption()
{
    const wxString name = wxTheApp ? wxTheApp->GetAppName() : wxString();
    return name.empty() ? wxString(_("File error")) : name;
}

} // namespace

// The cache is made at the first call, and the document's number format is read only then; while
// the cache exists, later calls return it as it is.
KVSubmoduleCache& TKVView::SubmoduleCache()
{
    if (!m_SubmoduleCache) {
        TKVDocument* doc = GetKVDocument();
        const NumListFormat format = doc ? doc->GetNumberFormat() : DefaultNumListFormat;
        m_SubmoduleCache = std::make_unique<KVSubmoduleCache>(format, [](const std::string& path, KVLoadResult why) {
            wxWindow* parent = KVTopWindow();
            const wxString file = wxString::FromUTF8(path);
            if (why != KVLoadResult::CannotOpen)
                KVMessageBox(TKVDocument::LoadErrorText(file, why, KVLoadDetail()), FileErrorCaption(),
                             wxOK | wxICON_EXCLAMATION, parent);
            else
                TKVDocument::ReportOpenError(file, parent);
        });
    }
    return *m_SubmoduleCache;
}

// Having no editor counts as success, since there is nothing to collect.
bool TKVView::CollectFunctions(FunctionArrObj& list, bool allLines, TKVEdit* editor)
{
    if (!editor)
        editor = GetMainEditor();
    TKVDocument* doc = GetKVDocument();
    if (!editor)
        return true;
    KVEditLines lines(*editor);
    const bool collected = KVFunctionCollector::CollectFunctions(list, allLines, lines);
    // Only the document's own list changes the view's entry count and the evaluator; filling any
    // other list leaves both alone. Entry 0 stands for no line, so a Count() of 13 gives 12
    // entries.
    if (doc && &list == doc->m_FunctionList.get()) {
        if (editor == static_cast<TKVEdit*>(GetMainEditor()))
            m_EditorEntries = list.Count() - 1;
        doc->GetEvaluator().SetFunctionList(&list);
    }
    return collected;
}

// Works like CollectFunctions but also reads submodules. Their entries follow the editor's in the
// same list, so the number of editor entries has to come from the collector's result and not from
// Count().
bool TKVView::ResolveSubmodules(FunctionArrObj& list, bool allLines, TKVEdit* editor)
{
    if (!editor)
        editor = GetMainEditor();
    TKVDocument* doc = GetKVDocument();
    if (!editor || !doc)
        return true;
    // The document's own file and its folder; a document never saved takes
    // its submodule paths from the working folder.
    const std::string file = doc->GetFilename().utf8_string();
    const std::string folder = file.empty() ? std::string(".") : FolderOf(file);
    KVModuleSource& modules = SubmoduleCache();
    const std::string key = file.empty() ? std::string() : modules.Resolve(FromWxString(doc->GetFilename()), ".");
    KVEditLines lines(*editor);
    KVFunctionCollector collector(modules);
    const KVFunctionCollector::Result result = collector.ResolveSubmodules(list, allLines, lines, *doc, key, folder);
    if (&list == doc->m_FunctionList.get()) {
        if (editor == static_cast<TKVEdit*>(GetMainEditor()))
            m_EditorEntries = result.m_EditorEntries;
        doc->GetEvaluator().SetFunctionList(&list);
    }
    // The message does not change the outcome: the list is already with the evaluator, and the
    // return value tells only about the collecting.
    if (!result.m_SubmodulesRead)
        KVMessageBox(_("Recursive call of submodules !"), _("Message"), wxOK, KVTopWindow());
    return result.m_Collected;
}

// The answer depends on the list's current position, so callers move there with Goto first.
RVPStr TKVView::CurrentFunctionName() const
{
    TKVDocument* doc = GetKVDocument();
    return doc ? KVFunctionCollector::CurrentFunctionName(*doc->m_FunctionList) : RVPStr();
}

// The list is built anew from the editor's children at each call. The pointers are not owned and
// hold only as long as the windows do.
std::vector<TKVGraphControl*> TKVView::DiagramWindows() const
{
    std::vector<TKVGraphControl*> diagrams;
    if (GetMainEditor())
        for (wxWindow* child : GetMainEditor()->GetChildren())
            if (auto* diagram = wxDynamicCast(child, TKVGraphControl))
                diagrams.push_back(diagram);
    return diagrams;
}

// Returns the first child that reports itself active, or null, which callers have to check.
TKVGraphControl* TKVView::ActiveDiagram() const
{
    for (TKVGraphControl* diagram : DiagramWindows())
        if (diagram->IsActive())
            return diagram;
    return nullptr;
}
