// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TKVEquationsControl.h"

#include "editor/TKVChildEdit.h"
#include "embed/GripGeometry.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

// Puts a frame around a child editor, with a border, selection handles and keyboard entry into the
// editor. Create makes the window and then the editor, and SetEditor registers it as the inner
// child on which the text, key, focus and drawing methods depend. On screen OnPaint draws just the
// border and handles, while Draw renders the editor's content and a border into a context given by
// the caller.
wxIMPLEMENT_DYNAMIC_CLASS(TKVEquationsControl, TKVTabParentControl);

wxBEGIN_EVENT_TABLE(TKVEquationsControl, TKVTabParentControl)
    EVT_KEY_DOWN(TKVEquationsControl::OnKeyDown)
    EVT_PAINT(TKVEquationsControl::OnPaint)
    EVT_KILL_FOCUS(TKVEquationsControl::OnKillFocus)
wxEND_EVENT_TABLE()

bool TKVEquationsControl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const ZahlFormatObj& numberFormat, bool liveScroll)
{
    // The window must exist before the editor can become its child; on failure no editor is made.
    if (!GripControl::Create(parent, id, pos, size, style, wxString()))
        return false;
    CreateEditor(numberFormat, liveScroll, size);
    return true;
}

void TKVEquationsControl::CreateEditor(const ZahlFormatObj& numberFormat, bool liveScroll, const wxSize& size)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    ClearBackground();
    const int inset = GripGeometry::kInnerChildInset;
    // The inset is taken off both sides: with 10, a width of 200 leaves 180, and a width of 15
    // gives 0 instead of -5.
    auto* editor = new TKVChildEdit(this, 1, wxPoint(inset, inset),
                                    wxSize(std::max(0, size.x - 2 * inset), std::max(0, size.y - 2 * inset)),
                                    wxVSCROLL | wxHSCROLL | wxCLIP_CHILDREN | wxWANTS_CHARS, "Equations",
                                    numberFormat); // a child window: destroyed with the frame
    editor->SetDisplayFlag(liveScroll, TKVEdit::kLiveScroll, false);
    SetEditor(editor);
}

void TKVEquationsControl::SetEditor(TKVChildEdit* editor)
{
    SetInnerChild(editor);
    if (editor && editor->GetParent() != this)
        editor->Reparent(this);
    // The frame's size has not changed, so a size event is sent by hand to let the size handlers
    // run with the new child.
    wxSizeEvent event(GetSize(), GetId());
    event.SetEventObject(this);
    HandleWindowEvent(event);
}

TKVChildEdit* TKVEquationsControl::GetEditor() const
{
    // Null without an inner child or when it is of another class, so callers check the result.
    return wxDynamicCast(m_InnerChild, TKVChildEdit);
}

void TKVEquationsControl::GetText(RVPStr& text) const
{
    text.Clear();
    TKVChildEdit* editor = GetEditor();
    if (!editor)
        return;
    const int count = editor->Model().LineCount();
    for (int k = 1; k <= count; ++k) {
        const RVPStr& line = editor->Model().ReadLine(k).SourceText;
        text.Append(line.Buffer(), line.Length());
        // Line ends stand between lines only: two lines give one CR LF, and the last line gets
        // none.
        if (k < count)
            text.Append(u"\r\n");
    }
}

double TKVEquationsControl::GetAspectRatio()
{
    const wxSize client = GetClientSize();
    // A client area of 300 by 200 gives 1.5; zero height gives 0.0 instead of a division by zero.
    return client.y > 0 ? static_cast<double>(client.x) / client.y : 0.0;
}

void TKVEquationsControl::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool ours = key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_LEFT || key == WXK_RIGHT ||
        key == WXK_UP || key == WXK_DOWN;
    if (event.AltDown() || !ours || !m_InnerChild || event.ControlDown()) {
        event.Skip();
        return;
    }
    // The key is used up by moving the focus; without Skip it gets no further handling here.
    m_InnerChild->SetFocus();
}

void TKVEquationsControl::OnKillFocus(wxFocusEvent& event)
{
    // The toolkit may report the frame's loss after its editor's gain: the
    // handles stay while the focus is inside.
    for (wxWindow* w = event.GetWindow(); w != nullptr; w = w->GetParent())
        if (w == m_InnerChild)
            return;
    // Reached when the focus goes outside the inner child, or when no receiving window is known.
    event.Skip();
}

void TKVEquationsControl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    if (IsSelected())
        DrawHandles(dc);
}

void TKVEquationsControl::Draw(wxDC& dc, bool printing, const wxSize& size)
{
    double sx = 1.0, sy = 1.0;
    dc.GetUserScale(&sx, &sy);
    // Device origins are not scaled by the context, so the inset is multiplied by the scale:
    // origin 50, inset 10 and scale 2 give 70.
    const wxPoint origin = dc.GetDeviceOrigin();
    const int inset = GripGeometry::kInnerChildInset;
    if (TKVChildEdit* editor = GetEditor()) {
        // The editor's content starts 10 pixels inside the frame at the
        // context's scale, and stays inside the frame.
        dc.SetDeviceOrigin(static_cast<int>(origin.x + inset * sx), static_cast<int>(origin.y + inset * sy));
        editor->DrawIntoDC(dc, printing, wxSize(std::max(0, size.x - 2 * inset), std::max(0, size.y - 2 * inset)));
        dc.SetDeviceOrigin(origin.x, origin.y);
    }
    const wxBrush brush = dc.GetBrush();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    // The border is drawn at scale 1 with its size scaled by hand, so 300 at scale 2 becomes 600
    // while the pen is not scaled up.
    dc.SetUserScale(1.0, 1.0);
    dc.DrawRectangle(0, 0, static_cast<int>(size.x * sx), static_cast<int>(size.y * sy));
    dc.SetPen(wxNullPen);
    dc.SetBrush(brush);
    dc.SetUserScale(sx, sy);
}
