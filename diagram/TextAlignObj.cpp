// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/TextAlignObj.h"

// Places text by an anchor and two alignment codes. Measure stores the width of each character and
// one height; GetTopLeft and Draw only read these, so Measure must run again after a change of
// text or font.
DiagramTextSize TextAlignObj::Measure(DiagramSurface& surface)
{
    m_width = 0;
    const std::u16string_view text = m_text.View();
    if (m_charWidths.size() < text.size())
        m_charWidths.resize(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const DiagramTextSize extent = surface.GetTextExtent(text.substr(i, 1));
        // Each character overwrites the height, so the last one sets it for the whole text.
        m_height = extent.height;
        m_charWidths[i] = extent.width;
        m_width += extent.width;
    }
    return {m_width, m_height};
}

DiagramPoint TextAlignObj::GetTopLeft(int x, int y) const
{
    const int across = m_verticalText ? m_height : m_width;
    const int along = m_verticalText ? m_width : m_height;
    // Example: width 40, height 10, anchor (100, 50), right and bottom: horizontal text gives (60,
    // 40), vertical text (90, 10).
    if (m_horizontal == kRight)
        x -= across;
    else if (m_horizontal == kCentreH)
        x -= across / 2;
    if (m_vertical == kCentreV)
        y -= along / 2;
    else if (m_vertical == kBottom)
        y -= along;
    return {x, y};
}

void TextAlignObj::Draw(DiagramSurface& surface, int x, int y) const
{
    const std::u16string_view text = m_text.View();
    if (text.empty())
        return;
    const int across = m_verticalText ? m_height : m_width;
    // From here x and y become the start of the first character. With width 40 and anchor y 50,
    // centred vertical text starts at 70 and runs up to 30.
    if (m_horizontal == kRight)
        x -= across;
    else if (m_horizontal == kCentreH)
        x -= across / 2;
    // Vertical text starts at the bottom of its box and runs upwards.
    if (m_vertical == kCentreV)
        y += (m_verticalText ? m_width : -m_height) / 2;
    else if (m_vertical == kTop)
        y += m_verticalText ? m_width : 0;
    else if (m_vertical == kBottom)
        y += m_verticalText ? 0 : -m_height;
    for (size_t i = 0; i < text.size(); ++i) {
        // Characters beyond the last measurement advance by 0 instead of reading past the widths.
        const int advance = i < m_charWidths.size() ? m_charWidths[i] : 0;
        if (m_verticalText) {
            surface.DrawVerticalText(text.substr(i, 1), x, y);
            y -= advance;
        } else {
            surface.DrawText(text.substr(i, 1), x, y);
            x += advance;
        }
    }
}
