// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVViewTemplate.h"

#include <utility>

// Stores a frame factory beside the toolkit's usual template arguments and calls it when a view
// being created asks for its frame.
wxIMPLEMENT_CLASS(KVViewTemplate, wxDocTemplate);

KVViewTemplate::KVViewTemplate(wxDocManager* manager, const wxString& description, const wxString& filter,
                               const wxString& dir, const wxString& ext, const wxString& docTypeName,
                               const wxString& viewTypeName, wxClassInfo* docClassInfo, wxClassInfo* viewClassInfo,
                               long flags, FrameFactory frameFactory)
    : wxDocTemplate(manager, description, filter, dir, ext, docTypeName, viewTypeName, docClassInfo, viewClassInfo,
                    flags)
    , m_FrameFactory(std::move(frameFactory))
{
}

KVViewFrame* KVViewTemplate::CreateFrame(wxDocument& doc, wxView& view) const
{
    // Calling an empty std::function would throw, so a template without a factory answers null,
    // and TKVView::OnCreate then fails.
    return m_FrameFactory ? m_FrameFactory(doc, view) : nullptr;
}
