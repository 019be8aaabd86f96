// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UntracedLoop.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// Searches over UTF-16 text 16 units at a time, for the scans that pass
/// over every line of a document: written with the compiler's vector types,
/// so that a block takes a few vector instructions at any optimisation level
/// instead of a branch per unit.
namespace unitblocks {

inline constexpr std::size_t kUnits = 16;

using Lanes = uint16_t __attribute__((vector_size(16)));
/// What a comparison of lanes gives: all bits set where it holds.
using Mask = int16_t __attribute__((vector_size(16)));

/// The lanes of a block of 16 units where a test holds.
struct Hits {
    Mask low;
    Mask high;
};

inline void Load(const char16_t* units, Lanes& low, Lanes& high)
{
    std::memcpy(&low, units, sizeof low);
    std::memcpy(&high, units + 8, sizeof high);
}

/// Units to look for, each in every lane (a unit repeated where fewer are
/// looked for than there are places).
template <std::size_t N>
using MarkedUnits = std::array<Lanes, N>;
using Marked = MarkedUnits<8>;

template <std::size_t N>
MarkedUnits<N> MarkUnits(const std::array<char16_t, N>& units)
{
    MarkedUnits<N> marked{};
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t lane = 0; lane < 8; ++lane)
            marked[i][lane] = static_cast<uint16_t>(units[i]);
    return marked;
}

/// Where the 16 units at units are one of marked.
template <std::size_t N>
Hits MarkedIn(const char16_t* units, const MarkedUnits<N>& marked)
{
    Lanes low, high;
    Load(units, low, high);
    Hits hits{};
    for (const Lanes& c : marked) {
        hits.low |= low == c;
        hits.high |= high == c;
    }
    return hits;
}

// The scalars compared with lanes are of the lanes' own type: a compiler
// (clang 14) fails on a character type there.
inline Mask NotPlainAscii(Lanes v)
{
    // Below 0x20 or from 0x7F on in one comparison: the units below 0x20
    // wrap round to the top, and with the top bit flipped the comparison is
    // a signed one, which the processor has. "<" and ">" differ in one bit.
    const Mask flipped = reinterpret_cast<Mask>(v + uint16_t{0x8000 - 0x20});
    return (flipped > int16_t{0x7E - 0x20 - 0x8000}) | ((v | uint16_t{2}) == uint16_t{'>'}) | (v == uint16_t{'&'});
}

/// Where the 16 units at units are no printable ASCII, or are "<", ">" or
/// "&" (the units a text node does not hold as they are).
inline Hits NotPlainAsciiIn(const char16_t* units)
{
    Lanes low, high;
    Load(units, low, high);
    return {NotPlainAscii(low), NotPlainAscii(high)};
}

/// One bit a lane of where hits holds, lane 0 the lowest.
inline uint32_t HitBits(const Hits& hits)
{
#if defined(__SSE2__)
    // Each lane is 0 or -1: packed to bytes they keep that, and the bytes'
    // top bits are the lanes' bits.
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(__m128i(hits.low), __m128i(hits.high))));
#else
    uint32_t bits = 0;
    for (std::size_t lane = 0; lane < 8; ++lane) {
        bits |= (hits.low[lane] ? 1u : 0u) << lane;
        bits |= (hits.high[lane] ? 1u : 0u) << (lane + 8);
    }
    return bits;
#endif
}

/// Where the 16 units at units are below 0x20.
inline Hits ControlIn(const char16_t* units)
{
    Lanes low, high;
    Load(units, low, high);
    return {low < uint16_t{0x20}, high < uint16_t{0x20}};
}

/// The first lane from from on (0 to 16) where hits holds; 16 when none.
inline std::size_t FirstHit(const Hits& hits, std::size_t from)
{
    const uint32_t bits = from < kUnits ? HitBits(hits) >> from : 0;
    return bits ? from + static_cast<std::size_t>(__builtin_ctz(bits)) : kUnits;
}

/// The first position from from on where unitHit holds, looked at unit by
/// unit (the way of texts shorter than a block), or the text's size.
template <typename UnitHit>
std::size_t FindFirstUnit(std::u16string_view text, std::size_t from, UnitHit unitHit)
{
    const std::size_t size = text.size();
    while (from < size && !unitHit(text[from]))
        ++from;
    return std::min(from, size);
}

/// The first position from from on where blockHits (Hits of the 16 units
/// at a pointer) holds, or the text's size. A text of fewer than 16 units
/// is looked at unit by unit with unitHit; in a longer one, the last block
/// overlaps the one before.
template <typename BlockHits, typename UnitHit>
std::size_t FindFirst(std::u16string_view text, std::size_t from, BlockHits blockHits, UnitHit unitHit)
{
    const std::size_t size = text.size();
    if (size < kUnits)
        return FindFirstUnit(text, from, unitHit);
    while (from < size) {
        const std::size_t at = std::min(from, size - kUnits);
        const std::size_t hit = FirstHit(blockHits(text.data() + at), from - at);
        if (hit < kUnits)
            return at + hit;
        from = at + kUnits;
    }
    return size;
}

/// The hits of test (a mask of the lanes of 8 units where it holds) in the
/// 16 units at units.
template <typename LaneTest>
Hits LanesWhere(const char16_t* units, LaneTest test)
{
    Lanes low, high;
    Load(units, low, high);
    return {test(low), test(high)};
}

/// The first position from from on where blockHits (Hits of the 16 units
/// at a pointer) holds, or the text's size. The text is taken 16 units at
/// a time from from on, the last fewer than 16 copied into a block of
/// their own (its lanes beyond the text not looked at), so that no text,
/// however short, is looked at unit by unit: for the many short texts of
/// a reader, in a fuzzing build, where each test of a unit is a traced call.
template <typename BlockHits>
std::size_t FindFirstInBlocks(std::u16string_view text, std::size_t from, BlockHits blockHits)
{
    const std::size_t size = text.size();
    for (; from + kUnits <= size; from += kUnits) {
        const uint32_t bits = HitBits(blockHits(text.data() + from));
        if (bits)
            return from + static_cast<std::size_t>(__builtin_ctz(bits));
    }
    if (from >= size)
        return size;
    const std::size_t rest = size - from;
    char16_t last[kUnits] = {};
    std::memcpy(last, text.data() + from, rest * sizeof(char16_t));
    const uint32_t bits = HitBits(blockHits(last)) & ((1u << rest) - 1);
    return bits ? from + static_cast<std::size_t>(__builtin_ctz(bits)) : size;
}

/// FindFirst for a series of positions in one text: the hits of a block
/// are kept, so that a block is looked at once however many positions are
/// sought in it. The blocks start at multiples of 16; the last one ends
/// with the text (overlapping the one before). A text of fewer than 16
/// units is looked at unit by unit, as FindFirst does.
template <typename BlockHits, typename UnitHit>
class BlockSearch {
public:
    BlockSearch(std::u16string_view text, BlockHits blockHits, UnitHit unitHit)
        : m_text(text)
        , m_blockHits(blockHits)
        , m_unitHit(unitHit)
    {
    }

    /// The first position from from on where a unit hits, or the text's size.
    std::size_t Next(std::size_t from)
    {
        const std::size_t size = m_text.size();
        if (size < kUnits)
            return FindFirstUnit(m_text, from, m_unitHit);
        while (from < size) {
            const std::size_t at = std::min(from / kUnits * kUnits, size - kUnits);
            if (at != m_at) {
                m_hits = m_blockHits(m_text.data() + at);
                m_at = at;
            }
            const std::size_t hit = FirstHit(m_hits, from - at);
            if (hit < kUnits)
                return at + hit;
            from = at + kUnits;
        }
        return size;
    }

private:
    std::u16string_view m_text;
    BlockHits m_blockHits;
    UnitHit m_unitHit;
    std::size_t m_at = SIZE_MAX; // where the kept hits' block starts
    Hits m_hits{};
};

using Bytes = uint8_t __attribute__((vector_size(8)));

/// Whether a comparison held in any lane.
inline bool AnyLane(Mask mask)
{
#if defined(__SSE2__)
    return _mm_movemask_epi8(__m128i(mask)) != 0;
#else
    uint64_t any[2];
    std::memcpy(any, &mask, sizeof any);
    return (any[0] | any[1]) != 0;
#endif
}

/// The low bytes of low and then of high, units below 0x80, as 16 bytes at out.
inline void StoreNarrowed(Lanes low, Lanes high, char* out)
{
#if defined(__SSE2__)
    // Below 0x80 the saturating pack keeps each unit's value.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(__m128i(low), __m128i(high)));
#else
    const Bytes lowBytes = __builtin_convertvector(low, Bytes);
    const Bytes highBytes = __builtin_convertvector(high, Bytes);
    std::memcpy(out, &lowBytes, sizeof lowBytes);
    std::memcpy(out + 8, &highBytes, sizeof highBytes);
#endif
}

/// Writes the units of text as one byte each at out when every one of them
/// is plain (see NotPlainAsciiIn), in the same pass that looks at them:
/// true and text.size() bytes written, else false, with the bytes at out up
/// to text.size() undefined. A text of 16 units or more is taken in blocks,
/// the last overlapping the one before (its bytes are written again, the
/// same); one of 8 to 15 units (the length of most element names) in two
/// halves of a block that overlap the same way, one of 4 to 7 units in two
/// quarters, one of 1 to 3 units in lanes filled out with a plain unit.
/// Its tests are the bounds and the lanes' (the caller's test of what it
/// gives is traced): left out of coverage tracing, as WidenIfAscii.
KV_UNTRACED_LOOP inline bool NarrowIfPlain(std::u16string_view text, char* out)
{
    const std::size_t size = text.size();
    constexpr std::size_t kHalf = kUnits / 2;
    constexpr std::size_t kQuarter = kUnits / 4;
    if (size < kQuarter) {
        // Up to three units (most numbers' texts) in lanes that hold a
        // plain unit beyond them: one look, no loop (each test of a unit
        // is a traced call in a fuzzing build).
        if (size == 0)
            return true;
        Lanes units = Lanes{} + uint16_t{u'a'};
        std::memcpy(&units, text.data(), size * sizeof(char16_t));
        if (AnyLane(NotPlainAscii(units)))
            return false;
        char bytes[kUnits];
        StoreNarrowed(units, units, bytes);
        std::memcpy(out, bytes, size);
        return true;
    }
    if (size < kHalf) {
        // The first four units and the last four (overlapping) in one lane
        // vector: short names ("Min", "Unit", "Mode") in one look.
        Lanes both;
        std::memcpy(&both, text.data(), kQuarter * sizeof(char16_t));
        std::memcpy(reinterpret_cast<char*>(&both) + kQuarter * sizeof(char16_t), text.data() + size - kQuarter,
                    kQuarter * sizeof(char16_t));
        if (AnyLane(NotPlainAscii(both)))
            return false;
        char bytes[kUnits];
        StoreNarrowed(both, both, bytes);
        std::memcpy(out, bytes, kQuarter);
        std::memcpy(out + size - kQuarter, bytes + kQuarter, kQuarter);
        return true;
    }
    if (size < kUnits) {
        Lanes first, last;
        std::memcpy(&first, text.data(), sizeof first);
        std::memcpy(&last, text.data() + size - kHalf, sizeof last);
        if (AnyLane(NotPlainAscii(first) | NotPlainAscii(last)))
            return false;
        // Where the halves overlap their bytes are the same.
        char bytes[kUnits];
        StoreNarrowed(first, last, bytes);
        std::memcpy(out, bytes, kHalf);
        std::memcpy(out + size - kHalf, bytes + kHalf, kHalf);
        return true;
    }
    for (std::size_t from = 0; from < size;) {
        const std::size_t at = std::min(from, size - kUnits);
        Lanes low, high;
        Load(text.data() + at, low, high);
        if (AnyLane(NotPlainAscii(low) | NotPlainAscii(high)))
            return false;
        StoreNarrowed(low, high, out + at);
        from = at + kUnits;
    }
    return true;
}

/// WidenIfAscii of the Bytes' size to twice it less one: the first and the
/// last block of that size, which overlap, looked at and widened in one go.
template <typename Bytes, typename Units>
KV_UNTRACED_STEP bool WidenEndsIfAscii(const char* bytes, std::size_t size, char16_t* out)
{
    using Word = std::conditional_t<sizeof(Bytes) == 4, uint32_t, uint64_t>;
    static_assert(sizeof(Word) == sizeof(Bytes) && sizeof(Units) == 2 * sizeof(Bytes));
    Bytes first, last;
    std::memcpy(&first, bytes, sizeof first);
    std::memcpy(&last, bytes + size - sizeof(Bytes), sizeof last);
    // The top bits of the bytes, or-ed together, tell whether one of them is
    // not ASCII.
    Word top;
    const Bytes both = first | last;
    std::memcpy(&top, &both, sizeof top);
    if (top & static_cast<Word>(0x8080808080808080u))
        return false;
    const Units firstUnits = __builtin_convertvector(first, Units);
    const Units lastUnits = __builtin_convertvector(last, Units);
    std::memcpy(out, &firstUnits, sizeof firstUnits);
    std::memcpy(out + size - sizeof(Bytes), &lastUnits, sizeof lastUnits);
    return true;
}

/// Writes the bytes at bytes as one unit each at out when every one of them
/// is ASCII, in the same pass that looks at them: true and size units
/// written, else false, with the units at out up to size undefined. The
/// counterpart of NarrowIfPlain for text read from UTF-8: blocks of 16
/// bytes, the last overlapping the one before; 8 to 15 bytes in two halves
/// that overlap the same way, 4 to 7 in two quarters; 1 to 3 as the first,
/// the middle and the last byte (the same one or two of them where fewer).
KV_UNTRACED_LOOP inline bool WidenIfAscii(const char* bytes, std::size_t size, char16_t* out)
{
    using ByteBlock = uint8_t __attribute__((vector_size(16)));
    using ByteHalf = uint8_t __attribute__((vector_size(8)));
    using UnitHalf = uint16_t __attribute__((vector_size(16)));
    using ByteQuarter = uint8_t __attribute__((vector_size(4)));
    using UnitQuarter = uint16_t __attribute__((vector_size(8)));
    constexpr std::size_t kHalf = kUnits / 2;
    constexpr std::size_t kQuarter = kUnits / 4;
    // Short names and values take no loop: each test of a unit or of a
    // loop's bound is a traced call in a fuzzing build.
    if (size < kQuarter) {
        if (size == 0)
            return true;
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto middle = static_cast<unsigned char>(bytes[size / 2]);
        const auto last = static_cast<unsigned char>(bytes[size - 1]);
        if ((first | middle | last) & 0x80)
            return false;
        out[0] = static_cast<char16_t>(first);
        out[size / 2] = static_cast<char16_t>(middle);
        out[size - 1] = static_cast<char16_t>(last);
        return true;
    }
    if (size < kHalf)
        return WidenEndsIfAscii<ByteQuarter, UnitQuarter>(bytes, size, out);
    if (size < kUnits)
        return WidenEndsIfAscii<ByteHalf, UnitHalf>(bytes, size, out);
    const auto widenHalf = [](ByteHalf half, char16_t* to) {
        const UnitHalf units = __builtin_convertvector(half, UnitHalf);
        std::memcpy(to, &units, sizeof units);
    };
    for (std::size_t from = 0; from < size;) {
        const std::size_t at = std::min(from, size - kUnits);
        ByteBlock block;
        std::memcpy(&block, bytes + at, sizeof block);
        uint64_t top[2];
        std::memcpy(top, &block, sizeof top);
        if ((top[0] | top[1]) & 0x8080808080808080u)
            return false;
        ByteHalf low, high;
        std::memcpy(&low, &block, sizeof low);
        std::memcpy(&high, reinterpret_cast<const char*>(&block) + kHalf, sizeof high);
        widenHalf(low, out + at);
        widenHalf(high, out + at + kHalf);
        from = at + kUnits;
    }
    return true;
}

} // namespace unitblocks
