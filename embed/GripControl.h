// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripGeometry.h"

#include <wx/cursor.h>
#include <wx/window.h>

#include <memory>

class GripTrackOutline;

/// A child window that can be selected, moved and resized inside its parent
/// with the mouse (eight grab handles, a drag threshold) and with Ctrl and the
/// arrow keys, and that keeps its rectangle in zoom-independent units so the
/// parent can zoom all embedded windows. It tells its parent about creation,
/// moves, size changes and destruction through the notices of GripEvents.h.
///
/// The handles and the drag outline are state, not inverted pixels: showing
/// or hiding the handles refreshes the control, and its paint handler draws
/// the content and then the handles.
class GripControl : public wxWindow {
public:
    GripControl();
    ~GripControl() override;

    /// Creates the window; the unscaled rectangle is taken as given. Queues
    /// wxEVT_GRIP_CREATED with the window id to the parent.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "GripControl");

    /// Paints the content at the given size; printing is true on a printer page.
    virtual void Draw(wxDC& dc, bool printing, const wxSize& size);
    /// The natural size of the content; (-1, -1) when it has none.
    virtual wxSize GetOriginalSize();
    /// Width / height kept by corner drags; 0 leaves them free.
    virtual double GetAspectRatio();

    /// Places the control for a new zoom and the parent's scroll offsets
    /// (unscaled units, before and after the change).
    void SetZoom(float zoom, int oldOffsetX, int oldOffsetY, int offsetX, int offsetY);

    /// Shows or hides the grab handles (and selects or deselects the control).
    void ShowHandles(bool show);
    bool IsSelected() const { return m_Selected; }

    /// Draws the eight handles in copy mode, in the inverse of the system
    /// window colour, leaving the context's pen, brush and function as they were.
    void DrawHandles(wxDC& dc);
    /// Draws the dotted frame of a rubber band (copy mode, no fill).
    void DrawRubberBand(wxDC& dc, int x, int y, int width, int height);
    /// Shows the drag outline for a drag to the client point; called again
    /// with the same arguments it removes it.
    void DrawTrackRect(int x, int y, int handle, double aspect);

    /// The handle (0-7) under the client point, else 8.
    int HitTestHandle(int x, int y) const;
    /// The rectangle (screen coordinates) a drag of handle to the client
    /// point (x, y) gives, from the press point.
    wxRect TrackRect(int x, int y, int handle, double aspect) const;

    /// The content, then the handles when selected: what the paint handler draws.
    void PaintContent(wxDC& dc);

    /// Queues wxEVT_GRIP_DESTROYED to the parent, then destroys the window.
    bool Destroy() override;

    GripZoomState& GetZoomState() { return m_ZoomState; }
    const GripZoomState& GetZoomState() const { return m_ZoomState; }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

    void OnCut(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnChildFocus(wxCommandEvent& event);
    void OnChildKillFocus(wxCommandEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);

    // Read and written by the diagram window, which adds drag modes 9-13.
    GripZoomState m_ZoomState;
    wxCursor m_Cursor;
    int m_CursorId = -2; ///< stock cursor last chosen, -2 none yet
    int m_MouseDown = 0; ///< left button pressed here, mouse captured
    wxPoint m_DownPoint; ///< client point of the last press
    wxPoint m_LastPoint; ///< client point of the last mouse event handled
    int m_DragMode = GripHandleBody;
    bool m_Selected = false;
    bool m_Moved = false; ///< the drag has passed the threshold

private:
    void HideTrackOutline();

    std::unique_ptr<GripTrackOutline> m_Outline;
    wxDECLARE_DYNAMIC_CLASS(GripControl);
    wxDECLARE_EVENT_TABLE();
};
