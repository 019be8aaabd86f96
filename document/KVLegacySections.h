// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <cstdint>
#include <iosfwd>
#include <map>

class KVDaten;
class PictureObj;
struct EquationsObj;

/// LegacyKeyLine: one key line of the older text format, split without
/// regard to any key table: the key text (up to the first blank, digit or
/// ":"), the number (at the first digit or ":"; ":" itself counts as 255;
/// 0 when there is neither) and the value (after the first ":", else the
/// whole line).
struct LegacyKeyLine {
    /// Splits line (which holds no zero unit: a line converted from the
    /// file never does) into this object; its texts keep their room from
    /// one line to the next.
    void Split(const RVPStr& line);

    /// The value as a decimal, clamped to 32 bits.
    int IntValue() const;
    /// As the C library's unsigned conversion: negative values wrap.
    uint32_t UnsignedValue() const;
    /// The index of the bracketed keys: the integer after the first ":".
    int IndexAfterColon() const { return IntValue(); }

    RVPStr m_Key;
    long m_Number = 0; // saturates at one billion
    RVPStr m_Value;
};

/// KVLegacySections: the readers of the older format's section keys, which
/// act on the current picture, equations window or diagram record.
class KVLegacySections {
public:
    KVLegacySections(KVDaten& data, std::istream& in)
        : m_Data(data)
        , m_In(in)
    {
    }

    /// The picture keys; true when the key was one of them. "Picture_Data"
    /// reads the picture's bytes from the stream, at most as many as remain.
    bool ReadPictureKey(PictureObj& picture, const LegacyKeyLine& line);
    /// The equations-window keys; "Equations_Lines" reads its block.
    bool ReadEquationsKey(EquationsObj& equations, const LegacyKeyLine& line);

    /// Makes diagram record index current, adding records up to it.
    void SelectDiagram(int index);
    /// The diagram keys, on the current diagram record; others are ignored.
    void ReadDiagramKey(const LegacyKeyLine& line, bool suffixBlank, int version);
    /// Gives term to every diagram record without a term of its own.
    void ApplyPendingPostProcTerm(const RVPStr& term);

private:
    KVDaten& m_Data;
    std::istream& m_In;
    // "Picture_Size" of each picture by its list index: 0 until set.
    std::map<int, int32_t> m_PictureSizes;
};
