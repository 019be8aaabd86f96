// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/UnitCopy.h"
#include "diagram/GraphColour.h"
#include "diagram/GraphValues.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/// GraphDataObj: one graph, a series of points (real X, complex Y) with its
/// name, the text file it may be linked to and its drawing settings. Held by
/// value in a diagram's graph list and copied deeply.
///
/// The two value arrays always have the same length, never below the count
/// and never below 2; values beyond the count are not part of the graph.
/// Copies share the arrays until one side changes them (the non-const
/// XData, YData and SetCount give it arrays of its own), so selecting a
/// graph into the current graph, undo snapshots and the like copy no values.
///
/// Its flat block (the clipboard and drag format "Kalvora Graph 1.1") is a
/// 1128-byte record followed by the count X values and the count Y values,
/// little-endian:
///   4 count, 28 X start word S (non-zero), 32 end word S + 8 N,
///   76 format id (12 bytes), 88 Name (256 UTF-16 units), 600 FileName,
///   1112 Symbol, 1114 Options, 1116 Style, 1120 Color, 1124..1127 the axis
///   indices X0 X1 Y0 Y1, 1128 N doubles of X, then count (re, im) pairs.
/// A writer stores N = count; every other byte of the record is zero.
class GraphDataObj {
public:
    /// Bits of m_Options.
    enum Option : uint16_t {
        kOptBold = 0x0001, ///< drawn with the thick pen
        kOptNoPostProc = 0x0002, ///< the diagram's post-processing term is not applied
        kOptDiagram1 = 0x0004, ///< shown in diagram 1
        kOptDiagram2 = 0x0008, ///< shown in diagram 2
        kOptLinked = 0x2000, ///< values live in the text file m_FileName
    };
    static constexpr uint16_t kDefaultOptions = kOptBold | kOptDiagram1 | kOptDiagram2;

    static constexpr int kNameSize = 256; ///< units, terminator included
    static constexpr int kFormatIdSize = 12;
    static constexpr size_t kBlockHeaderSize = 1128;
    /// Blocks claiming more points are refused by the checked reader.
    static constexpr uint32_t kMaxBlockPoints = 2000000;

    /// Count 0, arrays of two zero points, the default settings.
    GraphDataObj();
    GraphDataObj(const GraphDataObj& other);
    GraphDataObj& operator=(const GraphDataObj& other);
    /// Takes texts, settings, count and arrays; other keeps its texts and
    /// settings and is left with count 0 and two zero points.
    GraphDataObj(GraphDataObj&& other);
    GraphDataObj& operator=(GraphDataObj&& other);
    virtual ~GraphDataObj() = default;

    /// Which arrays SetCount leaves for the caller to write: their new
    /// points hold no defined value until written.
    enum Written : unsigned {
        kWriteNone = 0,
        kWriteX = 1,
        kWriteY = 2,
        kWriteBoth = kWriteX | kWriteY,
    };
    /// Resizes both arrays to max(n, 2) points, keeping the leading values and
    /// filling new points with zeros (except in the arrays written names),
    /// and sets the count to n.
    void SetCount(uint32_t n, unsigned written = kWriteNone)
    {
        m_Values.Resize(n < 2 ? 2 : n, !(written & kWriteX), !(written & kWriteY));
        m_Points = n;
    }
    /// The X values from index x on and the Y values from index y on become
    /// zero, up to the arrays' length: what a reader did not write after
    /// SetCount left it to it. Pages of zeros are not written where a large
    /// block would be nearly all zeros.
    void ZeroFrom(size_t x, size_t y) { Own().ZeroFrom(x, y); }
    uint32_t Points() const { return m_Points; }
    /// Length of the arrays (at least max(count, 2)).
    size_t Capacity() const { return m_Values.Length(); }
    /// Points of room in each array (at least the length).
    size_t Room() const { return m_Values.Room(); }
    /// Whether the arrays are this graph's alone (no copy shares them; the
    /// two zero points of a graph without values are always shared).
    bool OwnsValues() const { return !m_Values.IsShared(); }
    /// Exchanges the arrays and counts of the two graphs; texts and settings
    /// stay.
    void SwapValues(GraphDataObj& other) noexcept
    {
        std::swap(m_Points, other.m_Points);
        m_Values.Swap(other.m_Values);
    }
    /// Where the name is empty, it takes the room of room when that is
    /// larger (room is left empty): a name is then written without taking
    /// new room.
    void TakeNameRoom(std::u16string& room) noexcept
    {
        if (m_Name.empty() && room.capacity() > m_Name.capacity()) {
            m_Name.swap(room);
            m_Name.clear();
        }
    }
    /// room keeps the room of the name where that is larger than its own
    /// (for a TakeNameRoom later); room is left empty, the name may be.
    void GiveNameRoom(std::u16string& room) noexcept
    {
        if (m_Name.capacity() > room.capacity())
            m_Name.swap(room);
        room.clear();
    }
    /// Gives back the room the arrays hold beyond their length.
    void Compact();
    /// Count 0 and two zero points; arrays of this graph's own with room
    /// for at most maxRoom points keep that room for the values written next
    /// (then true). Inline: a diagram's kept graphs are cleared so, and a
    /// value table's output graph every pass.
    bool ClearValues(size_t maxRoom)
    {
        m_Points = 0;
        return m_Values.ClearKeepingRoom(maxRoom);
    }
    /// Count 0, the arrays as ClearValues(maxRoom) leaves them but for their
    /// length and values, left as they were (beyond the count, they are no
    /// part of the graph): for a graph whose values are replaced before any
    /// is read (a diagram's kept graphs, see DatFeldObj). Whether the room
    /// stayed.
    bool DropValues(size_t maxRoom)
    {
        m_Points = 0;
        return m_Values.KeepRoom(maxRoom);
    }
    double* XData() { return Own().OwnXData(); }
    const double* XData() const { return m_Values.XData(); }
    Cpx* YData() { return Own().OwnYData(); }
    const Cpx* YData() const { return m_Values.YData(); }

    /// Copies texts and settings into dest and sets its count to this count.
    /// With values (count not 0, dest not this) dest takes the arrays (shared
    /// until either side changes them); without, dest keeps its leading
    /// values, resized as SetCount.
    void CopyTo(GraphDataObj& dest, bool withValues) const;

    const char16_t* Name() const { return m_Name.c_str(); }
    const char16_t* FileName() const { return m_FileName.c_str(); }
    /// Whether text (not null) holds the name's units up to its terminator.
    /// By the name's length: text is read no further than where it first
    /// differs.
    bool HasName(const char16_t* text) const
    {
        const char16_t* own = m_Name.data();
        const size_t size = m_Name.size();
        for (size_t i = 0; i < size; ++i)
            if (text[i] != own[i])
                return false;
        return text[size] == 0;
    }
    /// Whether the values live in a text file (the link bit, or a file name
    /// read from a document) and cannot be edited here.
    bool IsLinked() const { return (m_Options & kOptLinked) || m_FileName[0] != 0; }
    /// Copies at most 255 units of text (null empties); the text may be
    /// this graph's own.
    void SetName(const char16_t* text);
    /// SetName of a text whose first count units hold no zero unit, its
    /// terminator at count or behind (a caption by its length); the text is
    /// not this graph's own.
    void SetNameUnits(const char16_t* text, size_t count);
    void SetFileName(const char16_t* text);
    /// The format id as a NUL-terminated 8-bit text (empty unless the graph
    /// came from an old binary block).
    const char* FormatId() const { return m_FormatId; }
    /// Copies at most 11 bytes (the 12th is always 0).
    void SetFormatId(const char* bytes, size_t count);

    /// Length of this graph's block: 1128 + 24 x count.
    size_t BlockLength() const { return kBlockHeaderSize + 24 * static_cast<size_t>(m_Points); }
    /// Appends this graph's block to buffer (whose size is the running total
    /// before the call); returns the block's length.
    size_t Flatten(std::vector<uint8_t>& buffer) const;
    /// Replaces this graph by the block at data when it fits into available
    /// bytes: the record, the arrays its count and words claim, a count of at
    /// most kMaxBlockPoints, an end word not below the start word, at least
    /// count X values stored (a start word of 0 stores none), and the
    /// Name and FileName terminated inside their fields. Returns the block's
    /// length (1128 + 24 x count), or 0 with this graph unchanged when the
    /// block is refused.
    size_t Unflatten(const uint8_t* data, size_t available);

    int16_t m_Symbol = 0; ///< 1: drawn without its symbol
    uint16_t m_Options = kDefaultOptions; ///< Option bits
    int16_t m_Style = 1; ///< line style code
    GraphColour m_Color; ///< 0x00BBGGRR
    uint8_t m_XAxisIndex0 = 0; ///< X axis (0-4) of diagram 1
    uint8_t m_XAxisIndex1 = 0; ///< X axis (0-4) of diagram 2
    uint8_t m_YAxisIndex0 = 0; ///< Y axis (0-4) of diagram 1
    uint8_t m_YAxisIndex1 = 0; ///< Y axis (0-4) of diagram 2

private:
    friend class DatFeldObj;

    /// The move assignment, but other is left with this graph's arrays
    /// cleared as ClearValues(maxRoom) clears them (two zero points, whose
    /// room the next values of other may take), not with new ones. other
    /// keeps its texts and settings, count 0. This graph takes colour, not
    /// other's, and that write is not counted (see GraphColour): only for a
    /// kept element a list appends (DatFeldObj::AppendReusing).
    void MoveAssignExchanging(GraphDataObj& other, size_t maxRoom, uint32_t colour)
    {
        // Mostly (a value table's pass stored into a kept list element) the
        // name is as long as the one it replaces and no file is named: the
        // texts take no more than their units' copy. (Inline: every pass
        // is stored so.)
        if (&other == this || m_Name.size() != other.m_Name.size() || !m_FileName.empty() || !other.m_FileName.empty())
            [[unlikely]] {
            MoveAssignExchangingTexts(other, maxRoom);
            m_Color.AssignUncounted(colour);
            return;
        }
        CopyUnits(m_Name.data(), other.m_Name.data(), m_Name.size());
        std::memcpy(m_FormatId, other.m_FormatId, sizeof m_FormatId);
        other.CopySettingsButColourTo(*this);
        m_Color.AssignUncounted(colour);
        m_Points = other.m_Points;
        m_Values.Swap(other.m_Values);
        other.ClearValues(maxRoom);
    }
    /// The arrays, made this graph's own first when they are shared.
    GraphValues& Own()
    {
        m_Values.MakeOwn();
        return m_Values;
    }
    void CopyFixedPartTo(GraphDataObj& dest) const;
    /// MoveAssignExchanging where the texts are copied as assignments.
    void MoveAssignExchangingTexts(GraphDataObj& other, size_t maxRoom);
    void CopySettingsTo(GraphDataObj& dest) const
    {
        const uint32_t colour = m_Color;
        CopySettingsButColourTo(dest);
        dest.m_Color = colour;
    }
    void CopySettingsButColourTo(GraphDataObj& dest) const
    {
        // All read before any is written (dest might be this graph, as far
        // as the compiler knows): the compiler then copies the neighbouring
        // fields in a few wide moves, not one by one.
        const int16_t symbol = m_Symbol;
        const uint16_t options = m_Options;
        const int16_t style = m_Style;
        const uint8_t x0 = m_XAxisIndex0;
        const uint8_t x1 = m_XAxisIndex1;
        const uint8_t y0 = m_YAxisIndex0;
        const uint8_t y1 = m_YAxisIndex1;
        dest.m_Symbol = symbol;
        dest.m_Options = options;
        dest.m_Style = style;
        dest.m_XAxisIndex0 = x0;
        dest.m_XAxisIndex1 = x1;
        dest.m_YAxisIndex0 = y0;
        dest.m_YAxisIndex1 = y1;
    }

    uint32_t m_Points = 0;
    GraphValues m_Values;
    char m_FormatId[kFormatIdSize] = {};
    // At most kNameSize - 1 units each, held at their own length (a graph
    // of a few points is not made large by its names).
    std::u16string m_Name;
    std::u16string m_FileName;
};
