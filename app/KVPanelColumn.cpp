// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVPanelColumn.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// Lets every list among window's descendants shrink to rows rows.
void LetListsShrink(wxWindow* window, int rows)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* list = wxDynamicCast(child, wxListBox)) {
            const wxSize min = list->GetMinSize();
            // A row of the list, with the frame around the rows.
            const int height = rows * (list->GetCharHeight() + 6) + 8;
            const int current = min.y > 0 ? min.y : list->GetBestSize().y;
            list->SetMinSize(wxSize(min.x, std::min(current, height)));
        }
        LetListsShrink(child, rows);
    }
}

} // namespace

KVPanelColumn::KVPanelColumn(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL, "panelColumn")
{
    SetScrollRate(0, 10);
    Hide();
}

std::vector<wxWindow*> KVPanelColumn::ShownPanels() const
{
    std::vector<wxWindow*> panels;
    for (wxWindow* child : GetChildren())
        if (child->IsShown() && wxDynamicCast(child, wxPanel))
            panels.push_back(child);
    return panels;
}

int KVPanelColumn::LeastHeight(wxWindow* panel)
{
    // The panel's own height less what its lists give up, as its sizer
    // reckons it: every other control keeps the height it has.
    const int own = panel->GetSize().GetHeight();
    wxSizer* sizer = panel->GetSizer();
    if (!sizer)
        return own;
    const int before = sizer->GetMinSize().GetHeight();
    LetListsShrink(panel, kListRows);
    return std::max(0, own - std::max(0, before - sizer->GetMinSize().GetHeight()));
}

void KVPanelColumn::TakeWheelFromChoices(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (wxDynamicCast(child, wxChoice) || wxDynamicCast(child, wxComboBox)) {
            child->Unbind(wxEVT_MOUSEWHEEL, &KVPanelColumn::OnChoiceWheel, this); // once each
            child->Bind(wxEVT_MOUSEWHEEL, &KVPanelColumn::OnChoiceWheel, this);
        }
        TakeWheelFromChoices(child);
    }
}

void KVPanelColumn::OnChoiceWheel(wxMouseEvent& event)
{
    // Scrolling the column with the wheel brings choices under the pointer:
    // they would turn over unasked. One the user works in keeps the wheel.
    const auto* control = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!control || control->HasFocus() || GetVirtualSize().GetHeight() <= GetClientSize().GetHeight() ||
        event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) {
        event.Skip();
        return;
    }
    int column = 0, row = 0;
    GetViewStart(&column, &row);
    Scroll(-1, std::max(0, row - event.GetWheelRotation() / event.GetWheelDelta() * event.GetLinesPerAction()));
}

int KVPanelColumn::Arrange(int x, int y, int room)
{
    // Panels that are gone are forgotten (a new window may get the same
    // address).
    const wxWindowList& children = GetChildren();
    for (auto it = m_Heights.begin(); it != m_Heights.end();) {
        if (std::find(children.begin(), children.end(), it->first) == children.end())
            it = m_Heights.erase(it);
        else
            ++it;
    }
    const std::vector<wxWindow*> panels = ShownPanels();
    if (panels.empty()) {
        Hide();
        return 0;
    }
    int width = 0, own = 0, least = 0;
    for (wxWindow* panel : panels) {
        PanelHeight& height = m_Heights[panel];
        const int current = panel->GetSize().GetHeight();
        if (current != height.given) {
            height.own = current;
            height.least = LeastHeight(panel);
            // A panel fitted to its controls holds that height as its least
            // one; the column gives it its share instead.
            panel->SetMinSize(wxSize(panel->GetMinSize().GetWidth(), wxDefaultCoord));
        }
        own += height.own;
        least += height.least;
        width = std::max(width, panel->GetSize().GetWidth());
    }
    // Short of room, each panel gives up the same share of what its lists
    // can spare; when the lists are at their least, the column scrolls.
    room = std::max(room, 0);
    const int spare = own - least;
    const int cut = own <= room ? 0 : least <= room ? own - room : spare;
    const bool scrolls = least > room;
    const int bar = scrolls ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) : 0;
    SetSize(x, y, width + bar, room);
    Show();

    std::vector<int> heights;
    int total = 0;
    for (wxWindow* panel : panels) {
        const PanelHeight& height = m_Heights[panel];
        const int give =
            spare > 0 ? static_cast<int>(static_cast<long long>(height.own - height.least) * cut / spare) : 0;
        heights.push_back(height.own - give);
        total += heights.back();
    }
    SetVirtualSize(width, total);
    TakeWheelFromChoices(this);
    int top = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        wxWindow* panel = panels[i];
        const wxPoint at = CalcScrolledPosition(wxPoint(0, top));
        panel->SetSize(at.x, at.y, width, heights[i]);
        m_Heights[panel].given = panel->GetSize().GetHeight();
        panel->Refresh();
        top += heights[i];
    }
    return width + bar;
}
