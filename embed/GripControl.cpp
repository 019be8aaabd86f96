// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripControl.h"

#include "embed/GripEvents.h"
#include "embed/GripTrackOutline.h"

#include <wx/dcclient.h>
#include <wx/link.h>
#include <wx/settings.h>

#include <algorithm>

// Provides a child window that can be selected, moved and resized with the mouse or the arrow
// keys, and zoomed. A mouse drag collects its state from press to release: moves only show an
// outline, and the release applies the final rectangle. Position and size changes pass through
// DoSetSize and the size and move handlers, which keep m_ZoomState in step and notify the parent.
// Focus on the window or on a child inside it switches the handles on and off.
wxFORCE_LINK_MODULE(GripControlCanvas);

wxIMPLEMENT_DYNAMIC_CLASS(GripControl, wxWindow);

wxBEGIN_EVENT_TABLE(GripControl, wxWindow)
    EVT_MENU(wxID_CUT, GripControl::OnCut)
    EVT_SET_FOCUS(GripControl::OnSetFocus)
    EVT_KILL_FOCUS(GripControl::OnKillFocus)
    EVT_MOTION(GripControl::OnMouseMove)
    EVT_SET_CURSOR(GripControl::OnSetCursor)
    EVT_LEFT_UP(GripControl::OnLeftUp)
    EVT_LEFT_DOWN(GripControl::OnLeftDown)
    EVT_KEY_DOWN(GripControl::OnKeyDown)
    EVT_SIZE(GripControl::OnSize)
    EVT_MOVE(GripControl::OnMove)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_CHILD_FOCUS, GripControl::OnChildFocus)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_CHILD_KILL_FOCUS, GripControl::OnChildKillFocus)
    EVT_MOUSE_CAPTURE_LOST(GripControl::OnCaptureLost)
    EVT_PAINT(GripControl::OnPaint)
wxEND_EVENT_TABLE()

namespace {

// The table is indexed by handle number, with opposite handles sharing a cursor. Entry 8 is for
// the body and also serves any number out of range.
wxStockCursor HandleCursor(int handle)
{
    static const wxStockCursor cursors[9] = {
        wxCURSOR_SIZENS,   wxCURSOR_SIZENS,   wxCURSOR_SIZEWE,   wxCURSOR_SIZEWE, wxCURSOR_SIZENWSE,
        wxCURSOR_SIZENESW, wxCURSOR_SIZENESW, wxCURSOR_SIZENWSE, wxCURSOR_SIZING,
    };
    return cursors[handle >= 0 && handle < 9 ? handle : 8];
}

GripRect ToGrip(const wxRect& r)
{
    return GripRect{r.x, r.y, r.width, r.height};
}
wxRect ToWx(const GripRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

// Arrows on the numeric keypad count as the plain ones. Other keys become None, and ArrowKeyAction
// then decides whether the key is handled.
GripGeometry::ArrowKey ArrowOf(int keyCode)
{
    switch (keyCode) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return GripGeometry::ArrowKey::Left;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return GripGeometry::ArrowKey::Up;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return GripGeometry::ArrowKey::Right;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return GripGeometry::ArrowKey::Down;
    default:
        return GripGeometry::ArrowKey::None;
    }
}

} // namespace

GripControl::GripControl() = default;

GripControl::~GripControl()
{
    // wxWidgets does not allow a window to be destroyed while it still holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
}

bool GripControl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    // Arrows, Tab and Delete are the control's own keys, not navigation.
    if (!wxWindow::Create(parent, id, pos, size, style | wxWANTS_CHARS, name))
        return false;
    // Set after the window exists, so these replace whatever size handling during creation may
    // have stored.
    m_ZoomState.unscaledWidth = size.x;
    m_ZoomState.unscaledHeight = size.y;
    m_ZoomState.unscaledX = pos.x;
    m_ZoomState.unscaledY = pos.y;
    // No stock cursor has this id, so the first OnSetCursor is sure to build m_Cursor.
    m_CursorId = -2;
    m_MouseDown = 0;
    m_DragMode = GripHandleBody;
    m_Selected = false;
    GripQueueNotice(parent, wxEVT_GRIP_CREATED, GetId());
    return true;
}

void GripControl::Draw(wxDC&, bool, const wxSize&) { }

wxSize GripControl::GetOriginalSize()
{
    return wxSize(-1, -1);
}

double GripControl::GetAspectRatio()
{
    return 0.0;
}

void GripControl::SetZoom(float zoom, int oldOffsetX, int oldOffsetY, int offsetX, int offsetY)
{
    // The real rectangle is stored before it is applied, so the set-size and
    // move notices that follow leave the unscaled values alone.
    const GripRect rect = m_ZoomState.ApplyZoom(zoom, oldOffsetX, oldOffsetY, offsetX, offsetY);
    // -1 is a real coordinate here (just past the parent's edge), not "keep".
    SetSize(rect.x, rect.y, rect.width, rect.height, wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
}

void GripControl::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // Both at -1 means "keep the position", so nothing is stored; a single -1 is taken as a
    // coordinate. A real move to (-1, -1) is recorded by OnMove instead.
    if (x != -1 || y != -1)
        m_ZoomState.SetRealPosition(x, y);
    if (width != -1 || height != -1)
        m_ZoomState.SetRealSize(width, height);
    const wxPoint before = GetPosition();
    wxWindow::DoSetSize(x, y, width, height, sizeFlags);
    // wxGTK sends no move event when a child window is moved; send it here so
    // that the move handler notifies the parent as it does on other ports.
    if (GetPosition() != before) {
        wxMoveEvent event(GetPosition(), GetId());
        event.SetEventObject(this);
        HandleWindowEvent(event);
    }
}

// Acts only when the state changes, so a click and the focus event it causes can both call it.
// Selecting also raises the window above its siblings and repaints at once.
void GripControl::ShowHandles(bool show)
{
    if (show) {
        if (!m_Selected) {
            Raise();
            m_Selected = true;
            Refresh(false);
            Update();
        }
    } else if (m_Selected) {
        m_Selected = false;
        Refresh(false);
    }
}

void GripControl::DrawHandles(wxDC& dc)
{
    // In place of drawing by XOR in the window colour: its inverse in copy
    // mode looks the same over the window background.
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour colour(255 - window.Red(), 255 - window.Green(), 255 - window.Blue());
    const wxRasterOperationMode function = dc.GetLogicalFunction();
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetLogicalFunction(wxCOPY);
    dc.SetPen(wxPen(colour, 1));
    dc.SetBrush(wxBrush(colour));
    const wxSize size = GetClientSize();
    // Handles 0 to 7 get a mark; number 8 is the body and has none.
    for (int handle = 0; handle < 8; ++handle)
        dc.DrawRectangle(ToWx(GripGeometry::HandleDrawRect(handle, size.x, size.y)));
    // The dc belongs to the caller, so its pen, brush and drawing mode are put back.
    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.SetLogicalFunction(function);
}

// Only the brush is restored. The dc is left with a transparent pen and in copy mode, so a caller
// that draws on has to set its own.
void GripControl::DrawRubberBand(wxDC& dc, int x, int y, int width, int height)
{
    const wxBrush brush = dc.GetBrush();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetLogicalFunction(wxCOPY);
    dc.DrawRectangle(x, y, width, height);
    dc.SetBrush(brush);
    dc.SetPen(*wxTRANSPARENT_PEN);
}

// Works as a toggle: a second call that yields the same rectangle hides the outline, while a
// different rectangle moves it there.
void GripControl::DrawTrackRect(int x, int y, int handle, double aspect)
{
    const wxRect rect = TrackRect(x, y, handle, aspect);
    if (m_Outline && m_Outline->IsShown() && m_Outline->GetRect() == rect) {
        m_Outline->Hide();
        return;
    }
    if (!m_Outline)
        m_Outline = std::make_unique<GripTrackOutline>(GetParent());
    m_Outline->Show(rect);
}

void GripControl::HideTrackOutline()
{
    // Destroyed after each drag: the edges are children of the parent and
    // should not outlive the drag.
    m_Outline.reset();
}

int GripControl::HitTestHandle(int x, int y) const
{
    const wxSize size = GetClientSize();
    return GripGeometry::HitTestHandle(x, y, size.x, size.y);
}

// Takes the mouse point in client coordinates but returns a screen rectangle. The window itself
// stays put during a drag, so m_DownPoint remains comparable with later points.
wxRect GripControl::TrackRect(int x, int y, int handle, double aspect) const
{
    const wxRect current(ClientToScreen(wxPoint(0, 0)), GetClientSize());
    // Without a parent, this huge area around the screen origin stands in for the parent's client
    // area.
    wxRect parent(-1000000, -1000000, 2000000, 2000000);
    if (GetParent() != nullptr)
        parent = wxRect(GetParent()->ClientToScreen(wxPoint(0, 0)), GetParent()->GetClientSize());
    return ToWx(
        GripGeometry::TrackRect(ToGrip(current), m_DownPoint.x, m_DownPoint.y, x, y, handle, aspect, ToGrip(parent)));
}

void GripControl::PaintContent(wxDC& dc)
{
    Draw(dc, false, GetClientSize());
    // Drawn last, so that the content cannot cover the handles.
    if (m_Selected)
        DrawHandles(dc);
}

// The notice goes out first, while the parent and the id can still be read from this window.
bool GripControl::Destroy()
{
    GripQueueNotice(GetParent(), wxEVT_GRIP_DESTROYED, GetId());
    return wxWindow::Destroy();
}

void GripControl::OnCut(wxCommandEvent&)
{
    // Not deleted inside its own handler: the windows above may still record
    // the command with this control's id when the handler returns.
    Hide();
    CallAfter([this] { Destroy(); });
}

void GripControl::OnSetFocus(wxFocusEvent& event)
{
    ShowHandles(true);
    // Skipping lets the toolkit's own focus handling run as well.
    event.Skip();
}

void GripControl::OnKillFocus(wxFocusEvent& event)
{
    ShowHandles(false);
    event.Skip();
}

void GripControl::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    // Motion events can arrive without any movement; these would only recompute the same outline.
    if (p == m_LastPoint)
        return;
    if (m_MouseDown) {
        // Once set, m_Moved lasts until the next press or a lost capture, so returning close to
        // the start point does not turn the drag back into a click.
        if (!m_Moved && GripGeometry::DragStarted(m_DownPoint.x, m_DownPoint.y, p.x, p.y))
            m_Moved = true;
        if (m_Moved) {
            if (!m_Outline)
                m_Outline = std::make_unique<GripTrackOutline>(GetParent());
            // Computed from the press point and the unchanged window each time, not from the
            // previous outline, so rounding cannot add up over a long drag.
            m_Outline->Show(TrackRect(p.x, p.y, m_DragMode, GetAspectRatio()));
        }
    }
    m_LastPoint = p;
}

void GripControl::OnSetCursor(wxSetCursorEvent& event)
{
    // The handles respond only while selected; before that the whole window shows the sizing
    // cursor.
    const int id = m_Selected ? HandleCursor(HitTestHandle(event.GetX(), event.GetY())) : wxCURSOR_SIZING;
    // This event comes with nearly every mouse move, so the cursor object is rebuilt only when its
    // id changes.
    if (id != m_CursorId) {
        m_CursorId = id;
        m_Cursor = wxCursor(static_cast<wxStockCursor>(id));
    }
    // Child windows keep their own cursors.
    if (wxFindWindowAtPoint(ClientToScreen(wxPoint(event.GetX(), event.GetY()))) == this)
        event.SetCursor(m_Cursor);
    else
        event.Skip();
}

void GripControl::OnLeftUp(wxMouseEvent& event)
{
    // A release without a press seen here, or after the capture was lost, changes nothing but the
    // drag mode.
    if (m_MouseDown) {
        if (HasCapture())
            ReleaseMouse();
        m_MouseDown = 0;
        // A plain click ends here with the rectangle untouched.
        if (m_Moved) {
            HideTrackOutline();
            const wxPoint p = event.GetPosition();
            wxRect rect = TrackRect(p.x, p.y, m_DragMode, GetAspectRatio());
            // TrackRect gives screen coordinates, but SetSize expects the parent's. With the
            // parent's client area at screen (100, 50), a rectangle at (130, 90) goes to (30, 40).
            if (GetParent() != nullptr)
                rect.SetPosition(GetParent()->ScreenToClient(rect.GetPosition()));
            SetSize(rect, wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
            Refresh();
        }
    }
    m_DragMode = GripHandleBody;
}

void GripControl::OnLeftDown(wxMouseEvent& event)
{
    m_DownPoint = m_LastPoint = event.GetPosition();
    // The first click selects and can only drag the whole window, even if it lands where a handle
    // is about to appear. Resizing takes a press on a handle of a window already selected.
    if (!m_Selected) {
        SetFocus();
        // Called directly as well, so that the selection does not have to wait for the focus
        // event.
        ShowHandles(true);
        m_DragMode = GripHandleBody;
    } else {
        m_DragMode = HitTestHandle(m_DownPoint.x, m_DownPoint.y);
    }
    // The capture keeps motion and release events coming when the pointer leaves the window. The
    // check avoids stacking a second capture, which would need a second release.
    if (!HasCapture())
        CaptureMouse();
    m_MouseDown = 1;
    m_Moved = false;
}

void GripControl::OnKeyDown(wxKeyEvent& event)
{
    // Combinations with Alt are left to menus and other handlers.
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    const GripGeometry::ArrowKeyResult action =
        GripGeometry::ArrowKeyAction(ArrowOf(event.GetKeyCode()), event.ControlDown(), event.ShiftDown());
    if (!action.handled) {
        event.Skip();
        return;
    }
    // The key counts as handled but moves nothing, so it is used up here without being passed on.
    if (action.dx == 0 && action.dy == 0)
        return;
    const wxPoint pos = GetPosition();
    if (action.resize) {
        const wxSize size = GetSize();
        // Not below 0: -1 would ask the toolkit for a default size.
        SetSize(pos.x, pos.y, std::max(0, size.x + action.dx), std::max(0, size.y + action.dy), wxSIZE_AUTO);
    } else {
        // The size stays (-1); the position may become -1.
        SetSize(pos.x + action.dx, pos.y + action.dy, -1, -1, wxSIZE_ALLOW_MINUS_ONE);
    }
}

void GripControl::OnSize(wxSizeEvent& event)
{
    GripQueueNotice(GetParent(), wxEVT_GRIP_RESIZED, GetId());
    // Also catches sizes the toolkit set without going through DoSetSize.
    m_ZoomState.SetRealSize(event.GetSize().x, event.GetSize().y);
    event.Skip();
}

void GripControl::OnMove(wxMoveEvent& event)
{
    GripQueueNotice(GetParent(), wxEVT_GRIP_MOVED, GetId());
    const wxPoint pos = GetPosition();
    m_ZoomState.SetRealPosition(pos.x, pos.y);
    event.Skip();
}

// Focus in a child counts as selection of this window. When focus moves inwards, OnKillFocus hides
// the handles and this notice shows them again.
void GripControl::OnChildFocus(wxCommandEvent&)
{
    ShowHandles(true);
}

void GripControl::OnChildKillFocus(wxCommandEvent&)
{
    ShowHandles(false);
}

// wxWidgets requires this handler in a window that captures the mouse. The drag is dropped: the
// window keeps its rectangle, because only OnLeftUp applies a new one, and a late release finds
// m_MouseDown at 0.
void GripControl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_MouseDown = 0;
    m_Moved = false;
    m_DragMode = GripHandleBody;
    HideTrackOutline();
}

void GripControl::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create this dc even if nothing is drawn, or the area stays marked for
    // repainting on some platforms.
    wxPaintDC dc(this);
    PaintContent(dc);
}
