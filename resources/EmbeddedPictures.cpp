// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/EmbeddedPictures.h"

#include "resources/EmbeddedFile.h"

#include <wx/image.h>
#include <wx/mstream.h>

namespace {

// Finds pictures by name in the table compiled into the program and turns their PNG bytes into
// bitmaps and icons. Icon and Splash go through Decode, which takes the bytes from PngData; an
// unknown name or unreadable data ends as an invalid bitmap.
wxBitmap Decode(const wxString& name)
{
    std::size_t size = 0;
    const unsigned char* data = EmbeddedPictures::PngData(name, size);
    if (!data)
        return wxBitmap();
    // The stream reads the embedded bytes in place, without a copy.
    wxMemoryInputStream stream(data, size);
    const wxImage image(stream, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

} // namespace

const unsigned char* EmbeddedPictures::PngData(const wxString& name, std::size_t& size)
{
    for (unsigned i = 0; i < g_embeddedFileCount; ++i) {
        if (name == g_embeddedFiles[i].m_name) {
            size = g_embeddedFiles[i].m_size;
            return g_embeddedFiles[i].m_data;
        }
    }
    size = 0;
    return nullptr;
}

wxIcon EmbeddedPictures::Icon(const wxString& name)
{
    // Keeps "splash", which the table lookup would accept, from being handed out as an icon.
    if (name != "app_icon_kv" && name != "doc_icon_kv")
        return wxIcon();
    wxIcon icon;
    const wxBitmap bitmap = Decode(name);
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

wxBitmap EmbeddedPictures::Splash()
{
    return Decode("splash");
}
