// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>

class wxWindow;

/// The colour dialog on a stored colour (0x00BBGGRR). On OK the colour becomes
/// the chosen one; on Cancel it stays. Returns true on OK.
bool ChooseColour(wxWindow* parent, std::uint32_t& colour, const wxString& title);
bool ChooseColour(wxWindow* parent, long& colour, const wxString& title);

/// The font dialog on a font record, with colour and underline (KVFontDialog:
/// GTK's own offers neither). On OK size, face (cut to 99
/// characters), style bits and colour are written back; on Cancel the record
/// stays. Returns true on OK.
bool ChooseFont(wxWindow* parent, FontRec& record, const wxString& title);

/// The conversions behind the choosers, apart so they can be checked alone.
namespace ChooserConversion {
wxColour ToColour(std::uint32_t bgr);
std::uint32_t FromColour(const wxColour& colour);
/// The font a record describes: its size, default family, italic and bold by
/// the style bits, underline, its face.
wxFont ToFont(const FontRec& record);
/// Writes a chosen font and colour into a record. Only a true italic sets the
/// italic bit (a slanted font does not).
void FromFont(const wxFont& font, const wxColour& colour, FontRec& record);
} // namespace ChooserConversion
