// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DiagDataObj;

/// DiagramImage: the 8464-byte settings image of a diagram, content of the
/// clipboard format "Kalvora Diagramm 1.2". Written and read field by field,
/// little-endian, at fixed offsets; padding, the label list area and the
/// graph list area are zeros and never read. Main offsets: 8 Points, 16 Hi,
/// 656 Debug, 664 CXMin, 688 PostProc, 960 the fonts, 1816 Plot0 and 4528
/// Plot1 (2712 bytes each: axes of 248 bytes), 7240 AutoMode, 7248 the
/// window rectangle, 7264 LegX, LegY, 7272 Colour.
class DiagramImage {
public:
    static constexpr size_t kSize = 8464;

    /// The image of settings (kSize bytes).
    static std::vector<uint8_t> Write(const DiagDataObj& settings);
    /// Reads the settings of an image of at least kSize bytes into target:
    /// every stored field, the window rectangle, with AkGraph, the base words,
    /// labels and graphs left alone, then brought into the working ranges
    /// (DiagDataObj::RepairSettings). False, target unchanged, when the image
    /// is too short.
    static bool Read(const uint8_t* data, size_t size, DiagDataObj& target);
};
