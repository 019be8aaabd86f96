// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KVEmfRecords.h"
#include "platform/KVEmfRegion.h"
#include "platform/KVEnhMetaFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class KVPackedDib;

/// What the interpreter hands to the drawing side, in destination pixels.
struct KVEmfPoint {
    int x = 0;
    int y = 0;
};

struct KVEmfPen {
    uint32_t style = 0; ///< KVEmf::PenStyle
    int width = 1; ///< pixels, at least 1
    uint32_t colour = 0; ///< COLORREF
    uint32_t endCap = KVEmf::kPsEndCapFlat; ///< KVEmf::PenEndCap
    uint32_t join = KVEmf::kPsJoinRound; ///< KVEmf::PenJoin
};

struct KVEmfBrush {
    uint32_t style = 0; ///< KVEmf::BrushStyle
    uint32_t colour = 0xFFFFFF;
    uint32_t hatch = 0;
};

struct KVEmfFont {
    int height = 16; ///< em height in destination pixels
    int escapement = 0; ///< tenths of a degree, anticlockwise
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
    uint32_t bkMode = 2; ///< KVEmf::BkMode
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
    /// Polygons filled together, so that the fill mode makes holes.
    virtual void PolyPolygon(const std::vector<std::vector<KVEmfPoint>>& polygons, const KVEmfState& state) = 0;
    virtual void Polyline(const std::vector<KVEmfPoint>& points, const KVEmfState& state) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom, const KVEmfState& state) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom, const KVEmfState& state) = 0;
    virtual void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight,
                           const KVEmfState& state) = 0;
    /// Text at its reference point (x, y). offsets is empty when the record
    /// gives no spacing (the font's own advances apply); otherwise it holds
    /// text.size() + 1 entries: the start of each UTF-16 unit along the
    /// baseline from the reference point, and the end of the last.
    virtual void Text(const std::u16string& text, int x, int y, const std::vector<int>& offsets,
                      const KVEmfState& state) = 0;
    virtual void Pixel(int x, int y, uint32_t colour) = 0;
    virtual void Bitmap(const KVPackedDib& bitmap, int left, int top, int width, int height) = 0;
    /// The clip for what follows: drawing only inside region, or anywhere
    /// when it is null.
    virtual void Clip(const KVEmfRegion* region) = 0;
};

/// Walks the records of a metafile and turns the documented subset into sink
/// calls, mapping the picture frame onto a destination rectangle. Read: pens
/// (also extended pens with their width, caps and joins), solid, hatched and
/// null brushes, fonts and stock objects (select, delete); window and
/// viewport origins and extents with the text and anisotropic map modes;
/// save and restore of the whole state including the clip; clipping by
/// intersected and excluded rectangles and by selected regions; background
/// mode and colour, text colour and alignment, fill mode; move-to and
/// line-to, polylines, polygons and their poly- forms (16- and 32-bit
/// points), rectangles, ellipses, rounded rectangles, single pixels, UTF-16
/// text with its spacing array, and stretched device-independent bitmaps.
/// Other records are skipped, as is any record too short for what it claims
/// to hold. Pure code.
///
/// Play walks a whole metafile. The steps below play one record of their
/// family each and return false for a record of another family, so a test
/// can drive a single step and look at the state it leaves.
class KVEmfInterpreter {
public:
    using Record = KVEnhMetaFile::Record;

    /// Plays into the destination rectangle (pixels).
    static void Play(const KVEnhMetaFile& metafile, KVEmfSink& sink, int destX, int destY, int destWidth,
                     int destHeight);

    KVEmfInterpreter(const KVEnhMetaFile& metafile, KVEmfSink& sink, int destX, int destY, int destWidth,
                     int destHeight);

    /// False when the frame or the destination is empty: nothing is drawn.
    bool Valid() const { return m_Valid; }
    /// Plays one record through the step of its family; false when no step
    /// plays its type.
    bool Step(const Record& record);

    /// Map mode, window and viewport origins and extents.
    bool MappingStep(const Record& record);
    /// Colours, background and fill modes, text alignment, the current
    /// position, save and restore.
    bool StateStep(const Record& record);
    /// Pens, brushes and fonts: create, select, delete.
    bool ObjectStep(const Record& record);
    /// Intersected and excluded rectangles and selected regions.
    bool ClipStep(const Record& record);
    /// Lines, polygons, rectangles, ellipses, pixels.
    bool ShapeStep(const Record& record);
    bool TextStep(const Record& record);
    bool BitmapStep(const Record& record);

    const KVEmfState& State() const { return m_State.draw; }
    /// The clip in destination pixels; nothing while drawing is unclipped.
    const std::optional<KVEmfRegion>& ClipRegion() const { return m_State.clip; }

private:
    using Object = std::variant<std::monostate, KVEmfPen, KVEmfBrush, KVEmfFont>;

    struct Mapping {
        uint32_t mode = KVEmf::kMmText;
        int32_t winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
        int32_t vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    };

    struct DcState {
        KVEmfState draw;
        Mapping map;
        int32_t curX = 0, curY = 0;
        std::optional<KVEmfRegion> clip;
    };

    double LogicalToDeviceX(double x) const;
    double LogicalToDeviceY(double y) const;
    int X(double x) const;
    int Y(double y) const;
    int DeviceX(double x) const;
    int DeviceY(double y) const;
    /// A logical length (pen width, font height) in destination pixels.
    int Length(double logical, bool vertical) const;
    /// A logical rectangle in destination pixels, normalised.
    KVEmfRect DestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

    std::vector<KVEmfPoint> Points(const uint8_t* p, uint32_t size, bool shortPoints) const;
    std::vector<std::vector<KVEmfPoint>> PolyPoints(const uint8_t* p, uint32_t size, bool shortPoints) const;
    void SelectObject(uint32_t index);
    void Store(uint32_t index, Object object);
    void ExtPen(const uint8_t* p, uint32_t size);
    void Font(const uint8_t* p, uint32_t size);
    void Restore(int32_t which);
    void SetClip(std::optional<KVEmfRegion> clip);
    void SelectClipRegion(const uint8_t* p, uint32_t size);

    KVEmfSink& m_Sink;
    bool m_Valid = false;
    double m_ScaleX = 1, m_ScaleY = 1, m_OffsetX = 0, m_OffsetY = 0;
    DcState m_State;
    std::vector<DcState> m_Saved;
    std::vector<Object> m_Objects;
};
