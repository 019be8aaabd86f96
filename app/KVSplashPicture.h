// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <vector>

class wxDC;

/// KVSplashPicture: the start-up picture with the program's notice drawn on
/// it from x 10, y 160, in the small standard font, broken into as many
/// lines as it takes to stay 10 pixels inside the picture's right edge (the
/// lines move up when they would run below its bottom).
class KVSplashPicture {
public:
    static constexpr int kLeft = 10;
    static constexpr int kTop = 160;

    /// The embedded picture with the notice; not ok when it is missing.
    static wxBitmap Make();
    /// The notice on bitmap.
    static void DrawNotice(wxBitmap& bitmap, const wxString& notice);
    /// notice broken at blanks into lines no wider than width in dc's font
    /// (a single word wider than that stands on a line of its own).
    static std::vector<wxString> BreakLines(wxDC& dc, const wxString& notice, int width);
    static wxString Notice();
};
