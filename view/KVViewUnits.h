// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

/// Conversions between the 1/96 inch in which documents store window places
/// and the pixels of the screen, and the ranges in which stored numbers are
/// used. A document is outside input: every number read from one is brought
/// into range before a window gets it.
namespace KVViewUnits {

/// The zoom box's range, in percent.
inline constexpr int kMinZoom = 10;
inline constexpr int kMaxZoom = 1000;
/// Embedded windows lie within this many pixels of the text's origin (far
/// beyond any real document, well inside the toolkit's coordinates) and
/// are at most kMaxSize pixels wide or high.
inline constexpr int kMaxCoordinate = 4000000;
inline constexpr int kMaxSize = 16000;

int ClampZoom(int64_t percent);

/// value (1/96 inch) in pixels at dpi pixels per inch, truncated toward
/// zero, then clamped to +-kMaxCoordinate (positions) or 0..kMaxSize (sizes).
int PositionToPixels(int64_t value, int dpi);
int SizeToPixels(int64_t value, int dpi);
/// pixels in 1/96 inch at dpi, truncated toward zero; a dpi of 0 or less
/// counts as 96.
int32_t PixelsToStored(int pixels, int dpi);

} // namespace KVViewUnits
