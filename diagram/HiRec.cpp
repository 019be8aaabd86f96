// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/HiRec.h"

#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"

#include <algorithm>
#include <string_view>

void InitHiRec(HiRec& hi)
{
    hi.m_ParList = u"";
    hi.m_Label = u"";
    hi.m_Unit = u"";
    hi.m_Start = 0.0;
    hi.m_End = 0.0;
    hi.m_Step = 0.0;
    hi.m_ListPos = 0;
    hi.m_Mode = HiRec::kOff;
}

namespace {

uint32_t ListLength(const HiRec& hi)
{
    return static_cast<uint32_t>(std::u16string_view(hi.m_ParList.Text()).size());
}

bool IsCounting(const HiRec& hi)
{
    return hi.m_Mode == HiRec::kSumCounter || hi.m_Mode == HiRec::kParameter || hi.m_Mode == HiRec::kFourierCounter;
}

// The number of a caption in three digits, written straight behind the
// caption's text (every pass of a value table is named with its number).
void AppendNumber(RVPStr& text, double value, const ZahlFormatObj& format)
{
    format.AppendFormattedNumber(text, value, kNumThree, 0);
}

// The most units of a caption put together before it goes into its text.
constexpr uint32_t kShortCaption = 256;

} // namespace

double GetFirstHiValue(HiRec& hi)
{
    if (hi.m_Mode != HiRec::kParameterList)
        return hi.m_Start;
    hi.m_ListPos = 0;
    double value = 0.0;
    NextHiValue(hi, value);
    return value;
}

namespace {

// Mode 5: the number at ListPos and the position after it and the blanks
// and commas that follow; false when no number can be read there.
bool ScanListValue(const HiRec& hi, uint32_t& position, double& value)
{
    const uint32_t length = ListLength(hi);
    if (hi.m_ListPos >= length)
        return false;
    static const ZahlFormatObj stored(DefaultNumListFormat);
    const char16_t* list = hi.m_ParList.Text();
    unsigned pos = hi.m_ListPos;
    // Leading separators (a list that starts with a comma) are skipped.
    while (list[pos] == u' ' || list[pos] == u',')
        ++pos;
    int error = 0;
    const double read = stored.ScanNumber(list, pos, error);
    if (error != 0 || pos > length)
        return false;
    while (list[pos] == u' ' || list[pos] == u',')
        ++pos;
    position = pos;
    value = read;
    return true;
}

} // namespace

bool HasNextHiValue(const HiRec& hi, double value)
{
    if (hi.m_Mode == HiRec::kParameterList) {
        // A list that cannot be read further is used up.
        uint32_t position = 0;
        double next = 0.0;
        return ScanListValue(hi, position, next);
    }
    if (IsCounting(hi))
        return !(value + hi.m_Step > hi.m_End);
    return false;
}

bool NextHiValue(HiRec& hi, double& value)
{
    if (hi.m_Mode == HiRec::kParameterList) {
        uint32_t position = 0;
        if (!ScanListValue(hi, position, value)) {
            hi.m_ListPos = ListLength(hi); // nothing more can be read
            return false;
        }
        hi.m_ListPos = position;
        return true;
    }
    if (!IsCounting(hi) || value + hi.m_Step > hi.m_End)
        return false;
    value = hi.m_Step + value;
    return true;
}

namespace {

bool HasValueCaption(const HiRec& hi)
{
    return hi.m_Mode == HiRec::kParameter || hi.m_Mode == HiRec::kVariable || hi.m_Mode == HiRec::kParameterList;
}

} // namespace

void AppendHiCaption(const HiRec& hi, RVPStr& text, double value, const ZahlFormatObj& format)
{
    AppendHiCaptionHead(hi, text);
    AssignHiCaption(hi, text.View(), value, format, text);
}

namespace {

// The fixed part of a value caption (" ", the label or "Hi", "=") into
// units (room for FixedText100::kSize + 2); its length.
uint32_t HiCaptionHeadUnits(const HiRec& hi, char16_t* units)
{
    uint32_t n = 0;
    units[n++] = u' ';
    if (hi.m_Label.Text()[0]) {
        const uint32_t label = hi.m_Label.Length();
        std::copy_n(hi.m_Label.Text(), label, units + n);
        n += label;
    } else {
        units[n++] = u'H';
        units[n++] = u'i';
    }
    units[n++] = u'=';
    units[n] = 0;
    return n;
}

} // namespace

void AppendHiCaptionHead(const HiRec& hi, RVPStr& text)
{
    if (!HasValueCaption(hi))
        return;
    // Appended as one text.
    char16_t units[FixedText100::kSize + 2];
    const uint32_t n = HiCaptionHeadUnits(hi, units);
    text.Append(units, n);
}

void AppendHiCaptionHead(const HiRec& hi, std::u16string& text)
{
    if (!HasValueCaption(hi))
        return;
    char16_t units[FixedText100::kSize + 2];
    const uint32_t n = HiCaptionHeadUnits(hi, units);
    text.append(units, n);
}

void AssignHiCaption(const HiRec& hi, std::u16string_view head, double value, const ZahlFormatObj& format, RVPStr& text)
{
    // head is text's own where it begins at text's buffer.
    const bool own = head.data() == text.Buffer();
    if (!HasValueCaption(hi)) {
        // In one copy (the caption of every table without helper values).
        if (!own)
            text.AssignUnits(head.data(), static_cast<uint32_t>(head.size()));
        return;
    }
    // Head, number and unit go in as blocks of their lengths: a value table
    // names every pass so. (The unit has no zero unit.)
    const uint32_t unit = hi.m_Unit.Length();
    const uint32_t length = static_cast<uint32_t>(head.size());
    if (!own && head.size() <= kShortCaption - ZahlFormatObj::kSmallWholeUnits - unit) {
        // A whole helper value (the common one) in a short caption: all of it
        // put together here and into the text at once.
        char16_t units[kShortCaption];
        const uint32_t number = format.SmallWholeUnits(value, kNumThree, 0, units + length);
        if (number != 0) {
            std::copy_n(head.data(), length, units);
            if (unit != 0)
                std::copy_n(hi.m_Unit.Text(), unit, units + length + number);
            text.AssignUnits(units, length + number + unit);
            return;
        }
    }
    if (!own) {
        text.Clear();
        text.AppendUnits(head.data(), length);
    }
    AppendNumber(text, value, format);
    if (unit != 0)
        text.AppendUnits(hi.m_Unit.Text(), unit);
}

namespace {

// What a caption's small whole number ends with, for the separators as they
// stand: kept from caption to caption, calculation to calculation.
thread_local ZahlFormatObj::SmallWholeEnds t_captionEnds;

} // namespace

void HiCaptionWriter::KeepHead(const HiRec& hi)
{
    m_Kept = HasValueCaption(hi) && m_Head.size() <= kUnits - ZahlFormatObj::kSmallWholeUnits;
    if (m_Kept)
        std::copy_n(m_Head.data(), m_Head.size(), m_Units);
    m_HeadWithoutZero = std::find(m_Head.begin(), m_Head.end(), u'\0') == m_Head.end();
}

bool HiCaptionWriter::AssignKept(const HiRec& hi, double value, const ZahlFormatObj& format, RVPStr& text)
{
    const uint32_t unit = hi.m_Unit.Length();
    const uint32_t length = static_cast<uint32_t>(m_Head.size());
    if (HasValueCaption(hi) && length <= kUnits - ZahlFormatObj::kSmallWholeUnits - unit) {
        // AssignHiCaption's way for a whole helper value in a short caption,
        // the head in place already.
        const uint32_t number = format.KeptSmallWholeUnits(value, kNumThree, 0, m_Units + length, t_captionEnds);
        if (number != 0) {
            if (unit != 0)
                std::copy_n(hi.m_Unit.Text(), unit, m_Units + length + number);
            text.AssignUnits(m_Units, length + number + unit);
            // The number's units are the sign, digits and what a separator
            // without a zero unit gives (SmallWholeUnits writes no other).
            return m_HeadWithoutZero;
        }
    }
    AssignHiCaption(hi, m_Head, value, format, text);
    return false;
}

void AppendSumCaption(const HiRec& hi, RVPStr& text, const ZahlFormatObj& format)
{
    if (hi.m_Mode != HiRec::kSumCounter && hi.m_Mode != HiRec::kFourierCounter)
        return;
    if (hi.m_Label.Text()[0]) {
        text.Append(u" ");
        text.Append(hi.m_Label.Text());
        return;
    }
    text.Append(hi.m_Mode == HiRec::kSumCounter ? u" S " : u" F Hi=");
    AppendNumber(text, hi.m_Start, format);
    text.Append(u"-");
    AppendNumber(text, hi.m_End, format);
    text.Append(u" d");
    AppendNumber(text, hi.m_Step, format);
    if (hi.m_Unit.Text()[0]) {
        text.Append(u" ");
        text.Append(hi.m_Unit.Text());
    }
}
