// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

#include <cstddef>

/// The pictures compiled into the program outside the resource documents: the
/// icons "app_icon_kv" and "doc_icon_kv" and the splash picture. Need the PNG
/// image handler.
class EmbeddedPictures {
public:
    /// An icon by its resource name; an invalid icon for an unknown name.
    static wxIcon Icon(const wxString& name);

    /// The splash picture, 256 x 192, with room at the bottom for the notice
    /// line the start-up draws on it (at y 160).
    static wxBitmap Splash();

    /// The PNG bytes of an embedded picture ("app_icon_kv", "doc_icon_kv",
    /// "splash"), for example to export the document icon to the desktop;
    /// null with size 0 for an unknown name.
    static const unsigned char* PngData(const wxString& name, std::size_t& size);
};
