// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagramSurface.h"

/// Draws the identifying symbol of graph number shape (reduced modulo 11)
/// centred on (x, y), size drawing units across at its widest. Two wider
/// passes in the window colour paint the inside first, so the curve does
/// not show through; the last pass uses the surface's current pen.
void DrawSymbol(DiagramSurface& surface, int x, int y, int shape, int size);
