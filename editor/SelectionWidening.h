// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

class KVEditModel;

/// The extend-selection step of an editor (double click, "Extend current
/// selection"): a text line is selected whole; on a formula line each step
/// widens the selection to the next enclosing bracket group or equation side.
/// The range of the last step is kept, so that repeated steps widen outwards;
/// a step from a range that already starts at column 0 starts again from the
/// caret.
class SelectionWidening {
public:
    /// Widens the column range [start, end) of a formula line's text (no
    /// style codes; columns index text) to the enclosing bracket group, with
    /// its brackets, or to the side of the equation it lies on, without the
    /// blanks around "=". Both are in-out columns within 0..text length.
    static void ExpandToTerm(std::u16string_view text, int& start, int& end);

    /// One step on the model's caret line: sets anchor and caret (without
    /// recording), the selection's extend counter to 2 and the range to the
    /// new selection. fromDoubleClick restarts from the caret while the
    /// extend counter is 0.
    void Step(KVEditModel& model, bool fromDoubleClick);

    int Start() const { return m_start; }
    int End() const { return m_end; }
    int Line() const { return m_line; }

private:
    int m_start = 0;
    int m_end = 0;
    int m_line = 0;
};
