// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagramSurface.h"

class KVDiagObj;
class LabelArrObj;
class LabelObj;
class ZahlFormatObj;

/// Where the labels of a diagram window lie and how large their boxes are.
/// A label belongs to diagram 2 when it has LabelObj::kSecondPlot, else to
/// diagram 1; its box sits at its anchor point (X, Y in the axis units of
/// that diagram's first X and Y axis) moved by its offsets (thousandths of the
/// plot area).
namespace LabelGeometry {

/// The top-left corner of the label's box (withOffsets) or its anchor.
/// Puts the plot's axis cursors on axis 0.
DiagramPoint Position(const LabelObj& label, const KVDiagObj& diagram, bool withOffsets);

/// Measures the lines the label shows (its text, "X = " x, "Y = " y) in its
/// font at the diagram's zoom and stores the box size in the label.
void Measure(LabelObj& label, const KVDiagObj& diagram, const ZahlFormatObj& format, int numberMode,
             DiagramSurface& surface);

/// The number (from 1) of the first label whose box holds (x, y), bounds
/// included, skipping labels of diagram 2 while it is off; 0 for none.
/// Leaves the list's cursor on the label found.
int HitTest(LabelArrObj& labels, const KVDiagObj& first, const KVDiagObj& second, bool secondOn, int x, int y);

/// Moves the label's offsets so that its box lies inside its plot area
/// (the box's right and bottom edges included where it fits).
void KeepInside(LabelObj& label, const KVDiagObj& diagram);

} // namespace LabelGeometry
