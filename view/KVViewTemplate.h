// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/docview.h>

#include <functional>

class KVViewFrame;

/// KVViewTemplate: a document template that also knows how to make the frame
/// of each view it creates. The application hands the factory in when it
/// adds the template; TKVView asks its document's template for its frame
/// when it is created.
class KVViewTemplate : public wxDocTemplate {
public:
    /// Makes the frame of view for doc, shown and ready; null when none can
    /// be made (the view is then not created). The frame belongs to the
    /// toolkit's window tree.
    using FrameFactory = std::function<KVViewFrame*(wxDocument& doc, wxView& view)>;

    /// The toolkit's template arguments, then the frame factory. The manager
    /// owns the template from then on.
    KVViewTemplate(wxDocManager* manager, const wxString& description, const wxString& filter, const wxString& dir,
                   const wxString& ext, const wxString& docTypeName, const wxString& viewTypeName,
                   wxClassInfo* docClassInfo, wxClassInfo* viewClassInfo, long flags, FrameFactory frameFactory);

    /// The factory's frame for view, or null without a factory.
    KVViewFrame* CreateFrame(wxDocument& doc, wxView& view) const;

private:
    FrameFactory m_FrameFactory;

    wxDECLARE_CLASS(KVViewTemplate);
};
