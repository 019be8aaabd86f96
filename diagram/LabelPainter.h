// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ZahlFormatObj.h"
#include "diagram/DiagramSurface.h"
#include "diagram/LabelObj.h"

class SkalObj;

/// The labels of a diagram window on its laid-out diagrams: where a label's
/// box lies, its measured size, its drawing (frame or opaque box, text, an
/// arrow to the labelled point), which label lies under a point and the
/// shift that brings a box back inside its plot area.
///
/// diagrams are the window's two diagram objects after a layout pass (their
/// rectangles are the plot areas); a label with the second-plot flag belongs
/// to diagrams[1]. selected is the selected diagram, whose zoom sizes the
/// label fonts and whose plot width sizes the arrow heads.
class LabelPainter {
public:
    /// format and mode are those of the X and Y values shown in labels.
    LabelPainter(const SkalObj* (&diagrams)[2], int selected, const ZahlFormatObj& format, int numberMode);

    /// The diagram object a label belongs to.
    const SkalObj& DiagramOf(const LabelObj& label) const;
    /// The box's top-left corner, or with withOffsets clear the labelled
    /// point, in drawing coordinates.
    DiagramPoint Position(const LabelObj& label, bool withOffsets) const;
    /// Measures the label's lines (text lines, "X = ", "Y = " as its flags
    /// say), draws them at (x, y) with draw, and stores the box size in it.
    void DrawText(DiagramSurface& surface, LabelObj& label, int x, int y, bool draw) const;
    /// DrawText without drawing for every label.
    void MeasureAll(DiagramSurface& surface, LabelArrObj& labels) const;
    /// Draws every label (those of the second plot only with secondOn).
    /// moving is the label being moved with the mouse, drawn on grey.
    void DrawAll(DiagramSurface& surface, LabelArrObj& labels, bool secondOn, const LabelObj* moving,
                 DiagramColour background) const;
    /// Number (from 1) of the first label whose box holds (x, y), bounds
    /// included, 0 when none; the list's cursor stays on the label found.
    int HitTest(LabelArrObj& labels, bool secondOn, int x, int y) const;
    /// Shifts the label's offsets so that its measured box lies inside its
    /// plot area; whether it moved.
    bool KeepInside(LabelObj& label) const;

private:
    const SkalObj* m_Diagrams[2];
    int m_Selected;
    const ZahlFormatObj& m_Format;
    int m_NumberMode;
};
