// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <array>

/// The dotted outline shown while a control is dragged. Drawing on the
/// screen by inverting does not work with the toolkit's drawing backend, so
/// the outline is four one-pixel windows over the parent, kept as state:
/// Show places them, Hide removes them, and the picture under them is
/// restored by the toolkit itself.
class GripTrackOutline {
public:
    explicit GripTrackOutline(wxWindow* parent);
    ~GripTrackOutline();
    GripTrackOutline(const GripTrackOutline&) = delete;
    GripTrackOutline& operator=(const GripTrackOutline&) = delete;

    /// Shows the outline of a rectangle in screen coordinates.
    void Show(const wxRect& screenRect);
    void Hide();
    bool IsShown() const { return m_Shown; }
    /// The rectangle shown (screen coordinates), meaningful while shown.
    const wxRect& GetRect() const { return m_Rect; }

private:
    wxWindow* m_Parent;
    // Weak: the parent may destroy its children before this outline goes.
    std::array<wxWeakRef<wxWindow>, 4> m_Edges;
    wxRect m_Rect;
    bool m_Shown = false;
};
