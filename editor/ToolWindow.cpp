// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ToolWindow.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>

// Shows a short text in a small child window in tooltip colours. The window is built hidden and
// small; SetText then measures the label, grows the window around it and brings it up, while
// OnPaint fills the background.
wxIMPLEMENT_CLASS(ToolWindow, wxWindow);

wxBEGIN_EVENT_TABLE(ToolWindow, wxWindow)
    EVT_PAINT(ToolWindow::OnPaint)
wxEND_EVENT_TABLE()

ToolWindow::ToolWindow(wxWindow* parent)
{
    // Hidden before Create, so the window never flashes up empty.
    Hide();
    Create(parent, wxID_ANY, wxPoint(10, 10), wxSize(10, 10), wxBORDER_NONE, "panel");
    const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    SetBackgroundColour(back);
    m_text = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(2, 2), GetClientSize(), 0, "staticText");
    m_text->SetBackgroundColour(back);
    m_text->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
}

void ToolWindow::SetText(const wxString& text)
{
    m_text->SetLabel(text);
    const wxSize label = m_text->GetBestSize();
    m_text->SetSize(label);
    const wxSize size = GetSize();
    // A label of 50 x 16 needs 54 x 20, because it sits at (2, 2) and keeps two pixels free on
    // each side.
    SetSize(std::max(size.GetWidth(), label.GetWidth() + 4), std::max(size.GetHeight(), label.GetHeight() + 4));
    Raise();
    Show();
}

wxString ToolWindow::GetText() const
{
    return m_text->GetLabel();
}

void ToolWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(GetClientSize());
}
