// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphObj.h"

#include "diagram/PixelMath.h"

DiagramFont GraphObj::CreateFont(const FontRec& font) const
{
    DiagramFont result;
    const double points = static_cast<double>(font.m_size) * m_textSize;
    // A huge size from a damaged record stays a (huge) valid size.
    result.pointSize = points > 1.0 ? TruncClamped(points, 1, 1 << 20) : 1;
    result.bold = (font.m_style & FontRec::kBold) != 0;
    result.italic = (font.m_style & FontRec::kItalic) != 0;
    result.underline = (font.m_style & FontRec::kUnderline) != 0;
    result.face = font.m_face.Text();
    return result;
}
