// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

/// A rectangle in pixels: left and top included, right and bottom excluded.
struct KVEmfRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const KVEmfRect&) const = default;
};

/// A clipping region as disjoint rectangles, combined as metafiles combine
/// clips. The number of rectangles is bounded: an operation whose result
/// would exceed kMaxRects leaves the region as it was and returns false, so a
/// damaged file cannot make it grow without limit. Pure code.
class KVEmfRegion {
public:
    static constexpr size_t kMaxRects = 1024;

    KVEmfRegion() = default;
    explicit KVEmfRegion(const KVEmfRect& rect);

    const std::vector<KVEmfRect>& Rects() const { return m_Rects; }
    bool IsEmpty() const { return m_Rects.empty(); }
    bool Contains(int x, int y) const;

    bool Intersect(const KVEmfRegion& other);
    bool Subtract(const KVEmfRegion& other);
    bool Unite(const KVEmfRegion& other);
    bool Xor(const KVEmfRegion& other);

    bool operator==(const KVEmfRegion&) const = default;

private:
    std::vector<KVEmfRect> m_Rects;
};
