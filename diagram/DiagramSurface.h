// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// A colour as the diagram settings store it: 0x00BBGGRR (red in the low byte).
using DiagramColour = std::uint32_t;

enum class DiagramPenStyle { Null, Solid, Dot };

/// A pen by value; the null pen draws nothing.
struct DiagramPen {
    DiagramColour colour = 0;
    int width = 1; // drawing units; 0 is the thinnest line the device has
    DiagramPenStyle style = DiagramPenStyle::Null;

    friend bool operator==(const DiagramPen&, const DiagramPen&) = default;
};

enum class DiagramBrushStyle { Transparent, Solid };

struct DiagramBrush {
    DiagramColour colour = 0;
    DiagramBrushStyle style = DiagramBrushStyle::Transparent;

    friend bool operator==(const DiagramBrush&, const DiagramBrush&) = default;
};

/// A font by value. pointSize is in points of the drawing coordinates; the
/// diagram objects derive it from a font record and their zoom.
struct DiagramFont {
    int pointSize = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::u16string face;

    friend bool operator==(const DiagramFont&, const DiagramFont&) = default;
};

struct DiagramPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const DiagramPoint&, const DiagramPoint&) = default;
};

struct DiagramTextSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const DiagramTextSize&, const DiagramTextSize&) = default;
};

/// What the diagram objects draw on: a screen, a bitmap, a metafile or a
/// printer page behind one small interface. Coordinates are drawing
/// coordinates, x growing to the right and y downwards. Everything is drawn
/// in copy mode; decorations (crosshairs, highlights) are drawn over a cached
/// picture, never by inverting. The wx adapter lives in diagramview; tests
/// use a recording fake with fixed character metrics.
class DiagramSurface {
public:
    virtual ~DiagramSurface() = default;

    virtual void SetPen(const DiagramPen& pen) = 0;
    virtual DiagramPen GetPen() const = 0;
    virtual void SetBrush(const DiagramBrush& brush) = 0;
    virtual DiagramBrush GetBrush() const = 0;
    /// Selects font for the text operations; null selects no font (the
    /// device's default), as a diagram object does when it frees its fonts.
    virtual void SetFont(const DiagramFont* font) = 0;
    virtual void SetTextColour(DiagramColour colour) = 0;
    virtual DiagramColour GetTextColour() const = 0;
    /// Transparent text leaves the background behind the glyphs as it is.
    virtual void SetTransparentText(bool transparent) = 0;
    virtual bool GetTransparentText() const = 0;

    /// Extent of text, unrotated, in the current font.
    virtual DiagramTextSize GetTextExtent(std::u16string_view text) = 0;
    /// Text with its top-left corner at (x, y).
    virtual void DrawText(std::u16string_view text, int x, int y) = 0;
    /// Text rotated by 90 degrees counter-clockwise: it runs upwards from
    /// (x, y), its top towards smaller x.
    virtual void DrawVerticalText(std::u16string_view text, int x, int y) = 0;

    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    /// One polyline through count points with the current pen.
    virtual void DrawLines(const DiagramPoint* points, std::size_t count) = 0;
    /// A smooth curve through count points (count > 2).
    virtual void DrawSpline(const DiagramPoint* points, std::size_t count) = 0;
    /// Rectangle with the current pen and brush.
    virtual void DrawRectangle(int x, int y, int width, int height) = 0;
    /// A closed polygon through count points, outlined with the current pen
    /// and filled with the current brush (odd-even rule). Surfaces without
    /// filling draw the outline.
    virtual void DrawPolygon(const DiagramPoint* points, std::size_t count) { DrawLines(points, count); }

    /// The system's window background colour (the inside of graph symbols).
    virtual DiagramColour WindowColour() const = 0;
    /// Drawing units of one pixel of the window the drawing stands for, the
    /// width of the frames the window draws one pixel wide: a page or a
    /// picture of the window then shows them as the window does.
    virtual int PixelWidth() const { return 1; }
};
