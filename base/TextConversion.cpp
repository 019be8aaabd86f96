// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions of RVPStr text to 8-bit Windows-1252 text and to wxString.
#include "base/RVPStr.h"

#include "base/UnitBlocks.h"

#include <wx/strconv.h>
#include <wx/string.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

static_assert(sizeof(wchar_t) == 4, "the toolkit bridge expects 32-bit wchar_t");

namespace {

constexpr unsigned char kMicroByte = 181;
constexpr char16_t kMicroChar = 181;

// Both directions of Windows-1252, built once from the toolkit's converter.
// Bytes the code page leaves undefined map to the C1 control of the same
// code, as the Windows converter does, so every byte survives a round trip.
struct Cp1252Tables {
    std::array<char16_t, 256> toWide{};
    std::array<unsigned char, 65536> toByte{}; // 0: no byte for the character
    bool asciiKept = true; // every ASCII byte is the character of its code

    Cp1252Tables()
    {
        wxCSConv conv("windows-1252");
        for (int b = 1; b < 256; ++b) {
            const char in[2] = {static_cast<char>(b), 0};
            wchar_t out[4] = {};
            const size_t n = conv.IsOk() ? conv.ToWChar(out, 4, in, 1) : wxCONV_FAILED;
            char16_t wide = static_cast<char16_t>(b);
            if (n != wxCONV_FAILED && n >= 1 && out[0] != 0 && static_cast<uint32_t>(out[0]) <= 0xFFFF)
                wide = static_cast<char16_t>(out[0]);
            toWide[b] = wide;
        }
        for (int b = 1; b < 128; ++b)
            asciiKept = asciiKept && toWide[b] == b;
        // Fill the reverse table from the top so the defined mapping of a
        // character wins over an identity fallback of the same code.
        for (int b = 255; b >= 1; --b) {
            if (toByte[toWide[b]] == 0)
                toByte[toWide[b]] = static_cast<unsigned char>(b);
        }
    }
};

const Cp1252Tables& Tables()
{
    static const Cp1252Tables tables;
    return tables;
}

} // namespace

RVPStr MultiByteToRVPStr(const char* text)
{
    RVPStr result;
    MultiByteToRVPStr(text, result);
    return result;
}

void MultiByteToRVPStr(const char* text, RVPStr& into)
{
    into.Clear();
    if (!text)
        return;
    const Cp1252Tables& t = Tables();
    bool microSeen = false;
    // Converted in blocks on the stack and appended a block at a time:
    // appending unit by unit would grow the buffer again every 100 units.
    // No unit is zero (the code page gives none for a byte but 0), so the
    // units go in as they are; the first block takes the room the string
    // has (a reader converts line after line into one string).
    char16_t block[256];
    uint32_t used = 0;
    bool first = true;
    const auto put = [&] {
        if (first)
            into.AssignInRoom(block, used);
        else
            into.AppendUnits(block, used);
        first = false;
        used = 0;
    };
    // Pieces of ASCII (most lines are) are widened as they are, 16 bytes
    // at a time; any other piece byte by byte through the table.
    const size_t length = std::strlen(text);
    for (size_t at = 0; at < length;) {
        const size_t n = std::min(std::size(block) - used, length - at);
        if (t.asciiKept && unitblocks::WidenIfAscii(text + at, n, block + used)) {
            used += static_cast<uint32_t>(n);
            at += n;
        } else {
            for (const size_t end = at + n; at < end; ++at) {
                auto b = static_cast<unsigned char>(text[at]);
                if (b == kMicroByte && !microSeen) {
                    b = 'u';
                    microSeen = true;
                }
                block[used++] = t.toWide[b];
            }
        }
        if (used == std::size(block))
            put();
    }
    put();
}

std::string WideToMultiByte(const char16_t* text)
{
    std::string result;
    if (!text)
        return result;
    const Cp1252Tables& t = Tables();
    bool microSeen = false;
    for (const char16_t* p = text; *p; ++p) {
        char16_t c = *p;
        if (c == kMicroChar && !microSeen) {
            c = u'u';
            microSeen = true;
        }
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            ++p; // one character outside the code page
            result.push_back('?');
            continue;
        }
        const unsigned char b = t.toByte[c];
        result.push_back(b ? static_cast<char>(b) : '?');
    }
    return result;
}

wxString ToWxString(const char16_t* text)
{
    std::wstring wide;
    if (text) {
        for (const char16_t* p = text; *p; ++p) {
            const char16_t c = *p;
            if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
                wide.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00)));
                ++p;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                wide.push_back(static_cast<wchar_t>(0xFFFD));
            } else {
                wide.push_back(static_cast<wchar_t>(c));
            }
        }
    }
    return wxString(wide.data(), wide.size());
}

wxString ToWxString(const RVPStr& text)
{
    return ToWxString(text.Buffer());
}

RVPStr FromWxString(const wxString& text)
{
    std::u16string units;
    units.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const uint32_t c = static_cast<uint32_t>((*it).GetValue());
        if (c == 0)
            break;
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            units.push_back(0xFFFD);
        } else if (c > 0xFFFF) {
            const uint32_t v = c - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    RVPStr result;
    result.Append(units.c_str(), static_cast<uint32_t>(units.size()));
    return result;
}
