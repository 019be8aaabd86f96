// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FixedText100.h"
#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"

#include <cstdint>
#include <string>
#include <string_view>

/// HiRec: the helper variable "Hi" of a diagram. Its current value is handed
/// to every evaluation of a calculation; by its mode it stays constant, runs
/// through a range or a value list (one graph per value), is summed over, or
/// supplies the arguments of Fourier coefficients.
struct HiRec {
    /// Values of m_Mode.
    enum Mode : int32_t {
        kSumCounter = 0,
        kParameter = 1,
        kVariable = 2,
        kFourierCounter = 3,
        kOff = 4,
        kParameterList = 5,
    };

    uint32_t m_ListPos = 0; ///< read position in m_ParList (mode 5)
    /// Mode 5: numbers in the stored form ("." decimal point), separated by
    /// runs of blanks and commas.
    FixedText100 m_ParList;
    double m_Start = 0.0;
    double m_End = 0.0;
    double m_Step = 0.0;
    int32_t m_Mode = kOff;
    FixedText100 m_Label; ///< the name in captions ("Hi" when empty)
    FixedText100 m_Unit;
};

/// Empty texts, Start, End and Step 0, ListPos 0, mode off.
void InitHiRec(HiRec& hi);

/// The first helper value: mode 5 rewinds the list and reads its first
/// number (0 for an empty or unreadable list); every other mode gives Start.
double GetFirstHiValue(HiRec& hi);
/// Whether a further value follows value: never in modes 2 and 4; mode 5
/// while a further number can be read from the list (a list that cannot be
/// read further is used up); modes 0, 1, 3 while value + Step is not
/// above End.
bool HasNextHiValue(const HiRec& hi, double value);
/// Steps value to the next helper value; false (value unchanged) when there
/// is none. Mode 5 reads the number at ListPos under the stored number
/// format and skips the blanks and commas after it; a list that cannot be
/// read further counts as used up from there on.
bool NextHiValue(HiRec& hi, double& value);
/// Modes 1, 2, 5: appends " ", the label (or "Hi"), "=", value in three
/// digits and the unit; other modes leave text alone.
void AppendHiCaption(const HiRec& hi, RVPStr& text, double value, const ZahlFormatObj& format);
/// The two parts of AppendHiCaption: the fixed part (" ", the label or "Hi",
/// "=") appended to text, and text := head (by its length) followed by the
/// part of the value (the number and the unit); head may be text's own
/// (text.View()). A value table makes the fixed part once for all its passes.
void AppendHiCaptionHead(const HiRec& hi, RVPStr& text);
void AppendHiCaptionHead(const HiRec& hi, std::u16string& text);
void AssignHiCaption(const HiRec& hi, std::u16string_view head, double value, const ZahlFormatObj& format,
                     RVPStr& text);
/// AssignHiCaption with one head again and again (a value table names every
/// pass so): the head is put into the caption's units once, and the units
/// behind a small whole number's digits are kept, one set a thread
/// (ZahlFormatObj::KeptSmallWholeUnits).
class HiCaptionWriter {
public:
    /// What every caption begins with: KeepHead after it changed.
    std::u16string& Head() { return m_Head; }
    /// The head of captions mostly of hi.
    void KeepHead(const HiRec& hi);
    /// AssignHiCaption(hi, Head(), value, format, text); true where the
    /// caption is known to hold no zero unit (its units up to text's length
    /// are then the name a graph takes of it), false where it may.
    bool Assign(const HiRec& hi, double value, const ZahlFormatObj& format, RVPStr& text)
    {
        if (m_Kept)
            return AssignKept(hi, value, format, text);
        AssignHiCaption(hi, m_Head, value, format, text);
        return false;
    }

private:
    bool AssignKept(const HiRec& hi, double value, const ZahlFormatObj& format, RVPStr& text);

    static constexpr uint32_t kUnits = 256;
    /// Mostly a few units, held within the string.
    std::u16string m_Head;
    /// Whether m_Units begin with the head (KeepHead's hi had a value caption).
    bool m_Kept = false;
    /// Whether the kept head holds no zero unit (a small whole number and
    /// the unit never do).
    bool m_HeadWithoutZero = false;
    /// The head where it is kept, then the last caption's number and unit.
    char16_t m_Units[kUnits];
};
/// Modes 0 and 3: appends " " and the label, or without a label " S "
/// (mode 0) or " F Hi=" (mode 3), Start "-" End " d" Step and " " unit.
void AppendSumCaption(const HiRec& hi, RVPStr& text, const ZahlFormatObj& format);
