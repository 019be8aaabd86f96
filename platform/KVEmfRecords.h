// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Record types and constants of enhanced metafiles, as far as this program
// reads and writes them. Offsets below are from the start of a record, whose
// first two 32-bit words are always its type and its size in bytes.

#include <cstdint>

namespace KVEmf {

enum RecordType : uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kEof = 14,
    kSetPixelV = 15,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kSaveDC = 33,
    kRestoreDC = 34,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kLineTo = 54,
    kStretchDIBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtSelectClipRgn = 75,
    kExtTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kExtCreatePen = 95,
};

/// " EMF" at offset 40 of the header record.
constexpr uint32_t kSignature = 0x464D4520;
constexpr uint32_t kVersion = 0x00010000;
/// Smallest header record (without the OpenGL and micrometre extensions).
constexpr uint32_t kMinHeaderSize = 88;
/// Header with the pixel-format and OpenGL fields (first extension).
constexpr uint32_t kHeaderWithOpenGlSize = 100;
/// Header as this program writes it, with both extensions (the second one
/// adds the reference device in micrometres).
constexpr uint32_t kWrittenHeaderSize = 108;
/// The end-of-file record as written: no palette entries.
constexpr uint32_t kEofSize = 20;

/// Selecting an index with this bit set selects a stock object.
constexpr uint32_t kStockObject = 0x80000000;
enum StockObject : uint32_t {
    kWhiteBrush = 0,
    kLtGrayBrush = 1,
    kGrayBrush = 2,
    kDkGrayBrush = 3,
    kBlackBrush = 4,
    kNullBrush = 5,
    kWhitePen = 6,
    kBlackPen = 7,
    kNullPen = 8,
};

enum PenStyle : uint32_t {
    kPsSolid = 0,
    kPsDash = 1,
    kPsDot = 2,
    kPsDashDot = 3,
    kPsDashDotDot = 4,
    kPsNull = 5,
    kPsInsideFrame = 6,
    kPsUserStyle = 7,
    kPsAlternate = 8
};
/// Parts of an extended pen's style word besides the line style (low 4 bits).
constexpr uint32_t kPsStyleMask = 0x0000000F;
constexpr uint32_t kPsEndCapMask = 0x00000F00;
constexpr uint32_t kPsJoinMask = 0x0000F000;
constexpr uint32_t kPsTypeMask = 0x000F0000;
enum PenEndCap : uint32_t { kPsEndCapRound = 0x000, kPsEndCapSquare = 0x100, kPsEndCapFlat = 0x200 };
enum PenJoin : uint32_t { kPsJoinRound = 0x0000, kPsJoinBevel = 0x1000, kPsJoinMiter = 0x2000 };
/// A geometric pen has a width in logical units; a cosmetic one is 1 pixel.
constexpr uint32_t kPsGeometric = 0x00010000;
/// Size of an ExtCreatePen record up to the style entries.
constexpr uint32_t kExtCreatePenFixed = 52;
enum BrushStyle : uint32_t { kBsSolid = 0, kBsNull = 1, kBsHatched = 2 };
enum HatchStyle : uint32_t {
    kHsHorizontal = 0,
    kHsVertical = 1,
    kHsFDiagonal = 2,
    kHsBDiagonal = 3,
    kHsCross = 4,
    kHsDiagCross = 5
};
enum BkMode : uint32_t { kTransparent = 1, kOpaque = 2 };
enum PolyFillMode : uint32_t { kAlternate = 1, kWinding = 2 };
enum MapMode : uint32_t { kMmText = 1, kMmIsotropic = 7, kMmAnisotropic = 8 };
/// How ExtSelectClipRgn combines its region with the clip.
enum RegionMode : uint32_t { kRgnAnd = 1, kRgnOr = 2, kRgnXor = 3, kRgnDiff = 4, kRgnCopy = 5 };
/// Size of the region data header (before its rectangles).
constexpr uint32_t kRegionHeaderSize = 32;
enum TextOptions : uint32_t { kEtoOpaque = 0x0002, kEtoClipped = 0x0004, kEtoPdy = 0x2000 };
enum TextAlign : uint32_t { kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24 };

constexpr uint32_t kSrcCopy = 0x00CC0020;
/// Size of the fixed part of an ExtTextOutW record (up to the string).
constexpr uint32_t kExtTextOutFixed = 76;
/// Size of the fixed part of a StretchDIBits record (up to the bitmap).
constexpr uint32_t kStretchDIBitsFixed = 80;
/// Size of a LOGFONTW.
constexpr uint32_t kLogFontSize = 92;

/// COLORREF: red in the low byte, then green and blue.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return r | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

} // namespace KVEmf
