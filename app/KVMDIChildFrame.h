// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/KVPanelColumn.h"
#include "editor/TKVEditPlainView.h"
#include "view/KVViewFrame.h"

#include <wx/docmdi.h>

/// The child frame of one document: the one-line plain view of the current
/// editor line along the top, the side panels in a column at the left below
/// it (KVPanelColumn: each as wide as the widest shown panel, scrolled when
/// they do not fit), and the main editor filling the rest.
///
/// Events: the toolkit's document child frame already offers every event to
/// the view first and passes unhandled command events on to the main frame.
/// On top of that an event that comes back to a child frame while it is being
/// routed (a window the view forwarded it to passes it up again) is not
/// offered to the view a second time (KVEventRouting).
class KVMDIChildFrame : public wxDocMDIChildFrame, public KVViewFrame {
public:
    KVMDIChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, const wxString& title);
    ~KVMDIChildFrame() override;

    wxWindow* GetFrameWindow() override { return this; }

    /// Makes window (the document's main editor) the main window, creates the
    /// plain line view and lays the frame out.
    void SetMainWindow(wxWindow* window) override;
    wxWindow* GetMainWindow() const override { return m_MainWindow; }
    TKVEditPlainView* GetPlainView() const { return m_PlainView; }
    wxWindow* GetPanelParent() override { return m_Column; }
    KVPanelColumn* GetPanelColumn() const { return m_Column; }

    /// Places the plain line view, the column of the shown side panels below
    /// it and the main window beside the column.
    void LayoutChildWindows() override;

    /// The child frames never take the focus from the keyboard.
    void SetFocusFromKbd() override { }

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);

    TKVEditPlainView* m_PlainView = nullptr;
    wxWindow* m_MainWindow = nullptr;
    KVPanelColumn* m_Column = nullptr;
    size_t m_PanelCount = 0;

    wxDECLARE_EVENT_TABLE();
};
