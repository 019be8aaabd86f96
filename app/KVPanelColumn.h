// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/scrolwin.h>

#include <map>
#include <vector>

/// The column of side panels at the left of a document's child frame: the
/// shown panels, its children, stacked from the top, each as wide as the
/// widest.
///
/// Each panel keeps its own height while the column has room. When the room
/// is short, a panel's lists shrink first (to a few rows), never its buttons:
/// a panel gets at least the height its sizer needs with its lists that
/// small. When even those heights do not fit, the column scrolls.
class KVPanelColumn : public wxScrolledWindow {
public:
    explicit KVPanelColumn(wxWindow* parent);

    /// The shown panels of the column, in child order.
    std::vector<wxWindow*> ShownPanels() const;

    /// Places the shown panels in a column at (x, y) of the parent that is
    /// room pixels high, and the column itself; hides the column when no
    /// panel is shown. Returns the column's width (0 when hidden).
    int Arrange(int x, int y, int room);

    /// Rows a list keeps when its panel is short of room.
    static constexpr int kListRows = 3;

private:
    /// Per panel: its own height, the height the last arrangement gave it (a
    /// panel whose height differs from that has resized itself, and its new
    /// height becomes its own), and the least height that shows all of it
    /// with its lists shrunk.
    struct PanelHeight {
        int own = 0;
        int given = -1;
        int least = 0;
    };
    std::map<wxWindow*, PanelHeight> m_Heights;

    /// The height panel needs with its lists at kListRows rows.
    static int LeastHeight(wxWindow* panel);
    /// The wheel over a choice that has not the focus scrolls the column
    /// while the column scrolls, instead of turning the choice over.
    void TakeWheelFromChoices(wxWindow* window);
    void OnChoiceWheel(wxMouseEvent& event);
};
