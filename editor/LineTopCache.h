// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

/// Tops of an editor's lines in half-line units, summed once and kept until a
/// line changes: an edit invalidates the tops from its line on, so typing
/// near the end of a long text does not add up every line above it again.
/// Indices are list indices (1 = first line); the top of line 1 is 0; lines
/// past the last (virtual lines below the text) are 2 units each.
class LineTopCache {
public:
    /// Height in half-line units of list index i (1..count-1).
    using HeightFn = std::function<int(int)>;

    /// Every cached top from list index index on is stale.
    void InvalidateFrom(int index);
    void Clear() { InvalidateFrom(1); }

    /// Top of list index k in units; lines is the number of lines, height
    /// gives the height of an existing line. Sums only what is not cached.
    int Top(int k, int lines, const HeightFn& height);

    /// Lines first..last may have new heights, no line was inserted or
    /// removed: the cached tops below them move by the difference, so a
    /// taller line does not make every top below it be summed again.
    void HeightsChanged(int first, int last, const HeightFn& height);

    /// Highest index whose top is cached (tops of 1..this are valid).
    int ValidUpTo() const { return static_cast<int>(m_tops.size()) - 1; }

private:
    /// m_tops[k] = top of line k; element 0 unused.
    std::vector<int> m_tops{0, 0};
};
