// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Base64.h"

#include "base/Base64Decoder.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

void EncodeBase64(const unsigned char* bytes, std::size_t length, std::string& out)
{
    out.reserve(out.size() + length / 3 * 4 + 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        out += kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)];
        out += kAlphabet[b2 & 0x3F];
    }
    if (i < length) {
        const unsigned b0 = bytes[i];
        const bool hasB1 = i + 1 < length;
        const unsigned b1 = hasB1 ? bytes[i + 1] : 0;
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        out += hasB1 ? kAlphabet[(b1 & 0x0F) << 2] : '=';
        out += '=';
    }
}

void DecodeBase64(const char* text, std::size_t length, std::string& out)
{
    out.reserve(out.size() + length / 4 * 3 + 3);
    Base64Decoder decoder;
    decoder.Feed(text, length, out);
}

int PaletteSize(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}
