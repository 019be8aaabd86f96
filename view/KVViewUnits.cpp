// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVViewUnits.h"

#include <algorithm>

namespace KVViewUnits {

namespace {

// Scales by dpi / 96 in 64-bit integers and clamps before narrowing to int; a dpi of 0 or less
// counts as 96.
int64_t Dpi(int dpi)
{
    return dpi > 0 ? dpi : 96;
}

int64_t ToPixels(int64_t value, int dpi)
{
    // value is at most 2^32 in magnitude, dpi a screen's: no overflow.
    return value * Dpi(dpi) / 96;
}

} // namespace

int ClampZoom(int64_t percent)
{
    return static_cast<int>(std::clamp<int64_t>(percent, kMinZoom, kMaxZoom));
}

int PositionToPixels(int64_t value, int dpi)
{
    // At 144 dpi, 100 gives 150 and 5 gives 7.
    return static_cast<int>(std::clamp<int64_t>(ToPixels(value, dpi), -kMaxCoordinate, kMaxCoordinate));
}

int SizeToPixels(int64_t value, int dpi)
{
    return static_cast<int>(std::clamp<int64_t>(ToPixels(value, dpi), 0, kMaxSize));
}

int32_t PixelsToStored(int pixels, int dpi)
{
    // The way back truncates again: 7 pixels at 144 dpi give 4, not 5.
    return static_cast<int32_t>(static_cast<int64_t>(pixels) * 96 / Dpi(dpi));
}

} // namespace KVViewUnits
