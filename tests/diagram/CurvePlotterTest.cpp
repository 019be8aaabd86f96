// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/CurvePlotter.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

class CurveFixture : public testing::Test {
protected:
    CurveFixture()
    {
        m_plotter.SetArea(100, 400, 100, 300);
        m_surface.SetPen({0, 1, DiagramPenStyle::Solid});
    }

    // A curve through the points, started at the first one, as the graph drawing calls it.
    void Curve(std::initializer_list<DiagramPoint> points, bool spline = false)
    {
        m_plotter.Start(*points.begin(), spline);
        for (DiagramPoint p : points)
            m_plotter.LineTo(m_surface, p);
        m_plotter.Flush(m_surface);
    }

    CurvePlotter m_plotter;
    RecordingSurface m_surface;
};

TEST_F(CurveFixture, ThinVisibleSegmentsGoOutAsOnePolyline)
{
    Curve({{150, 200}, {200, 150}, {200, 150}, {250, 250}, {300, 200}});
    EXPECT_EQ(m_surface.m_calls, (std::vector<std::string>{"lines 4: 150,200 200,150 250,250 300,200"}));
}

TEST_F(CurveFixture, WideSegmentsAreDrawnOneByOne)
{
    m_surface.SetPen({0, 30, DiagramPenStyle::Solid});
    Curve({{150, 200}, {200, 150}, {250, 250}});
    EXPECT_EQ(m_surface.m_calls,
              (std::vector<std::string>{"line 150,200 150,200", "line 150,200 200,150", "line 200,150 250,250"}));
}

TEST_F(CurveFixture, LeavingAndEnteringAreClippedAtTheEdge)
{
    // In, out through the right edge, far out (as pinned), back in through the bottom.
    Curve({{300, 200}, {500, 200}, {4000, 900}, {250, 500}, {250, 250}, {200, 250}});
    EXPECT_EQ(m_surface.m_calls,
              (std::vector<std::string>{"lines 2: 300,200 400,200", "lines 3: 250,300 250,250 200,250"}));
}

TEST_F(CurveFixture, ASegmentBetweenTwoOutsidePointsIsNotDrawn)
{
    Curve({{50, 200}, {450, 200}, {50, 250}});
    EXPECT_TRUE(m_surface.m_calls.empty());
}

TEST_F(CurveFixture, LongSplinesComeInBatchesJoinedAtTheirEnds)
{
    m_plotter.Start({101, 200}, true);
    for (int i = 0; i < 2500; ++i)
        m_plotter.LineTo(m_surface, {101 + i % 299, 101 + i / 20});
    m_plotter.Flush(m_surface);
    const std::vector<std::string> splines = m_surface.Calls("spline ");
    ASSERT_EQ(splines.size(), 3u);
    EXPECT_EQ(m_surface.m_calls.size(), 3u);
    // 1001 points, then each batch starts with the last point of the one before.
    EXPECT_EQ(splines[0].substr(0, 12), "spline 1001:");
    const std::string end0 = splines[0].substr(splines[0].rfind(' '));
    EXPECT_EQ(splines[1].substr(splines[1].find(':') + 1, end0.size()), end0);
}

TEST_F(CurveFixture, ASplineThatLeavesAndReentersIsTwoSplines)
{
    Curve({{150, 200}, {200, 210}, {250, 200}, {450, 200}, {450, 150}, {350, 150}, {300, 160}, {250, 150}}, true);
    EXPECT_EQ(m_surface.m_calls,
              (std::vector<std::string>{"spline 5: 150,200 150,200 200,210 250,200 400,200",
                                        "spline 4: 400,150 350,150 300,160 250,150"}));
}

TEST_F(CurveFixture, AShortSplineIsAPolyline)
{
    // Entering from the left: the crossing and the point, two points only.
    Curve({{50, 200}, {150, 200}}, true);
    EXPECT_EQ(m_surface.m_calls, (std::vector<std::string>{"lines 2: 100,200 150,200"}));
}

} // namespace
