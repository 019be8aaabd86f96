// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripPictureControl.h"
#include "platform/KVPackedDib.h"

#include <optional>

/// An embedded bitmap. A bitmap read from a packed device-independent
/// bitmap keeps that form (bit depth, colour table, rows), so it is written
/// back as it came; bytes that cannot be read give a small placeholder
/// picture. The control holds a bitmap from its creation on.
class GripBitmapControl : public GripPictureControl {
public:
    GripBitmapControl() = default;

    /// Creates the control with its own copy of bitmap (sharing the data).
    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "GripBitmapControl");

    /// Creates the control from a packed device-independent bitmap of count
    /// bytes; every field is checked against count before it is read.
    bool CreateFromDib(wxWindow* parent, wxWindowID id, const void* bytes, size_t count,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = "GripBitmapControl");

    const wxBitmap& GetBitmap() const { return m_Bitmap; }
    /// True when the bitmap came from packed bytes that could not be read.
    bool IsPlaceholder() const { return m_Placeholder; }

    wxString GetPictureType() override { return "Dib"; }
    size_t GetDataSize() override;
    /// Writes the packed bitmap when buffer holds at least GetDataSize()
    /// bytes; returns its size, else 0.
    size_t GetData(void* buffer, size_t size) override;
    void CopyToClipboard() override;

    void Draw(wxDC& dc, bool printing, const wxSize& size) override;
    wxSize GetOriginalSize() override;

    /// The packed form of a bitmap, 24 bits per pixel.
    static KVPackedDib DibFromBitmap(const wxBitmap& bitmap);
    /// A bitmap of the packed form's pixels.
    static wxBitmap BitmapFromDib(const KVPackedDib& dib);

protected:
    wxBitmap m_Bitmap;
    std::optional<KVPackedDib> m_Dib; ///< the packed form it was read from
    bool m_Placeholder = false;

private:
    wxDECLARE_DYNAMIC_CLASS(GripBitmapControl);
};
