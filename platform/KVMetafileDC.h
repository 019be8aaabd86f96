// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KVEnhMetaFile.h"

#include <wx/dc.h>

#include <memory>

/// A device context that records what is drawn on it as an enhanced metafile,
/// in the subset KVEmfInterpreter plays back: pens, brushes and fonts, lines,
/// polylines, polygons and poly-polygons, rectangles, rounded rectangles, ellipses, arcs (as
/// polylines and polygons), points, text and bitmaps. Coordinates are stored
/// in device pixels of a 96-dpi reference device; the picture frame covers the
/// size given at construction. Clipping, raster operations other than copy
/// and reading pixels back are not recorded.
class KVMetafileDC : public wxDC {
public:
    /// A picture of width x height pixels.
    KVMetafileDC(int width, int height);

    /// Ends the recording and returns the metafile; later calls and drawing
    /// after it give null.
    std::shared_ptr<const KVEnhMetaFile> Close();
};
