// SPDX-License-Identifier: GPL-3.0-or-later
// The packed-bitmap codec on any bytes: a bitmap it accepts converts to
// pixels and writes a packed form that reads back to the same pixels.
#include "platform/KVPackedDib.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto dib = KVPackedDib::Parse(data, size);
    if (!dib)
        return 0;
    const std::vector<uint8_t> rgb = dib->ToRgb();
    const std::vector<uint8_t> written = dib->Write();
    if (written.size() != dib->WrittenSize())
        abort();
    const auto again = KVPackedDib::Parse(written.data(), written.size());
    if (!again || again->ToRgb() != rgb || (dib->BitCount() <= 8 && again->BitCount() != dib->BitCount()))
        abort();
    return 0;
}
