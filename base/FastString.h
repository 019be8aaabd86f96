// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UnitCopy.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>

namespace faststringdetail {
/// Versions of string contents, never handed out twice in the life of the
/// process: each thread takes blocks of 2^32 from the shared count and
/// numbers within its block without synchronising.
inline std::atomic<uint64_t> g_versionBlocks{0};
inline thread_local uint64_t t_nextVersion = 0;
/// The version handed out last, by any thread.
inline std::atomic<uint64_t> g_lastVersion{0};
/// The text of every empty string that has no buffer of its own: one
/// terminator, never written (it lies in read-only memory).
template <typename T>
inline constexpr T kEmptyText[1] = {};
/// A version of its own, not published as the last one.
inline uint64_t TakeVersion()
{
    if ((t_nextVersion & 0xFFFFFFFFull) == 0)
        t_nextVersion = (g_versionBlocks.fetch_add(1, std::memory_order_relaxed) + 1) << 32 | 1u;
    return t_nextVersion++;
}
inline uint64_t NextVersion()
{
    const uint64_t version = TakeVersion();
    g_lastVersion.store(version, std::memory_order_relaxed);
    return version;
}
/// Set in the versions of an unwatched string (FastString::Unwatch), which
/// no version handed out has: the blocks would have to number 2^31 first.
inline constexpr uint64_t kUnwatched = uint64_t{1} << 63;
} // namespace faststringdetail

/// The version handed out last to any watched string. While it reads the
/// same, no such string anywhere changed, was made or went away since it was
/// read before: a cache checked against string versions since then still
/// holds, without a look at the strings. (A change made by another thread
/// shows once that thread's change is ordered before the read, as any change
/// of data shared between threads has to be.) Changes of unwatched strings
/// (FastString::Unwatch) do not move it.
inline uint64_t LastStringVersion()
{
    return faststringdetail::g_lastVersion.load(std::memory_order_relaxed);
}

/// FastString: growable NUL-terminated buffer of characters with a cached
/// length and a capacity. The buffer always holds capacity + 1 characters
/// (room for the terminator). A freshly built or copied empty string, and
/// one emptied by Init(), holds no buffer of its own: it points at one shared
/// terminator (capacity 0), so records full of empty texts cost no heap. The
/// first change that writes takes a buffer of its own. The buffer is null
/// only after Free().
///
/// Every change of the text gives the string a new version (Version()), one
/// no other string ever had: a string at the same address with the same
/// version holds the same text, so a cache built from a text can tell that
/// it still fits without comparing it.
///
/// Growth rule: an append reallocates when the new length exceeds the
/// capacity or leaves more than 200 characters spare, and then always leaves
/// 100 characters of slack. So appending in loops rarely reallocates, and a
/// short text appended to a string with a large buffer shrinks it again.
///
/// No virtual members: strings sit in records by the hundred thousand, and
/// a table pointer each would cost more than many of their texts. The
/// destructor is protected, so no string is deleted through this base.
template <typename T>
class FastString {
public:
    FastString() { Init(); }
    /// Copies go by length: every unit up to the source's length is kept, a
    /// zero unit inside (the size unit of a style code) included.
    FastString(const FastString& other)
    {
        Init();
        AppendUnits(other.m_buffer, other.Length());
    }
    FastString& operator=(const FastString& other)
    {
        if (this != &other) {
            Clear();
            AppendUnits(other.m_buffer, other.Length());
        }
        return *this;
    }
    /// Takes over other's buffer; other is left as a new empty string.
    FastString(FastString&& other) noexcept
        : m_length(other.m_length)
        , m_capacity(other.m_capacity)
        , m_buffer(other.m_buffer)
        , m_version(faststringdetail::NextVersion())
    {
        other.m_buffer = nullptr;
        other.Init();
    }
    FastString& operator=(FastString&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_length = other.m_length;
            m_capacity = other.m_capacity;
            m_buffer = other.m_buffer;
            MarkChanged(); // an unwatched string stays so
            other.m_buffer = nullptr;
            other.Init();
        }
        return *this;
    }
    /// Replaces the text by the shared terminator (no buffer of its own);
    /// length and capacity 0.
    void Init()
    {
        MarkChanged();
        Release();
        m_length = 0;
        m_capacity = 0;
        m_buffer = SharedEmpty();
    }

    /// Frees the buffer; false when there was none.
    bool Free()
    {
        MarkChanged();
        const bool had = m_buffer != nullptr;
        Release();
        m_buffer = nullptr;
        m_length = 0;
        m_capacity = 0;
        return had;
    }

    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return Length() == 0; }

    /// The characters, NUL-terminated (never null unless Free() was called).
    const T* Buffer() const { return m_buffer; }
    /// Writable characters (capacity + 1 of them). A caller that writes a new
    /// text directly and leaves the length at 0 gets it recounted by the next
    /// Append. Asking for them counts as a change: write through the pointer
    /// of the latest call only.
    T* Data()
    {
        MarkChanged();
        if (HasSharedEmpty()) {
            // Written through: the string takes a terminator of its own.
            T* own = static_cast<T*>(std::malloc(sizeof(T)));
            if (!own)
                return nullptr;
            own[0] = 0;
            m_buffer = own;
        }
        return m_buffer;
    }

    /// The version of the text: new after every change.
    uint64_t Version() const { return m_version; }

    /// From now on the string's changes give it new versions as before, but
    /// leave LastStringVersion as it was: for a string that no cache checked
    /// against LastStringVersion reads (the evaluator reads the texts of its
    /// function list and of its number format only), changed again and again
    /// while such caches run, as a value table's caption between its passes.
    /// It stays unwatched through every change, a move into it included; a
    /// copy of it, or a string moved from it, is watched as any.
    void Unwatch() { m_version |= faststringdetail::kUnwatched; }
    bool IsWatched() const { return (m_version & faststringdetail::kUnwatched) == 0; }

    /// Character at index; an index at or beyond the length reads 0.
    T At(uint32_t index) const { return (m_buffer && index < m_length) ? m_buffer[index] : T(0); }

    /// Empties the text: terminator at 0, length 0; buffer and capacity stay.
    void Clear()
    {
        MarkChanged();
        if (m_buffer && !HasSharedEmpty())
            m_buffer[0] = 0;
        m_length = 0;
    }

    /// Number of characters before the terminator; 0 for a null text.
    static uint32_t StrLen(const T* text)
    {
        if (!text)
            return 0;
        uint32_t n = 0;
        while (text[n])
            ++n;
        return n;
    }

    /// Appends at most count characters of text, stopping early at its
    /// terminator. The capacity is computed from count, not from the
    /// characters actually present. False for a null text and when the
    /// buffer cannot be (re)allocated; then the string is unchanged.
    bool Append(const T* text, uint32_t count) { return AppendChecked(text, count, true); }
    bool Append(const T* text) { return Append(text, StrLen(text)); }
    /// Appends exactly count units of text, zero units included (text must
    /// hold that many). Same growth rule and failure result as Append.
    bool AppendUnits(const T* text, uint32_t count) { return AppendChecked(text, count, false); }
    /// Append for a text that only grows, piece by piece, to any length (a
    /// log): a room too small for the units at least doubles, and spare room
    /// is kept, so n units appended in pieces are copied a few times in all
    /// instead of once every hundred. The text is the same as Append gives;
    /// a later Append or Assign goes by the usual rule.
    bool AppendGrowing(const T* text, uint32_t count)
    {
        const std::less_equal<const T*> le;
        const bool own = m_buffer && !HasSharedEmpty() && m_length != 0;
        // A text of its own, or a length left to recount: the usual way.
        if (!text || !own || (le(m_buffer, text) && le(text, m_buffer + m_capacity)))
            return Append(text, count);
        count = static_cast<uint32_t>(std::find(text, text + count, T(0)) - text);
        const uint64_t wanted = static_cast<uint64_t>(m_length) + count;
        if (wanted > m_capacity) {
            const uint64_t doubled = std::max(wanted + kSlack, static_cast<uint64_t>(m_capacity) * 2);
            const uint64_t room = doubled < UINT32_MAX ? doubled : wanted + kSlack;
            if (room >= UINT32_MAX || room + 1 > SIZE_MAX / sizeof(T))
                return false;
            T* grown = static_cast<T*>(std::realloc(m_buffer, (static_cast<size_t>(room) + 1) * sizeof(T)));
            if (!grown)
                return false;
            m_buffer = grown;
            m_capacity = static_cast<uint32_t>(room);
        }
        MarkChanged();
        std::memcpy(m_buffer + m_length, text, static_cast<size_t>(count) * sizeof(T));
        m_length = static_cast<uint32_t>(wanted);
        m_buffer[m_length] = 0;
        return true;
    }
    /// Clear and AppendUnits in one (a caption made again and again): the
    /// same text and room (a text of its own stays in the room). With a larger maxSpare the room is kept however
    /// much of it is left over (a reader's line, a tree node used again).
    bool AssignUnits(const T* text, uint32_t count, uint64_t maxSpare = kMaxSpare)
    {
        const std::less_equal<const T*> le;
        if (text && m_buffer && !HasSharedEmpty() && count <= m_capacity &&
            (m_capacity - count <= maxSpare || (le(m_buffer, text) && le(text, m_buffer + m_capacity)))) {
            // One copy in the room, the text possibly this string's own: a
            // short one (a caption made again and again) in two moves.
            MarkChanged();
            if constexpr (std::is_same_v<T, char16_t>)
                CopyUnits(m_buffer, text, count);
            else
                std::memmove(m_buffer, text, static_cast<size_t>(count) * sizeof(T));
            m_buffer[count] = 0;
            m_length = count;
            return true;
        }
        return AssignUnitsApart(text, count);
    }

protected:
    ~FastString() { Free(); }

    /// Called by every member that changes the text (or may: cheaper than
    /// finding out).
    void MarkChanged()
    {
        if (m_version & faststringdetail::kUnwatched) [[unlikely]]
            m_version = faststringdetail::TakeVersion() | faststringdetail::kUnwatched;
        else
            m_version = faststringdetail::NextVersion();
    }

    /// The terminator shared by the empty strings without a buffer of their
    /// own. Never written: every member that writes checks HasSharedEmpty.
    static T* SharedEmpty() { return const_cast<T*>(faststringdetail::kEmptyText<T>); }
    bool HasSharedEmpty() const { return m_buffer == SharedEmpty(); }
    /// Frees the buffer when it is the string's own (m_buffer is left as it
    /// was: the caller sets it).
    void Release()
    {
        if (!HasSharedEmpty())
            std::free(m_buffer);
    }

    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
    T* m_buffer = nullptr;
    uint64_t m_version = 0;

private:
    static constexpr uint64_t kSlack = 100;
    static constexpr uint64_t kMaxSpare = 200;

    /// AssignUnits where the text does not go into the room as it is.
    [[gnu::noinline]] bool AssignUnitsApart(const T* text, uint32_t count)
    {
        // Units beyond the room cannot lie in this string's own buffer.
        Clear();
        return AppendUnits(text, count);
    }

    bool AppendChecked(const T* text, uint32_t count, bool stopAtNul)
    {
        if (!text)
            return false;
        // The text may lie inside our own buffer, which a reallocation would
        // move: append from a private copy then.
        const std::less_equal<const T*> le;
        if (m_buffer && !HasSharedEmpty() && le(m_buffer, text) && le(text, m_buffer + m_capacity)) {
            const uint32_t avail = static_cast<uint32_t>(m_buffer + m_capacity - text);
            uint32_t n = 0;
            while (n < count && n < avail && (!stopAtNul || text[n]))
                ++n;
            T* copy = static_cast<T*>(std::malloc((static_cast<size_t>(n) + 1) * sizeof(T)));
            if (!copy)
                return false;
            std::memcpy(copy, text, n * sizeof(T));
            copy[n] = 0;
            // Units beyond our own buffer cannot be part of the text.
            const bool ok = AppendUnaliased(copy, stopAtNul ? count : n, stopAtNul);
            std::free(copy);
            return ok;
        }
        return AppendUnaliased(text, count, stopAtNul);
    }

    bool AppendUnaliased(const T* text, uint32_t count, bool stopAtNul)
    {
        MarkChanged();
        // A buffer written directly whose length was left at 0 becomes
        // consistent again. The recount never runs past the buffer.
        if (m_length == 0 && m_buffer && m_buffer[0] != 0) {
            uint32_t n = 0;
            while (n < m_capacity && m_buffer[n])
                ++n;
            m_buffer[n] = 0;
            m_length = n;
        }
        const uint64_t wanted = static_cast<uint64_t>(m_length) + count;
        if (HasSharedEmpty() && (count == 0 || (stopAtNul && text[0] == 0)))
            return true; // nothing to append: the shared terminator stays
        if (!m_buffer || HasSharedEmpty() || wanted > m_capacity || wanted + kMaxSpare < m_capacity) {
            const uint64_t newCapacity = wanted + kSlack;
            if (newCapacity >= UINT32_MAX || newCapacity + 1 > SIZE_MAX / sizeof(T))
                return false;
            const bool fresh = m_buffer == nullptr || HasSharedEmpty();
            T* grown = static_cast<T*>(std::realloc(HasSharedEmpty() ? nullptr : m_buffer,
                                                    (static_cast<size_t>(newCapacity) + 1) * sizeof(T)));
            if (!grown)
                return false;
            m_buffer = grown;
            m_capacity = static_cast<uint32_t>(newCapacity);
            if (fresh) {
                m_buffer[0] = 0;
                m_length = 0;
            }
        }
        // The units are measured first and then copied as one block.
        uint32_t copied = count;
        if (stopAtNul)
            for (copied = 0; copied < count && text[copied];)
                ++copied;
        T* dest = m_buffer + m_length;
        std::memcpy(dest, text, static_cast<size_t>(copied) * sizeof(T));
        dest[copied] = 0;
        m_length += copied;
        return true;
    }
};
