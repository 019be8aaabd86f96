// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ZahlFormatObj.h"
#include "diagram/HiRec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

HiRec Counter(int mode, double start, double end, double step)
{
    HiRec hi;
    hi.m_Mode = mode;
    hi.m_Start = start;
    hi.m_End = end;
    hi.m_Step = step;
    return hi;
}

HiRec List(const char16_t* text)
{
    HiRec hi;
    hi.m_Mode = HiRec::kParameterList;
    hi.m_ParList = text;
    return hi;
}

std::vector<double> Sequence(HiRec hi, int limit = 50)
{
    // HasNextHiValue tells beforehand what every NextHiValue gives.
    std::vector<double> values{GetFirstHiValue(hi)};
    double v = values.front();
    while (static_cast<int>(values.size()) < limit) {
        const bool announced = HasNextHiValue(hi, v);
        const bool next = NextHiValue(hi, v);
        EXPECT_EQ(announced, next) << "after " << values.size() << " values";
        if (!next)
            break;
        values.push_back(v);
    }
    EXPECT_FALSE(HasNextHiValue(hi, v));
    return values;
}

} // namespace

TEST(HelperVariable, ValueSequencesByMode)
{
    const struct {
        const char* what;
        HiRec hi;
        std::vector<double> values;
    } cases[] = {
        {"sum counter", Counter(HiRec::kSumCounter, 0, 1, 0.25), {0, 0.25, 0.5, 0.75, 1}},
        {"parameter", Counter(HiRec::kParameter, 1, 3, 1), {1, 2, 3}},
        {"Fourier counter", Counter(HiRec::kFourierCounter, 1, 5, 2), {1, 3, 5}},
        {"variable", Counter(HiRec::kVariable, 7, 9, 1), {7}},
        {"off", Counter(HiRec::kOff, 7, 9, 1), {7}},
        {"negative step", Counter(HiRec::kParameter, 3, 1, -1), {3}},
        {"list", List(u"1, 2.5 ,3"), {1, 2.5, 3}},
        {"list with runs of separators", List(u"4,,  5"), {4, 5}},
        {"empty list", List(u""), {0}},
        // A letter cannot be read: the rest of the list is used up.
        {"unreadable rest", List(u"1 ;2"), {1}},
        {"unreadable value inside", List(u"1, x, 3"), {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sequence(c.hi), c.values) << c.what;
}

TEST(HelperVariable, Captions)
{
    const ZahlFormatObj format(NumListFormat(u";", u",", 2));
    const struct {
        int mode;
        const char16_t* label;
        const char16_t* unit;
        const char16_t* hiCaption;
        const char16_t* sumCaption;
    } cases[] = {
        // The three-digit numbers carry their sign column and prefix letter
        // (a blank for none), so the unit follows the letter directly.
        {HiRec::kParameter, u"", u"V", u"f Hi= 2,50 V", u"f"},
        {HiRec::kParameterList, u"R", u"", u"f R= 2,50 ", u"f"},
        {HiRec::kVariable, u"", u"", u"f Hi= 2,50 ", u"f"},
        {HiRec::kOff, u"", u"", u"f", u"f"},
        {HiRec::kSumCounter, u"", u"s", u"f", u"f S  1,00 - 3,00  d 500m s"},
        {HiRec::kSumCounter, u"n", u"s", u"f", u"f n"},
        {HiRec::kFourierCounter, u"", u"", u"f", u"f F Hi= 1,00 - 3,00  d 500m"},
    };
    for (const auto& c : cases) {
        HiRec hi = Counter(c.mode, 1, 3, 0.5);
        hi.m_Label = c.label;
        hi.m_Unit = c.unit;
        RVPStr text(u"f");
        AppendHiCaption(hi, text, 2.5, format);
        EXPECT_EQ(std::u16string(text.View()), c.hiCaption) << c.mode;
        // The same from a head made apart (as a value table makes it once).
        std::u16string head = u"f";
        AppendHiCaptionHead(hi, head);
        RVPStr made(u"left over");
        AssignHiCaption(hi, head, 2.5, format, made);
        EXPECT_EQ(std::u16string(made.View()), c.hiCaption) << c.mode;
        HiCaptionWriter writer;
        writer.Head() = head;
        writer.KeepHead(hi);
        made = u"left over";
        writer.Assign(hi, 2.5, format, made);
        EXPECT_EQ(std::u16string(made.View()), c.hiCaption) << c.mode;
        text = u"f";
        AppendSumCaption(hi, text, format);
        EXPECT_EQ(std::u16string(text.View()), c.sumCaption) << c.mode;
    }
    // A name of any length keeps its caption whole, and a caption made
    // from a head is that head followed by the same value part.
    // So does a writer's, whose head is put together with the number where
    // both are short (head and unit up to 208 units).
    const ZahlFormatObj dot(NumListFormat(u";", u".", 2));
    HiRec hi = Counter(HiRec::kParameter, 1, 3, 0.5);
    hi.m_Unit = u"mV";
    for (const size_t length : {1u, 202u, 203u, 204u, 205u, 250u, 300u}) {
        const std::u16string name(length, u'g');
        RVPStr text(name.c_str());
        AppendHiCaption(hi, text, 2.5, format);
        EXPECT_EQ(std::u16string(text.View()), name + u" Hi= 2,50 mV") << length;
        RVPStr head(name.c_str());
        AppendHiCaptionHead(hi, head);
        RVPStr made(u"left over");
        AssignHiCaption(hi, head.View(), 2.5, format, made);
        EXPECT_EQ(std::u16string(made.View()), name + u" Hi= 2,50 mV") << length;
        // Whole values (put together apart from the text) and others alike:
        // the head, the number as FormatNumber writes it, the unit.
        HiCaptionWriter writer;
        writer.Head() = head.View();
        writer.KeepHead(hi);
        for (const double value : {2.0, -7.0, 999.0, 10.0, 1500.0, 0.0, 2.5}) {
            for (const char16_t* unit : {u"mV", u""}) {
                for (const ZahlFormatObj* f : {&format, &dot}) {
                    hi.m_Unit = unit;
                    RVPStr number;
                    f->FormatNumber(number, value, kNumThree, 0);
                    const std::u16string expected = std::u16string(head.View()) + std::u16string(number.View()) + unit;
                    AssignHiCaption(hi, head.View(), value, *f, made);
                    EXPECT_EQ(std::u16string(made.View()), expected) << length << " " << value;
                    // Known to hold no zero unit where the writer put it
                    // together itself (a whole value below 1000).
                    const bool withoutZero = writer.Assign(hi, value, *f, made);
                    EXPECT_EQ(std::u16string(made.View()), expected) << length << " " << value;
                    const bool whole = value == std::floor(value) && std::fabs(value) >= 1 && std::fabs(value) < 1000;
                    EXPECT_EQ(withoutZero, whole && head.Length() + hi.m_Unit.Length() <= 208)
                        << length << " " << value;
                }
            }
        }
        hi.m_Unit = u"mV";
    }
    // A head with a zero unit: the caption may hold one.
    HiCaptionWriter writer;
    writer.Head() = std::u16string(u"a\0b Hi=", 8);
    writer.KeepHead(hi);
    RVPStr made;
    EXPECT_FALSE(writer.Assign(hi, 2.0, format, made));
    RVPStr number;
    format.FormatNumber(number, 2.0, kNumThree, 0);
    EXPECT_EQ(std::u16string(made.View()), std::u16string(u"a\0b Hi=", 8) + std::u16string(number.View()) + u"mV");
}
