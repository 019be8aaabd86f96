// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/docview.h>

/// The document manager: multiple documents in child frames, a recent-file
/// list of 9 entries, and the single template ("*.rud", TKVDocument, TKVView).
/// After creating a document it builds the view's windows from the document.
class KVDocManager : public wxDocManager {
public:
    KVDocManager();

    /// Adds the single document template (owned by the manager from then on).
    void AddKalvoraTemplate();

    /// The toolkit's document creation, then TKVView::BuildViewFromDocument.
    /// A document that is already open is only brought to the front.
    /// The default diagram is added (when diagram flag bit 0 is set) only to a
    /// new document or one read from an empty file: opening a saved document,
    /// silently or not, never adds a diagram.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;

    /// Whether the default diagram goes into a document created with flags.
    static bool WantsDefaultDiagram(long diagFlags, long createFlags, bool emptyFile);

    /// Opens each file some template accepts, silently; others are ignored.
    void OpenFilesSilently(const wxArrayString& files);

    /// File > Open: the file is asked for through KVMessages (the toolkit's
    /// file dialog, starting in the last folder), then the template that
    /// takes it is chosen as the toolkit does; a file no template takes is
    /// reported. Null with path empty when cancelled.
    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long flags,
                                      bool save = false) override;
};
