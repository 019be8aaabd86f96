// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripBitmapControl.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dc.h>

#include <cstdlib>
#include <cstring>

// Embeds a picture held as a bitmap and, if it was read from packed bytes, in that packed form as
// well. Drawing, the clipboard and the original size use the bitmap, while GetData and GetDataSize
// prefer the packed form and otherwise derive one from the bitmap. Both create methods make the
// window first and fill these fields only when that worked.
wxIMPLEMENT_DYNAMIC_CLASS(GripBitmapControl, GripPictureControl);

bool GripBitmapControl::Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
{
    if (!GripControl::Create(parent, id, pos, size, style, name))
        return false;
    m_Bitmap = bitmap.IsOk() ? bitmap : PlaceholderBitmap();
    m_Placeholder = !bitmap.IsOk();
    m_Dib.reset();
    return true;
}

bool GripBitmapControl::CreateFromDib(wxWindow* parent, wxWindowID id, const void* bytes, size_t count,
                                      const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    if (!GripControl::Create(parent, id, pos, size, style, name))
        return false;
    // Null bytes are passed on with a count of 0, whatever count the caller gave.
    m_Dib = KVPackedDib::Parse(static_cast<const uint8_t*>(bytes), bytes ? count : 0);
    m_Placeholder = !m_Dib;
    m_Bitmap = m_Dib ? BitmapFromDib(*m_Dib) : PlaceholderBitmap();
    return true;
}

KVPackedDib GripBitmapControl::DibFromBitmap(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    return KVPackedDib::FromRgb(image.GetWidth(), image.GetHeight(), image.GetData());
}

wxBitmap GripBitmapControl::BitmapFromDib(const KVPackedDib& dib)
{
    const std::vector<uint8_t> rgb = dib.ToRgb();
    // wxImage takes ownership of a malloc'ed buffer.
    auto* data = static_cast<unsigned char*>(malloc(rgb.size()));
    if (data == nullptr)
        return PlaceholderBitmap();
    std::memcpy(data, rgb.data(), rgb.size());
    return wxBitmap(wxImage(dib.Width(), dib.Height(), data));
}

size_t GripBitmapControl::GetDataSize()
{
    if (m_Dib)
        return m_Dib->WrittenSize();
    if (!m_Bitmap.IsOk())
        return 0;
    // Worked out without converting the pixels. It has to agree with what GetData writes for the
    // same bitmap, since callers size their buffer by it.
    return 40 + KVPackedDib::Stride(m_Bitmap.GetWidth(), 24) * m_Bitmap.GetHeight();
}

size_t GripBitmapControl::GetData(void* buffer, size_t size)
{
    if (buffer == nullptr || !m_Bitmap.IsOk())
        return 0;
    const std::vector<uint8_t> packed = m_Dib ? m_Dib->Write() : DibFromBitmap(m_Bitmap).Write();
    // All or nothing: a buffer that is too small stays untouched.
    if (size < packed.size())
        return 0;
    std::memcpy(buffer, packed.data(), packed.size());
    return packed.size();
}

void GripBitmapControl::CopyToClipboard()
{
    // Opens the clipboard and closes it again on leaving the method; it tests false when the
    // clipboard could not be opened.
    wxClipboardLocker lock;
    if (!lock)
        return;
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new wxBitmapDataObject(m_Bitmap)); // the clipboard owns it
}

void GripBitmapControl::Draw(wxDC& dc, bool, const wxSize& size)
{
    // An empty target leaves nothing to draw, and Rescale needs a positive width and height.
    if (!m_Bitmap.IsOk() || size.x <= 0 || size.y <= 0)
        return;
    // The scaling works on a converted copy, so m_Bitmap keeps its full resolution and repeated
    // zooming does not degrade the picture.
    wxImage image = m_Bitmap.ConvertToImage();
    if (image.GetWidth() != size.x || image.GetHeight() != size.y)
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
    dc.DrawBitmap(wxBitmap(image), 0, 0, false);
}

wxSize GripBitmapControl::GetOriginalSize()
{
    if (!m_Bitmap.IsOk())
        return wxSize(0, 0);
    return wxSize(m_Bitmap.GetWidth(), m_Bitmap.GetHeight());
}
