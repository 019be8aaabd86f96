// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "typeset/TextMeasurer.h"

#include <string>

/// Fixed metrics, so layouts come out in exact numbers without a display:
/// every unit is 10 pixels wide in the main font, 12 in the label font and
/// 8 in the comment font; every font is 20 pixels high.
class FakeMeasurer : public TextMeasurer {
public:
    static constexpr int kMain = 10;
    static constexpr int kLabel = 12;
    static constexpr int kComment = 8;
    static constexpr int kHeight = 20;

    TextExtent MeasureRun(const char16_t*, int count) override
    {
        const int unit = m_font == Font::Label ? kLabel : m_font == Font::Comment ? kComment : kMain;
        return {count * unit, count > 0 ? kHeight : 0};
    }
    void SelectFont(Font font) override { m_font = font; }
    char16_t GetLabelStyle() const override { return m_labelStyle; }

    Font m_font = Font::Main;
    char16_t m_labelStyle = u'2';
};
