// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KVEnhMetaFile.h"

#include <cstdint>
#include <string>
#include <vector>

class KVPackedDib;

/// What the interpreter hands to the drawing side, in destination pixels.
struct KVEmfPoint {
    int x = 0;
    int y = 0;
};

struct KVEmfPen {
    uint32_t style = 0;    ///< KVEmf::PenStyle
    int width = 1;         ///< pixels, at least 1
    uint32_t colour = 0;   ///< COLORREF
};

struct KVEmfBrush {
    uint32_t style = 0;    ///< KVEmf::BrushStyle
    uint32_t colour = 0xFFFFFF;
    uint32_t hatch = 0;
};

struct KVEmfFont {
    int height = 16;       ///< em height in destination pixels
    int escapement = 0;    ///< tenths of a degree, anticlockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::u16string face;
};

/// The drawing state in force when a primitive is drawn.
struct KVEmfState {
    KVEmfPen pen;
    KVEmfBrush brush;
    KVEmfFont font;
    uint32_t textColour = 0;
    uint32_t bkColour = 0xFFFFFF;
    uint32_t bkMode = 2;   ///< KVEmf::BkMode
    uint32_t textAlign = 0;
    uint32_t polyFillMode = 1;
};

/// The drawing side of playback: one call per primitive, already in
/// destination pixels. Rectangles are left, top, right, bottom with right and
/// bottom excluded.
class KVEmfSink {
public:
    virtual ~KVEmfSink() = default;
    virtual void Polygon(const std::vector<KVEmfPoint>& points, const KVEmfState& state) = 0;
    virtual void Polyline(const std::vector<KVEmfPoint>& points, const KVEmfState& state) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom, const KVEmfState& state) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom, const KVEmfState& state) = 0;
    virtual void RoundRect(int left, int top, int right, int bottom, int cornerWidth,
                           int cornerHeight, const KVEmfState& state) = 0;
    virtual void Text(const std::u16string& text, int x, int y, const KVEmfState& state) = 0;
    virtual void Pixel(int x, int y, uint32_t colour) = 0;
    virtual void Bitmap(const KVPackedDib& bitmap, int left, int top, int width, int height) = 0;
};

/// Walks the records of a metafile and turns the documented subset into sink
/// calls, mapping the picture frame onto a destination rectangle. Read: pens,
/// solid, hatched and null brushes, fonts and stock objects (select, delete);
/// window and viewport origins and extents with the text and anisotropic map
/// modes; save and restore; background mode and colour, text colour and
/// alignment, fill mode; move-to and line-to, polylines and polygons (16- and
/// 32-bit points), rectangles, ellipses, rounded rectangles, single pixels,
/// UTF-16 text, and stretched device-independent bitmaps. Other records are
/// skipped, as is any record too short for what it claims to hold. Pure code.
class KVEmfInterpreter {
public:
    /// Plays into the destination rectangle (pixels).
    static void Play(const KVEnhMetaFile& metafile, KVEmfSink& sink, int destX, int destY,
                     int destWidth, int destHeight);
};
