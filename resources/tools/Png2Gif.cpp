// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: turns a rendered picture (PNG with alpha) into a GIF with a
// transparent colour, the form the toolbar and dialog pictures are kept in.
//   kv_png2gif input.png output.gif
#include <wx/image.h>
#include <wx/init.h>
#include <wx/palette.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

bool IsMask(const unsigned char* p, bool hasMask, const unsigned char mask[3])
{
    return hasMask && p[0] == mask[0] && p[1] == mask[1] && p[2] == mask[2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kv_png2gif input.png output.gif\n");
        return 2;
    }
    wxInitializer init;
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxGIFHandler);
    wxImage image(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_PNG);
    if (!image.IsOk()) {
        std::fprintf(stderr, "kv_png2gif: cannot read %s\n", argv[1]);
        return 1;
    }
    // GIF knows only one transparent colour: half-transparent edges become
    // either opaque or clear.
    if (image.HasAlpha())
        image.ConvertAlphaToMask(128);
    const bool hasMask = image.HasMask();
    const unsigned char mask[3] = {image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue()};
    const int count = image.GetWidth() * image.GetHeight();
    unsigned char* data = image.GetData();

    // The GIF writer needs a palette of at most 256 colours. Small pictures
    // rarely have more; when they do, drop low bits until they fit.
    std::map<unsigned, int> colours;
    for (unsigned char keep : {0xFF, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0}) {
        colours.clear();
        if (hasMask)
            colours[(unsigned(mask[0]) << 16) | (mask[1] << 8) | mask[2]] = 0;
        for (int i = 0; i < count; ++i) {
            const unsigned char* p = data + 3 * i;
            if (!IsMask(p, hasMask, mask))
                colours[(unsigned(p[0] & keep) << 16) | ((p[1] & keep) << 8) | (p[2] & keep)] = 0;
        }
        if (colours.size() <= 256) {
            for (int i = 0; i < count; ++i) {
                unsigned char* p = data + 3 * i;
                if (!IsMask(p, hasMask, mask)) {
                    p[0] &= keep;
                    p[1] &= keep;
                    p[2] &= keep;
                }
            }
            break;
        }
    }
    std::vector<unsigned char> r, g, b;
    for (const auto& entry : colours) {
        r.push_back((entry.first >> 16) & 0xFF);
        g.push_back((entry.first >> 8) & 0xFF);
        b.push_back(entry.first & 0xFF);
    }
    image.SetPalette(wxPalette(int(r.size()), r.data(), g.data(), b.data()));
    if (!image.SaveFile(wxString::FromUTF8(argv[2]), wxBITMAP_TYPE_GIF)) {
        std::fprintf(stderr, "kv_png2gif: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
