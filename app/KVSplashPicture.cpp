// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVSplashPicture.h"

#include "resources/EmbeddedPictures.h"

#include <wx/dcmemory.h>
#include <wx/tokenzr.h>

#include <algorithm>

// Supplies the start-up picture with its notice: Make loads the embedded bitmap, and DrawNotice
// writes on it the lines that BreakLines measured with the same device context, so font and widths
// agree.
wxString KVSplashPicture::Notice()
{
    return "Kalvora 6 - free software under the GNU GPL, version 3 or later";
}

wxBitmap KVSplashPicture::Make()
{
    wxBitmap bitmap = EmbeddedPictures::Splash();
    // A bitmap that is not ok is returned untouched; StartUp then shows no splash.
    if (bitmap.IsOk())
        DrawNotice(bitmap, Notice());
    return bitmap;
}

void KVSplashPicture::DrawNotice(wxBitmap& bitmap, const wxString& notice)
{
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxSMALL_FONT);
    dc.SetTextForeground(*wxBLACK);
    const std::vector<wxString> lines = BreakLines(dc, notice, bitmap.GetWidth() - 2 * kLeft);
    const int lineHeight = dc.GetCharHeight();
    const int height = static_cast<int>(lines.size()) * lineHeight;
    // For a picture 200 high and three lines of 15, the start moves from 160 up to 200 - 2 - 45 =
    // 153; it never goes above 0.
    int y = std::max(0, std::min(kTop, bitmap.GetHeight() - 2 - height));
    for (const wxString& line : lines) {
        dc.DrawText(line, kLeft, y);
        y += lineHeight;
    }
    dc.SelectObject(wxNullBitmap);
}

std::vector<wxString> KVSplashPicture::BreakLines(wxDC& dc, const wxString& notice, int width)
{
    std::vector<wxString> lines;
    wxString line;
    wxStringTokenizer words(notice, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens()) {
        const wxString word = words.GetNextToken();
        const wxString longer = line.empty() ? word : line + " " + word;
        // The empty-line test lets an overlong word in, so no empty line is pushed before it.
        if (!line.empty() && dc.GetTextExtent(longer).GetWidth() > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
