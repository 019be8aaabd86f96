// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVEmfRegion.h"

#include <algorithm>

namespace {

// Appends the parts of a that lie outside b (at most four); false past the limit.
bool AppendDifference(const KVEmfRect& a, const KVEmfRect& b, std::vector<KVEmfRect>& out)
{
    // The overlap of a and b. For a = {0, 0, 10, 10} and b = {2, 3, 5, 6} it is {2, 3, 5, 6}, and
    // the pieces below become {0, 0, 10, 3}, {0, 6, 10, 10}, {0, 3, 2, 6} and {5, 3, 10, 6}, which
    // do not overlap.
    const KVEmfRect cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                        std::min(a.bottom, b.bottom)};
    if (cut.IsEmpty()) {
        // With no overlap a survives whole; an empty cut can have crossed edges, so no pieces may
        // be derived from it.
        out.push_back(a);
    } else {
        // Bands above and below the cut, then the pieces left and right of it.
        const KVEmfRect pieces[] = {{a.left, a.top, a.right, cut.top},
                                    {a.left, cut.bottom, a.right, a.bottom},
                                    {a.left, cut.top, cut.left, cut.bottom},
                                    {cut.right, cut.top, a.right, cut.bottom}};
        for (const auto& piece : pieces)
            if (!piece.IsEmpty())
                out.push_back(piece);
    }
    return out.size() <= KVEmfRegion::kMaxRects;
}

} // namespace

KVEmfRegion::KVEmfRegion(const KVEmfRect& rect)
{
    if (!rect.IsEmpty())
        m_Rects.push_back(rect);
}

bool KVEmfRegion::Contains(int x, int y) const
{
    return std::any_of(m_Rects.begin(), m_Rects.end(),
                       [x, y](const KVEmfRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

bool KVEmfRegion::Intersect(const KVEmfRegion& other)
{
    std::vector<KVEmfRect> out;
    // Both operands hold disjoint rectangles, so the pairwise overlaps are disjoint too and need
    // no merging.
    for (const auto& a : m_Rects)
        for (const auto& b : other.m_Rects) {
            const KVEmfRect cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                                std::min(a.bottom, b.bottom)};
            if (!cut.IsEmpty()) {
                if (out.size() == kMaxRects)
                    return false;
                out.push_back(cut);
            }
        }
    // Replaced only after the last pair, so a failed call leaves the region untouched.
    m_Rects = std::move(out);
    return true;
}

bool KVEmfRegion::Subtract(const KVEmfRegion& other)
{
    std::vector<KVEmfRect> current = m_Rects;
    // Each rectangle of other cuts what the previous ones left over; the limit applies after every
    // cut, not just at the end.
    for (const auto& b : other.m_Rects) {
        std::vector<KVEmfRect> next;
        for (const auto& a : current)
            if (!AppendDifference(a, b, next))
                return false;
        current = std::move(next);
    }
    m_Rects = std::move(current);
    return true;
}

bool KVEmfRegion::Unite(const KVEmfRegion& other)
{
    // Only the part of other outside this region is appended, which keeps the rectangles disjoint.
    KVEmfRegion added = other;
    if (!added.Subtract(*this) || m_Rects.size() + added.m_Rects.size() > kMaxRects)
        return false;
    m_Rects.insert(m_Rects.end(), added.m_Rects.begin(), added.m_Rects.end());
    return true;
}

bool KVEmfRegion::Xor(const KVEmfRegion& other)
{
    // Works on copies because each difference needs the other operand unchanged; the two results
    // cannot overlap, so joining them is enough.
    KVEmfRegion mine = *this;
    KVEmfRegion theirs = other;
    if (!mine.Subtract(other) || !theirs.Subtract(*this) || mine.m_Rects.size() + theirs.m_Rects.size() > kMaxRects)
        return false;
    mine.m_Rects.insert(mine.m_Rects.end(), theirs.m_Rects.begin(), theirs.m_Rects.end());
    *this = std::move(mine);
    return true;
}
