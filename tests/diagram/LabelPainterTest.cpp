// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/LabelPainter.h"

#include "RecordingSurface.h"
#include "diagram/SkalObj.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two plot areas 200 x 200 pixels, both axes 0..10.
class LabelFixture : public testing::Test {
protected:
    // Both areas are 200 pixels wide and high over axes of 10, so a unit is about 20 pixels; the
    // second area lies 50 pixels below the first.
    void SetUp() override
    {
        for (PlotRec* plot : {&m_Plot0, &m_Plot1}) {
            plot->m_XAxes[0].m_Min = plot->m_YAxes[0].m_Min = 0;
            plot->m_XAxes[0].m_Max = plot->m_YAxes[0].m_Max = 10;
        }
        m_Diagram0.SetAxes(100, 300, 50, 250, &m_Plot0);
        m_Diagram1.SetAxes(100, 300, 300, 500, &m_Plot1);
        for (PlotRec* plot : {&m_Plot0, &m_Plot1})
            plot->m_XCursor = plot->m_YCursor = 0;
    }

    // The offsets are per mille of the plot area's size, not pixels. Tests keep the returned
    // reference across later Add calls, so the list must not move its labels as it grows.
    LabelObj& Add(uint32_t flags, double x, double y, int xOffs = 0, int yOffs = 0)
    {
        m_Labels.Add();
        LabelObj& label = m_Labels.Current();
        label.m_Flags = flags;
        label.m_XPos = x;
        label.m_YPos = y;
        label.m_XOffs = xOffs;
        label.m_YOffs = yOffs;
        return label;
    }

    // The pointer array ends with this call while the painter lives on, so the painter has to take
    // over the two pointers, not the array's address.
    LabelPainter Painter(int selected = 0)
    {
        const SkalObj* diagrams[2] = {&m_Diagram0, &m_Diagram1};
        return LabelPainter(diagrams, selected, m_Format, kNumEngineering);
    }

    PlotRec m_Plot0;
    PlotRec m_Plot1;
    SkalObj m_Diagram0;
    SkalObj m_Diagram1;
    ZahlFormatObj m_Format;
    LabelArrObj m_Labels;
    RecordingSurface m_Surface;
};

} // namespace

TEST_F(LabelFixture, TextLinesAndValuesSizeTheBox)
{
    LabelObj& label = Add(LabelObj::kShowText | LabelObj::kShowY, 0, 2.5);
    // "\r\n" counts as one break and the second "\n" ends an empty line: three text lines, with
    // the Y value as the fourth.
    label.m_Label = u"ab\r\n\nlonger";
    Painter().DrawText(m_Surface, label, 10, 20, true);
    // Formatted with the painter's own format and mode, so the test does not depend on how the
    // number is written.
    RVPStr number;
    m_Format.FormatNumber(number, 2.5, kNumEngineering, 0);
    const std::string y = "Y = " + RecordingSurface::Utf8(number.View());
    // Lines at x + h/4 and y + line offset + h/16 (h = 12); an empty line is a blank.
    EXPECT_EQ(m_Surface.Calls("text"),
              (std::vector<std::string>{"text ab 13,20", "text   13,32", "text longer 13,44", "text " + y + " 13,56"}));
    // Characters are 8 pixels wide, and 3 pixels are added on either side. y.size() counts bytes,
    // which fits only while the number is plain ASCII.
    const int widest = std::max<int>(6 * 8, static_cast<int>(y.size()) * 8);
    EXPECT_EQ(label.m_LabelWidth, widest + 6);
    EXPECT_EQ(label.m_LabelHeight, 4 * 12 + 1);
}

TEST_F(LabelFixture, BoxFrameAndArrowPointAtTheAnchor)
{
    LabelObj& label = Add(LabelObj::kShowText | LabelObj::kFrame | LabelObj::kArrow, 5, 5, 200, -250);
    label.m_Label = u"peak";
    Add(LabelObj::kShowText | LabelObj::kSecondPlot, 5, 5).m_Label = u"hidden";
    LabelPainter painter = Painter();
    painter.MeasureAll(m_Surface, m_Labels);
    // Measuring uses the same surface, so its calls are dropped and the counts below cover DrawAll
    // alone.
    m_Surface.m_calls.clear();
    painter.DrawAll(m_Surface, m_Labels, false, nullptr, 0xFFFFFF);

    const DiagramPoint anchor = painter.Position(label, false);
    const DiagramPoint box = painter.Position(label, true);
    EXPECT_EQ(box.x, anchor.x + 40); // 200 per mille of 200 pixels
    // -250 per mille of 200 pixels; Y grows downwards, so the box lies above the anchor.
    EXPECT_EQ(box.y, anchor.y - 50);
    // "peak" gives 4 * 8 + 6 = 38 by 12 + 1 = 13.
    EXPECT_EQ(m_Surface.Calls("rect"),
              (std::vector<std::string>{"rect " + RecordingSurface::Point(box.x, box.y) + " 38x13"}));
    EXPECT_EQ(m_Surface.Texts(), "peak"); // the second plot's label is off
    // The shaft runs from the anchor to where it leaves the box (its lower edge).
    const std::vector<std::string> lines = m_Surface.Calls("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].rfind(' ')), "line " + RecordingSurface::Point(anchor.x, anchor.y));
    // Only the Y of the shaft's end is checked: 12 is the last row of a box 13 high.
    EXPECT_EQ(std::stoi(lines[0].substr(lines[0].rfind(',') + 1)), box.y + 12);
    const std::vector<std::string> heads = m_Surface.Calls("polygon 4: " + RecordingSurface::Point(anchor.x, anchor.y));
    ASSERT_EQ(heads.size(), 1u);
    // The outline is closed: the anchor is its first point and again its last, as the searched
    // tail is too short to hold two points.
    EXPECT_NE(heads[0].find(RecordingSurface::Point(anchor.x, anchor.y), heads[0].size() - 10), std::string::npos);
}

TEST_F(LabelFixture, HitTestSkipsHiddenLabelsAndKeepsTheCursor)
{
    Add(LabelObj::kShowText | LabelObj::kSecondPlot, 5, 5).m_Label = u"two";
    LabelObj& one = Add(LabelObj::kShowText, 5, 5);
    one.m_Label = u"one";
    LabelPainter painter = Painter();
    painter.MeasureAll(m_Surface, m_Labels);
    const DiagramPoint box = painter.Position(one, true);
    // Add left the list on the second label; going back to the first makes the check of the
    // current label show that HitTest moved to its hit.
    m_Labels.First();
    EXPECT_EQ(painter.HitTest(m_Labels, false, box.x + one.m_LabelWidth, box.y + one.m_LabelHeight), 2);
    EXPECT_EQ(&m_Labels.Current(), &one);
    // The right and lower edges still belong to the box, one pixel further does not; 0 means no
    // hit, as labels count from 1.
    EXPECT_EQ(painter.HitTest(m_Labels, false, box.x + one.m_LabelWidth + 1, box.y), 0);
    EXPECT_EQ(painter.HitTest(m_Labels, false, box.x - 1, box.y), 0);
}

TEST_F(LabelFixture, KeepInsideShiftsOnlyBoxesThatLeaveTheirArea)
{
    LabelObj& inside = Add(LabelObj::kShowText, 5, 5);
    inside.m_Label = u"in";
    // Anchored at the lower right corner and set 20 pixels further down, so the box leaves the
    // area on two sides.
    LabelObj& right = Add(LabelObj::kShowText | LabelObj::kSecondPlot, 10, 0, 0, 100);
    right.m_Label = u"corner";
    LabelPainter painter = Painter();
    painter.MeasureAll(m_Surface, m_Labels);
    EXPECT_FALSE(painter.KeepInside(inside));
    EXPECT_TRUE(painter.KeepInside(right));
    const DiagramPoint box = painter.Position(right, true);
    EXPECT_LE(box.x + right.m_LabelWidth, m_Diagram1.m_right);
    // The box is moved no further left than needed, give or take a pixel.
    EXPECT_GE(box.x + right.m_LabelWidth, m_Diagram1.m_right - 1);
    EXPECT_LE(box.y + right.m_LabelHeight, m_Diagram1.m_bottom);
    EXPECT_GE(box.y, m_Diagram1.m_top);
}
