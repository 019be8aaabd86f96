// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/docview.h>

class KVMDIChildFrame;
class TKVEdit;
class TKVDocument;

/// TKVView: the view of one document. It creates its child frame when the
/// document manager makes it, gets every command of that frame first, and
/// closes the frame with the document. Its windows (main editor, embedded
/// windows, side panels) are built from the document by BuildViewFromDocument.
class TKVView : public wxView {
public:
    TKVView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;

    /// Builds the view's windows from the document data; with addDefaultDiagram
    /// a new diagram window is added as for a new document.
    void BuildViewFromDocument(bool addDefaultDiagram);

    /// How the last BuildViewFromDocument was asked: -1 never, else 0 or 1.
    int GetDefaultDiagramRequest() const { return m_DefaultDiagramRequest; }

    TKVDocument* GetKVDocument() const;
    KVMDIChildFrame* GetChildFrame() const;
    /// The document's main editor (window id 1000), owned by the child frame.
    TKVEdit* GetMainEditor() const { return m_MainEditor; }
    static constexpr int kMainEditorId = 1000;

private:
    int m_DefaultDiagramRequest = -1;
    TKVEdit* m_MainEditor = nullptr;

    wxDECLARE_DYNAMIC_CLASS(TKVView);
};
