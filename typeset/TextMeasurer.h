// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Width and height of a measured piece of text, in pixels.
struct TextExtent {
    int width = 0;
    int height = 0;
};

/// What the typesetter needs of a measuring window: text extents in the
/// current fonts and the switch between the main, label and comment fonts.
/// TKVTextCalc implements it on a device context; layout tests use a fake
/// with fixed metrics, so the layout logic runs without a display.
class TextMeasurer {
public:
    enum class Font { Main, Label, Comment };

    virtual ~TextMeasurer() = default;

    /// Extent of count units of text in the font selected last. count may
    /// reach past a zero unit: it is a length, not a terminated text.
    virtual TextExtent MeasureRun(const char16_t* text, int count) = 0;
    /// Makes font the one MeasureRun measures in (and, on a window that
    /// draws into a print context, the one selected there too).
    virtual void SelectFont(Font font) = 0;
    /// Style char of the label font ("0" plus bold 1, italic 2, underline 4).
    virtual char16_t GetLabelStyle() const = 0;

    /// Extent of the first end units of text, with labels ("[...]") and
    /// comments ("\"...\"") measured in their own fonts when marking is on.
    /// The bracket and the quotes of a marked piece are measured as blanks,
    /// since the painter draws them that way. The height is that of the last
    /// piece measured.
    TextExtent MeasureMarkedRun(const char16_t* text, int end, bool marking);
};
