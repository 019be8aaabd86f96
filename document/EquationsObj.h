// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "base/KVDataIOObj.h"
#include "base/ListObj.h"
#include "base/RVPStr.h"

#include <cstdint>

/// EquationsObj: an equations window embedded in the main editor as the
/// document stores it: its lines (separated by "\r\n"), the font and view
/// options of its editor, its scroll and selection state and its window
/// rectangle (1/96 inch).
struct EquationsObj : KVDataIOObj {
    EquationsObj()
    {
        m_Font.m_face = u"Arial";
        m_Font.m_size = 12;
    }

    RVPStr m_Text;
    FontRec m_Font;
    int32_t m_WinXPos = 0;
    int32_t m_WinYPos = 0;
    int32_t m_WinHeight = 0;
    int32_t m_WinWidth = 0;
    uint32_t m_Options = 18; // view option bits of the window's editor
    uint32_t m_ScrollPosX = 0;
    uint32_t m_ScrollPosY = 0;
    uint32_t m_SelStart = 0;
    uint32_t m_SelEnd = 0;
};

/// EquationsArrObj: the document's equations-window records, each new one
/// made where it stays.
class EquationsArrObj : public ListObj<EquationsObj> {
protected:
    iterator NewElementAt(const_iterator position) override { return EmplaceAt(position); }
};
