// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagramSurface.h"

#include <map>
#include <string>
#include <vector>

/// A drawing surface that records every drawing call as one line of text,
/// with fixed metrics: every character is kCharWidth wide (or the width set
/// in m_widths) and kHeight high, so layouts come out in exact numbers.
///   "line 1,2 3,4"  "lines 3: 1,2 3,4 5,6"  "spline 3: ..."  "rect 1,2 30x40"
///   "text A 1,2"    "vtext A 1,2"  "polygon 4: 1,2 3,4 5,6 1,2"
/// Pen changes are recorded as "pen" lines only when m_recordPens is set.
class RecordingSurface : public DiagramSurface {
public:
    static constexpr int kCharWidth = 8;
    static constexpr int kHeight = 12;

    // The pen is stored whether or not it is recorded, since DrawLine copies it and GetPen returns
    // it.
    void SetPen(const DiagramPen& pen) override
    {
        m_pen = pen;
        if (m_recordPens)
            m_calls.push_back("pen " + Describe(pen));
    }
    DiagramPen GetPen() const override { return m_pen; }
    void SetBrush(const DiagramBrush& brush) override { m_brush = brush; }
    DiagramBrush GetBrush() const override { return m_brush; }
    // A null font only clears m_hasFont; m_font keeps the last font set.
    void SetFont(const DiagramFont* font) override
    {
        m_hasFont = font != nullptr;
        if (font)
            m_font = *font;
    }
    void SetTextColour(DiagramColour colour) override { m_textColour = colour; }
    DiagramColour GetTextColour() const override { return m_textColour; }
    void SetTransparentText(bool transparent) override { m_transparent = transparent; }
    bool GetTransparentText() const override { return m_transparent; }

    // Adds up the widths of the UTF-16 units: with a at 7 and b at 9, "ab" gives 16 by 12. An
    // empty text gives width 0 but still the full height.
    DiagramTextSize GetTextExtent(std::u16string_view text) override
    {
        int width = 0;
        for (char16_t c : text) {
            // find, unlike operator[], adds no entry of width 0 for a character that has no width
            // of its own.
            const auto it = m_widths.find(c);
            width += it == m_widths.end() ? kCharWidth : it->second;
        }
        return {width, kHeight};
    }
    void DrawText(std::u16string_view text, int x, int y) override
    {
        m_calls.push_back("text " + Utf8(text) + " " + Point(x, y));
        // Vertical text notes no colour, so the n-th colour belongs to the n-th "text" call, not
        // to an index in m_calls.
        m_textColours.push_back(m_textColour);
    }
    void DrawVerticalText(std::u16string_view text, int x, int y) override
    {
        m_calls.push_back("vtext " + Utf8(text) + " " + Point(x, y));
    }
    void DrawLine(int x1, int y1, int x2, int y2) override
    {
        m_calls.push_back("line " + Point(x1, y1) + " " + Point(x2, y2));
        // Pairs the n-th pen with the n-th "line" call; the other shapes store no pen.
        m_linePens.push_back(m_pen);
    }
    void DrawLines(const DiagramPoint* points, std::size_t count) override
    {
        m_calls.push_back("lines " + List(points, count));
    }
    void DrawSpline(const DiagramPoint* points, std::size_t count) override
    {
        m_calls.push_back("spline " + List(points, count));
    }
    void DrawRectangle(int x, int y, int width, int height) override
    {
        m_calls.push_back("rect " + Point(x, y) + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    void DrawPolygon(const DiagramPoint* points, std::size_t count) override
    {
        m_calls.push_back("polygon " + List(points, count));
    }
    DiagramColour WindowColour() const override { return 0xFFFFFF; }

    /// The recorded calls that start with prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : m_calls)
            if (call.compare(0, prefix.size(), prefix) == 0)
                out.push_back(call);
        return out;
    }
    /// The texts drawn, glued together in drawing order.
    std::string Texts() const
    {
        std::string out;
        for (const std::string& call : m_calls)
            if (call.compare(0, 5, "text ") == 0 || call.compare(0, 6, "vtext ") == 0) {
                // The text lies between the first and the last space, so a drawn space survives:
                // in "text   112,0" the first is at 4 and the last at 6, which leaves the one unit
                // at 5. This holds because neither the keyword nor Point's output contains a
                // space.
                const size_t start = call.find(' ') + 1;
                out += call.substr(start, call.rfind(' ') - start);
            }
        return out;
    }

    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // The colour is written in decimal: {0x00FF00, 38, Solid} gives "solid 38 65280". A style
    // other than Null and Dot reads "solid".
    static std::string Describe(const DiagramPen& pen)
    {
        const char* style = pen.style == DiagramPenStyle::Null ? "null"
            : pen.style == DiagramPenStyle::Dot                ? "dot"
                                                               : "solid";
        return std::string(style) + " " + std::to_string(pen.width) + " " + std::to_string(pen.colour);
    }
    // Gives one byte per UTF-16 unit: units from 0x80 up become a question mark, so different ones
    // look alike in the record and a surrogate pair gives two marks.
    static std::string Utf8(std::u16string_view text)
    {
        std::string out;
        for (char16_t c : text)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }

    std::vector<std::string> m_calls;
    std::vector<DiagramPen> m_linePens; // the pen of every "line" call
    std::vector<DiagramColour> m_textColours; // the text colour of every "text" call
    std::map<char16_t, int> m_widths;
    // When set, the extra "pen" lines shift the positions of the drawing calls in m_calls.
    bool m_recordPens = false;
    DiagramPen m_pen;
    DiagramBrush m_brush;
    DiagramFont m_font;
    bool m_hasFont = false;
    DiagramColour m_textColour = 0;
    bool m_transparent = false;

private:
    // Two points give "2: 1,2 3,4"; a count of 0 gives "0:" without reading points.
    static std::string List(const DiagramPoint* points, std::size_t count)
    {
        std::string out = std::to_string(count) + ":";
        for (std::size_t i = 0; i < count; ++i)
            out += " " + Point(points[i].x, points[i].y);
        return out;
    }
};
