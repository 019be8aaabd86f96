// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/docview.h>

class KVViewFrame;
class TKVEdit;
class TKVDocument;

/// TKVView: the view of one document. When the document manager makes it, it
/// gets its frame from its document's template (KVViewTemplate); it gets
/// every command of that frame first and closes the frame with the document. Its windows (main editor, embedded
/// windows, side panels) are built from the document by BuildViewFromDocument.
class TKVView : public wxView {
public:
    TKVView() = default;

    /// Fails (and the toolkit drops the view) when the document's template
    /// is no KVViewTemplate or makes no frame.
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;

    /// Builds the view's windows from the document data; with addDefaultDiagram
    /// a new diagram window is added as for a new document.
    void BuildViewFromDocument(bool addDefaultDiagram);

    /// How the last BuildViewFromDocument was asked: -1 never, else 0 or 1.
    int GetDefaultDiagramRequest() const { return m_DefaultDiagramRequest; }

    TKVDocument* GetKVDocument() const;
    /// The frame the view lives in; null before OnCreate and after the
    /// frame is gone.
    KVViewFrame* GetChildFrame() const;
    /// The document's main editor (window id 1000), owned by the frame.
    TKVEdit* GetMainEditor() const { return m_MainEditor; }
    static constexpr int kMainEditorId = 1000;

private:
    int m_DefaultDiagramRequest = -1;
    TKVEdit* m_MainEditor = nullptr;

    wxDECLARE_DYNAMIC_CLASS(TKVView);
};
