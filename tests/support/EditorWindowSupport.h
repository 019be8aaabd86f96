// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/TKVEdit.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace editortest {

inline void Yield()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

/// A key-down event as the toolkit sends it; returns whether it was skipped.
inline bool Key(wxWindow* target, int code, bool shift = false, bool ctrl = false, bool alt = false)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.m_shiftDown = shift;
    event.m_controlDown = ctrl;
    event.m_altDown = alt;
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
}

/// One typed character per unit of text.
inline void Type(wxWindow* target, const std::u16string& text)
{
    for (char16_t c : text) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = c;
        event.m_uniChar = c;
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
    }
}

/// A mouse event at a client point; the left button counts as held for
/// presses and double clicks.
inline void Mouse(wxWindow* target, wxEventType type, wxPoint point, bool shift = false, bool ctrl = false)
{
    wxMouseEvent event(type);
    event.m_x = point.x;
    event.m_y = point.y;
    event.m_shiftDown = shift;
    event.m_controlDown = ctrl;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}

/// The client point on the boundary before pos, where a click puts the
/// caret at pos; the selection is left as it was.
inline wxPoint PointOf(TKVEdit& edit, TextPos pos)
{
    SelectionRecord& sel = edit.Model().Selection();
    const TextPos anchor = sel.Anchor();
    const TextPos caret = sel.Caret();
    sel.Assign(pos, pos, false);
    edit.RefreshView(false);
    const wxPoint point = edit.GetCaretPixel() + wxPoint(1, 4);
    sel.Assign(anchor, caret, false);
    edit.RefreshView(false);
    return point;
}

inline std::u16string Text(TKVEdit& edit)
{
    return std::u16string(edit.GetText().View());
}

inline bool IsDark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100;
}

inline bool IsColour(const wxImage& image, int x, int y, const wxColour& c, int tolerance = 40)
{
    return std::abs(image.GetRed(x, y) - c.Red()) + std::abs(image.GetGreen(x, y) - c.Green()) +
        std::abs(image.GetBlue(x, y) - c.Blue()) <=
        tolerance;
}

/// Bounding box of the dark pixels inside rect (empty when none).
inline wxRect DarkBox(const wxImage& image, const wxRect& rect)
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = std::max(0, rect.y); y < std::min(image.GetHeight(), rect.GetBottom() + 1); ++y)
        for (int x = std::max(0, rect.x); x < std::min(image.GetWidth(), rect.GetRight() + 1); ++x)
            if (IsDark(image, x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? wxRect() : wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

/// The longest run of horizontally adjacent dark pixels in row y.
inline int LongestDarkRun(const wxImage& image, int y, int fromX, int toX)
{
    int best = 0, run = 0;
    for (int x = fromX; x < toX && x < image.GetWidth(); ++x) {
        run = IsDark(image, x, y) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace editortest
