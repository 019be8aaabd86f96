// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary UTF-16 text to the number scanner and the separator
// conversions, and arbitrary doubles to the formatter.
#include "base/ZahlFormatObj.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char16_t> text(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    // Stop at the first NUL like every caller's text does.
    const uint32_t length = RVPStr::StrLen(text.data());

    static const ZahlFormatObj stored;
    static const ZahlFormatObj german(NumListFormat(u";", u",", 1));
    static const ZahlFormatObj dropZero(NumListFormat(u" ; ", u"<>", 0));
    for (const ZahlFormatObj* format : {&stored, &german, &dropZero}) {
        for (unsigned start = 0; start <= length; ++start) {
            unsigned position = start;
            int error = 0;
            format->ScanNumber(text.data(), position, error);
            if (position > length || (error != 0 && error != 101 && error != 102))
                std::abort();
        }
        RVPStr line(text.data());
        format->InternalToDisplay(line);
        format->DisplayToInternal(line);
        if (line.Length() != RVPStr::StrLen(line.Buffer()))
            std::abort();
    }

    if (size >= 9) {
        double value;
        std::memcpy(&value, data, sizeof value);
        RVPStr out;
        stored.FormatNumber(out, value, data[8] % 9, data[8] / 9);
        german.FormatNumber(out, value, data[8] % 8, 4);
    }
    return 0;
}
