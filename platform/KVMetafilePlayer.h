// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KVEnhMetaFile.h"

class wxDC;
class wxRect;
class wxBitmap;

/// Draws an enhanced metafile onto any device context: the picture frame is
/// stretched onto the destination rectangle (device pixels of the context).
/// The records drawn are those KVEmfInterpreter documents.
class KVMetafilePlayer {
public:
    static void Play(const KVEnhMetaFile& metafile, wxDC& dc, const wxRect& dest);

    /// The metafile drawn on a white bitmap of the given size.
    static wxBitmap Render(const KVEnhMetaFile& metafile, int width, int height);
};
