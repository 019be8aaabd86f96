// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/Choosers.h"

#include "base/RVPStr.h"

#include "app/services/KVFontDialog.h"

#include <wx/colordlg.h>

#include <string>

namespace ChooserConversion {

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
// ignored and the colour is opaque.
wxColour ToColour(std::uint32_t bgr)
{
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, wxALPHA_OPAQUE);
}

// The inverse of ToColour for the low 24 bits; alpha is dropped, so the top byte of the result is
// zero.
std::uint32_t FromColour(const wxColour& colour)
{
    return std::uint32_t(colour.Red()) | (std::uint32_t(colour.Green()) << 8) | (std::uint32_t(colour.Blue()) << 16);
}

wxFont ToFont(const FontRec& record)
{
    // A record with a size of zero or less gets 10 points, because a font needs a positive point
    // size.
    wxFontInfo info(record.m_size > 0 ? record.m_size : 10);
    info.Family(wxFONTFAMILY_DEFAULT)
        .Italic((record.m_style & FontRec::kItalic) != 0)
        .Bold((record.m_style & FontRec::kBold) != 0)
        .Underlined((record.m_style & FontRec::kUnderline) != 0)
        .FaceName(ToWxString(record.m_face.Text()));
    return wxFont(info);
}

void FromFont(const wxFont& font, const wxColour& colour, FontRec& record)
{
    record.m_size = font.GetPointSize();
    std::u16string face16(FromWxString(font.GetFaceName()).View());
    // Never split a surrogate pair at the 99-unit limit.
    if (face16.size() > 99) {
        face16.resize(99);
        // If unit 99 is a high surrogate, its partner was unit 100 and has just been cut, so the
        // face ends at 98 units.
        if (face16.back() >= 0xD800 && face16.back() <= 0xDBFF)
            face16.pop_back();
    }
    CopyFixedText(record.m_face, face16.c_str());
    int style = 0;
    // Weights above bold also set the bit, while a semi-bold font (600) is stored as not bold.
    if (font.GetWeight() >= wxFONTWEIGHT_BOLD)
        style |= FontRec::kBold;
    if (font.GetStyle() == wxFONTSTYLE_ITALIC)
        style |= FontRec::kItalic;
    if (font.GetUnderlined())
        style |= FontRec::kUnderline;
    record.m_style = style;
    record.m_colour = FromColour(colour);
}

} // namespace ChooserConversion

bool ChooseColour(wxWindow* parent, std::uint32_t& colour, const wxString& title)
{
    wxColourData data;
    data.SetColour(ChooserConversion::ToColour(colour));
    wxColourDialog dialog(parent, &data);
    dialog.SetTitle(title);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    colour = ChooserConversion::FromColour(dialog.GetColourData().GetColour());
    return true;
}

bool ChooseColour(wxWindow* parent, long& colour, const wxString& title)
{
    // Drops everything above the 24 colour bits, so -1 opens the dialog as 0xFFFFFF. On Cancel the
    // caller's value keeps its upper bits.
    std::uint32_t value = std::uint32_t(colour) & 0xFFFFFF;
    // The argument is a std::uint32_t, so this picks the other overload and does not recurse.
    if (!ChooseColour(parent, value, title))
        return false;
    colour = long(value);
    return true;
}

bool ChooseFont(wxWindow* parent, FontRec& record, const wxString& title)
{
    KVFontDialog dialog(parent, ChooserConversion::ToFont(record), ChooserConversion::ToColour(record.m_colour), title);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    ChooserConversion::FromFont(dialog.GetChosenFont(), dialog.GetChosenColour(), record);
    return true;
}
