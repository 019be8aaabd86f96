// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlEncodingName.h"

#include <cstdint>
#include <string>

namespace {

// Decides whether an encoding name means UTF-8 and cuts that name out of the raw bytes of an XML
// declaration. One template serves the UTF-16 and the byte overload; the empty view
// DeclaredEncoding gives when it finds no name counts as UTF-8 there.
template <typename Char>
bool IsUtf8Name(std::basic_string_view<Char> name)
{
    std::string lower;
    for (Char c : name) {
        // Where char is signed, a byte such as 0xC3 is cast to 0xFFFFFFC3 and still fails here, so
        // only ASCII gets narrowed below.
        if (static_cast<uint32_t>(c) >= 0x80)
            return false;
        lower += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    }
    return lower.empty() || lower == "utf-8" || lower == "utf8";
}

} // namespace

bool IsUtf8EncodingName(std::u16string_view name)
{
    return IsUtf8Name(name);
}

bool IsUtf8EncodingName(std::string_view name)
{
    return IsUtf8Name(name);
}

std::string_view DeclaredEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    const size_t end = bytes.find("?>");
    if (end == std::string_view::npos)
        return {};
    const std::string_view declaration = bytes.substr(0, end);
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    // Steps over the 8 letters of "encoding" and any blanks, so blanks around the equals sign are
    // accepted.
    at = declaration.find_first_not_of(" \t\r\n", at + 8);
    if (at == std::string_view::npos || declaration[at] != '=')
        return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos)
        return {};
    // A view into the caller's bytes, without the quotes: it is valid only as long as they are.
    return declaration.substr(at + 1, close - at - 1);
}
