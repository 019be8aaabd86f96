// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "base/ZahlArrObj.h"
#include "typeset/FormatStrObj.h"

/// BruchType ("Bruch": fraction). One editor line: its text as typed and the
/// layout the typesetter made of it, which the editor paints, prints and
/// hit-tests without measuring again.
///
/// The marker-indexed arrays are indexed by position-marker number (from 1;
/// element 0 is unused); readers take 0 for an index past an array's end
/// (GetAt). Rows and extents count half-line units of the measuring window;
/// a line is LevelsAbove[1] + LevelsBelow[1] + 2 units high.
struct BruchType {
    /// Per marker: row of the characters after it, relative to the top of the
    /// line's main row (negative: above).
    ShortArrObj RowLevel;
    /// Per marker: x in pixels from the line's left text edge.
    LongArrObj MarkerX;
    /// Per group or bracket group (by its opening marker): units its contents
    /// reach above its own row; element 1 is the whole line.
    ShortArrObj LevelsAbove;
    /// The same below the row; element 1 is the whole line.
    ShortArrObj LevelsBelow;
    /// Per marker: the group whose extents size the tall brackets drawn in
    /// the run after it. May hold stale elements past the current markers.
    ShortArrObj BracketGroup;
    /// Runs, position markers and fraction bars (typeset/PositionMarker.h);
    /// empty for lines that are not typeset.
    RVPStr DisplayText;
    /// The line as typed, style codes included.
    FormatStrObj SourceText;
    /// Raw index into SourceText where typesetting stopped; 0 when it did not.
    int ErrorPos = 0;
    /// The line is not typeset and is shown as plain text. Set until the
    /// first layout.
    bool HasError = true;
    /// Never typeset; measured and painted from SourceText.
    bool IsTextLine = false;
    /// Laid out again after an edit and not yet recalculated by the view.
    bool Changed = false;
    /// Width of the laid-out line in pixels.
    int Width = 0;

    BruchType();
};
