// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripTrackOutline.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include <algorithm>

namespace {

// One edge: black and white dots, so the outline shows on any background.
class OutlineEdge : public wxWindow {
public:
    explicit OutlineEdge(wxWindow* parent)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE)
    {
        // OnPaint covers the whole edge itself, so the toolkit need not erase the background
        // first, which could flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &OutlineEdge::OnPaint, this);
    }

    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetBrush(*wxBLACK_BRUSH);
        // A square edge of one pixel counts as horizontal and gets a single black dot. An edge 5
        // wide gets black at 0, 2 and 4 and stays white at 1 and 3.
        const bool horizontal = size.x >= size.y;
        const int length = horizontal ? size.x : size.y;
        for (int i = 0; i < length; i += 2)
            dc.DrawRectangle(horizontal ? i : 0, horizontal ? 0 : i, 1, 1);
    }
};

} // namespace

GripTrackOutline::GripTrackOutline(wxWindow* parent)
    : m_Parent(parent)
{
}

GripTrackOutline::~GripTrackOutline()
{
    // A weak reference reads as null once the parent has destroyed that edge, so only edges still
    // alive are destroyed here.
    for (auto& edge : m_Edges)
        if (edge)
            edge->Destroy();
}

void GripTrackOutline::Show(const wxRect& screenRect)
{
    if (m_Parent == nullptr)
        return;
    // Edges are made on the first Show and reused by later ones; one that has been destroyed
    // meanwhile is made anew.
    for (auto& edge : m_Edges)
        if (!edge)
            edge = new OutlineEdge(m_Parent); // a child of the parent; destroyed with the outline
    const wxPoint topLeft = m_Parent->ScreenToClient(screenRect.GetTopLeft());
    const int w = std::max(screenRect.width, 1);
    const int h = std::max(screenRect.height, 1);
    // Top, bottom, left, right. The far edges lie inside the rectangle: with y at 10 and h at 5,
    // the bottom edge is row 14.
    m_Edges[0]->SetSize(topLeft.x, topLeft.y, w, 1);
    m_Edges[1]->SetSize(topLeft.x, topLeft.y + h - 1, w, 1);
    m_Edges[2]->SetSize(topLeft.x, topLeft.y, 1, h);
    m_Edges[3]->SetSize(topLeft.x + w - 1, topLeft.y, 1, h);
    for (auto& edge : m_Edges) {
        edge->Show();
        edge->Raise();
    }
    m_Rect = screenRect;
    m_Shown = true;
}

void GripTrackOutline::Hide()
{
    for (auto& edge : m_Edges)
        if (edge)
            edge->Hide();
    m_Shown = false;
}
