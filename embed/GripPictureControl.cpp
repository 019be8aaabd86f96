// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripPictureControl.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/xpmdecod.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Gives embedded pictures their shared behaviour: a context menu with copy, cut and revert,
// repainting, rendering to a bitmap, and conversion between images and XPM text. Derived classes
// supply Draw, GetOriginalSize and CopyToClipboard, and the handlers here work through these.
// Handlers that call Skip pass the event on to GripControl, whose own part of the work follows;
// the paint, copy and revert handlers finish the event themselves.
wxIMPLEMENT_DYNAMIC_CLASS(GripPictureControl, GripControl);

wxBEGIN_EVENT_TABLE(GripPictureControl, GripControl)
    EVT_MENU(wxID_REVERT, GripPictureControl::OnRevert)
    EVT_MENU(wxID_CUT, GripPictureControl::OnCut)
    EVT_MENU(wxID_COPY, GripPictureControl::OnCopy)
    EVT_PAINT(GripPictureControl::OnPaint)
    EVT_RIGHT_DOWN(GripPictureControl::OnRightDown)
    EVT_SIZE(GripPictureControl::OnSize)
    EVT_UPDATE_UI(wxID_COPY, GripPictureControl::OnUpdateCopyCut)
    EVT_UPDATE_UI(wxID_CUT, GripPictureControl::OnUpdateCopyCut)
    EVT_SYS_COLOUR_CHANGED(GripPictureControl::OnSysColourChanged)
wxEND_EVENT_TABLE()

namespace {

// Largest side and pixel count of a picture drawn on a bitmap.
constexpr int kMaxRenderSide = 16384;
constexpr double kMaxRenderPixels = 4096.0 * 4096.0;

void EnsureXpmHandler()
{
    // The handler list is global to the program, so the handler is added only if none is
    // registered; wxImage then owns it.
    if (wxImage::FindHandler(wxBITMAP_TYPE_XPM) == nullptr)
        wxImage::AddHandler(new wxXPMHandler);
}

} // namespace

size_t GripPictureControl::GetData(void*, size_t)
{
    return 0;
}

wxBitmap GripPictureControl::RenderToBitmap()
{
    wxSize size = GetOriginalSize();
    // A picture without a natural size is rendered at the size it has on screen.
    if (size.x <= 0 || size.y <= 0)
        size = GetClientSize();
    // A bitmap needs at least one pixel each way, and the divisions below need a non-zero size.
    size.x = std::max(size.x, 1);
    size.y = std::max(size.y, 1);
    // A header may claim any size: beyond the largest bitmap drawn here the
    // picture is scaled down to it, keeping its proportions.
    const double scale =
        std::min({1.0, static_cast<double>(kMaxRenderSide) / size.x, static_cast<double>(kMaxRenderSide) / size.y,
                  std::sqrt(static_cast<double>(kMaxRenderPixels) / (static_cast<double>(size.x) * size.y))});
    // For 20000 x 10000 the side limit allows a scale of 0.819 but the pixel limit only about
    // 0.2896, so the bitmap becomes 5792 x 2896. The lower bound of 1 keeps a very thin picture
    // from losing a side.
    if (scale < 1.0)
        size = wxSize(std::max(1, static_cast<int>(size.x * scale)), std::max(1, static_cast<int>(size.y * scale)));
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    // A new bitmap has undefined content, and Draw need not cover it all, so it is filled with
    // white first.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Draw(dc, false, size);
    // The bitmap must be released from the memory context before others use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

std::string GripPictureControl::ImageToXpm(const wxImage& image)
{
    if (!image.IsOk())
        return {};
    EnsureXpmHandler();
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_XPM))
        return {};
    // The string takes the stream's exact length, as the text is copied without a terminator.
    std::string text(out.GetSize(), '\0');
    out.CopyTo(text.data(), text.size());
    return text;
}

wxImage GripPictureControl::ImageFromXpm(const std::string& text)
{
    EnsureXpmHandler();
    wxMemoryInputStream in(text.data(), text.size());
    wxImage image;
    wxLogNull quiet; // bad text is reported by the result, not to the user
    if (text.empty() || !image.LoadFile(in, wxBITMAP_TYPE_XPM))
        return wxImage();
    return image;
}

wxBitmap GripPictureControl::PlaceholderBitmap()
{
    // 16 x 16, grey with a dark red cross: visibly "picture missing".
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 192, 192, 192);
    // Each step paints one pixel of both diagonals, leaving a margin of 2: i = 2 sets (2, 2) and
    // (13, 2).
    for (int i = 2; i < 14; ++i) {
        image.SetRGB(i, i, 128, 0, 0);
        image.SetRGB(15 - i, i, 128, 0, 0);
    }
    return wxBitmap(image);
}

double GripPictureControl::GetAspectRatio()
{
    const wxSize size = GetOriginalSize();
    // Without a usable natural size the result is 0, which lets corner drags change width and
    // height freely.
    return size.x > 0 && size.y > 0 ? static_cast<double>(size.x) / size.y : 0.0;
}

void GripPictureControl::OnCut(wxCommandEvent& event)
{
    // The copy must come first, while the control still exists.
    CopyToClipboard();
    event.Skip(); // GripControl queues the deletion
}

void GripPictureControl::OnCopy(wxCommandEvent&)
{
    CopyToClipboard();
}

void GripPictureControl::OnRevert(wxCommandEvent&)
{
    wxSize size = GetOriginalSize();
    const wxSize client = GetClientSize();
    // Each missing dimension falls back to the current one, so reverting a picture without a
    // natural size changes nothing.
    if (size.x == -1)
        size.x = client.x;
    if (size.y == -1)
        size.y = client.y;
    // The natural size describes the content, so it is set as the client size, with any border
    // added outside it.
    SetClientSize(size);
}

void GripPictureControl::OnPaint(wxPaintEvent&)
{
    // A paint handler must create this context even if nothing is drawn, or the system may keep
    // sending paint events.
    wxPaintDC dc(this);
    PaintContent(dc);
}

void GripPictureControl::OnRightDown(wxMouseEvent& event)
{
    wxMenu menu; // deleted when it goes out of scope, after the popup closed
    menu.Append(wxID_COPY, wxGetTranslation("Copy"));
    menu.Append(wxID_CUT, wxGetTranslation("Cut"));
    menu.Append(wxID_REVERT, wxGetTranslation("Set to original size"));
    // The chosen item comes back as a menu event, handled through the event table above.
    PopupMenu(&menu, event.GetPosition());
}

void GripPictureControl::OnSize(wxSizeEvent& event)
{
    // The content is drawn to fit the client area, so a new size makes the whole picture out of
    // date, not just the newly exposed strip.
    Refresh(true);
    event.Skip();
}

void GripPictureControl::OnUpdateCopyCut(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void GripPictureControl::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    // The handles are drawn in the inverse of the system window colour, so they must be repainted
    // when it changes.
    Refresh(true);
    event.Skip();
}
