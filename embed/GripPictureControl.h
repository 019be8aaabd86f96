// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripControl.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>

/// The common base of embedded pictures: paints the picture at the control's
/// size, offers the context menu "Copy", "Cut", "Set to original size", and
/// gives the document what it stores: the type name, the data and its size,
/// and a clipboard copy.
class GripPictureControl : public GripControl {
public:
    GripPictureControl() = default;

    virtual wxString GetPictureType() { return "NOTYPE"; }
    virtual size_t GetDataSize() { return 0; }
    /// Copies at most size bytes of the data into buffer; returns the count
    /// written, 0 when there is nothing or the buffer is too small for it.
    virtual size_t GetData(void* buffer, size_t size);
    virtual void CopyToClipboard() { }

    /// Natural width / natural height, which corner drags keep; 0 (free)
    /// without a natural size.
    double GetAspectRatio() override;

    /// The picture drawn on a white bitmap of its natural size (the client
    /// size when it has none): what a document stores as "XPM".
    wxBitmap RenderToBitmap();

    /// XPM text of an image (the document's picture type "XPM"); empty when
    /// it cannot be written.
    static std::string ImageToXpm(const wxImage& image);
    /// The image in XPM text, or an invalid image when the text is not one.
    static wxImage ImageFromXpm(const std::string& text);
    /// The small picture shown in place of data that cannot be read.
    static wxBitmap PlaceholderBitmap();

protected:
    void OnRevert(wxCommandEvent& event);
    /// Cut copies the picture, then lets GripControl delete the control.
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnUpdateCopyCut(wxUpdateUIEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(GripPictureControl);
    wxDECLARE_EVENT_TABLE();
};
