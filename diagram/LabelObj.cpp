// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/LabelObj.h"

// Sets only the font; other members start from their declared initial values.
LabelObj::LabelObj()
{
    m_Font.m_face = u"Arial";
    m_Font.m_size = 12;
}
