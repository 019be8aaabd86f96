// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "base/ListObj.h"
#include "base/RVPStr.h"

#include <cstdint>

/// LabelObj: one label of a diagram, a text box anchored at a point of the
/// plot's value coordinates.
class LabelObj {
public:
    /// Bits of m_Flags.
    enum Flag : uint32_t {
        kTransparent = 0x01,
        kArrow = 0x02, ///< arrow to the anchor point
        kFrame = 0x04,
        kSecondPlot = 0x08, ///< hidden while the second plot is off
        kShowText = 0x10,
        kShowX = 0x20,
        kShowY = 0x40,
    };

    /// Empty text, font "Arial" 12; the creator sets the rest.
    LabelObj();
    LabelObj(const LabelObj& other) = default;
    LabelObj& operator=(const LabelObj& other) = default;
    virtual ~LabelObj() = default;

    RVPStr m_Label;
    FontRec m_Font;
    uint32_t m_Flags = 0;
    double m_XPos = 0.0; ///< anchor point
    double m_YPos = 0.0;
    int32_t m_XOffs = 0; ///< box offset in thousandths of the plot area's width
    int32_t m_YOffs = 0; ///< and height
    int32_t m_LabelWidth = 0; ///< measured when last drawn; not stored
    int32_t m_LabelHeight = 0;
};

/// LabelArrObj: the labels of a diagram, with a cursor.
class LabelArrObj : public ListObj<LabelObj> {
public:
    LabelArrObj() = default;
    LabelArrObj(const LabelArrObj& other) = default;
    LabelArrObj& operator=(const LabelArrObj& other) = default;
    ~LabelArrObj() override = default;
};
