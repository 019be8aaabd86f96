// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram window's pictures: painting on memory bitmaps, undo, the
// decorations, printing with readouts, failures and the name check.
#include "GraphControlHost.h"
#include "SampleDiagram.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "diagram/AxisRanges.h"
#include "diagram/LabelGeometry.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds a straight line of 40 points, x from 0 to 9.75 in steps of 0.25 and y = slope * x. With
// slope 0.5 the last point is (9.75, 4.875); with slope 3 the line leaves a 0 to 10 range after x
// = 3.33. shownIn is the bit mask of the diagrams that show the graph.
GraphDataObj Line(const char16_t* name, double slope, uint16_t shownIn)
{
    GraphDataObj g;
    g.SetName(name);
    g.SetCount(40);
    for (int i = 0; i < 40; ++i) {
        g.XData()[i] = i * 0.25;
        g.YData()[i] = Cpx(slope * i * 0.25);
    }
    g.m_Options = shownIn;
    g.m_Symbol = 1;
    g.m_Style = 1;
    return g;
}

// Counts exact matches, so it suits solid lines and fills. The rectangle is clipped to the image
// first; GetBottom() and GetRight() are the last pixels inside, hence the + 1 for an exclusive
// bound.
int CountColour(const wxImage& image, const wxRect& rect, const wxColour& colour)
{
    int n = 0;
    for (int y = std::max(rect.y, 0); y < std::min(rect.GetBottom() + 1, image.GetHeight()); ++y)
        for (int x = std::max(rect.x, 0); x < std::min(rect.GetRight() + 1, image.GetWidth()); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++n;
    return n;
}

// Pixels near a colour: thin lines are antialiased blends with the background.
int CountLike(const wxImage& image, const wxRect& rect, const wxColour& colour)
{
    int n = 0;
    for (int y = std::max(rect.y, 0); y < std::min(rect.GetBottom() + 1, image.GetHeight()); ++y)
        for (int x = std::max(rect.x, 0); x < std::min(rect.GetRight() + 1, image.GetWidth()); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // Without this test the grey edge of a black letter could pass as green: (95, 95, 95)
            // differs from (0, 191, 0) by 95, 96 and 95, all under 100, but its own spread is 0.
            const bool coloured = std::max({r, g, b}) - std::min({r, g, b}) > 80; // not a grey of text
            if (coloured && std::abs(r - colour.Red()) < 100 && std::abs(g - colour.Green()) < 100 &&
                std::abs(b - colour.Blue()) < 100)
                ++n;
        }
    return n;
}

// The area is taken from the whole rectangle while the matches are counted inside the image, so
// any part of rect beyond the image counts as unlike.
int CountUnlike(const wxImage& image, const wxRect& rect, const wxColour& colour)
{
    const int all = rect.width * rect.height;
    return all - CountColour(image, rect, colour);
}

// Where two pictures of one size differ: the box of those pixels and the
// number of pixel columns that hold some of them.
struct Ink {
    wxRect box;
    int columns = 0;
};
// Both images must have the same size, since before is read at the coordinates of after. The box
// bounds all differing pixels, while columns leaves out the gaps between letters, so the two
// together tell letter width from letter spacing.
Ink Differences(const wxImage& before, const wxImage& after)
{
    Ink ink;
    for (int x = 0; x < after.GetWidth(); ++x) {
        bool inColumn = false;
        for (int y = 0; y < after.GetHeight(); ++y) {
            // The largest difference of the three channels decides, so a change in one colour
            // alone is noticed; differences up to 60, such as the faint edge of a smoothed letter,
            // are ignored.
            const int d = std::max({std::abs(after.GetRed(x, y) - before.GetRed(x, y)),
                                    std::abs(after.GetGreen(x, y) - before.GetGreen(x, y)),
                                    std::abs(after.GetBlue(x, y) - before.GetBlue(x, y))});
            if (d > 60) {
                // The first differing pixel starts the box, so the default rectangle at the origin
                // does not stretch it to the top left corner.
                ink.box = ink.box.IsEmpty() ? wxRect(x, y, 1, 1) : ink.box.Union(wxRect(x, y, 1, 1));
                inColumn = true;
            }
        }
        ink.columns += inColumn;
    }
    return ink;
}

// The ink of text drawn black on white at a font of pixel height.
Ink InkOf(const wxString& text, int pixelHeight)
{
    // Room for letters as wide as the font is high, plus a margin of 10 pixels on each side: 30
    // letters at height 40 get 1220 x 100 pixels.
    wxBitmap bitmap(static_cast<int>(text.length()) * pixelHeight + 20, 2 * pixelHeight + 20, 24);
    {
        // The inner block ends the DC before the bitmap is converted: a bitmap should not be read
        // while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Width 0 leaves the letter width to the font itself, so the result has the font's natural
        // proportions.
        dc.SetFont(wxFont(wxSize(0, pixelHeight), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          "Arial"));
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 10, 10);
    }
    wxImage white(bitmap.GetSize());
    white.SetRGB(wxRect(white.GetSize()), 255, 255, 255);
    return Differences(white, bitmap.ConvertToImage());
}

// Across a line from (x0, y0) to (x1, y1) (one of them equal): the darkest
// grey of the pixels and how many of them are darker than middle grey.
struct LineProfile {
    int darkest = 255;
    int dark = 0;
};
// Both ends are included and the path is clipped to the image. With x0 == x1 it reads a single
// column from top to bottom. If nothing lies inside the image the result stays at 255 and 0, which
// reads as "no line here".
LineProfile ProfileAcross(const wxImage& image, int x0, int y0, int x1, int y1)
{
    LineProfile p;
    for (int y = std::max(0, y0); y <= std::min(y1, image.GetHeight() - 1); ++y)
        for (int x = std::max(0, x0); x <= std::min(x1, image.GetWidth() - 1); ++x) {
            const int grey = (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
            p.darkest = std::min(p.darkest, grey);
            // On a crossing line the number of dark pixels is its thickness.
            p.dark += grey < 128;
        }
    return p;
}

// The sizes are compared first, so the byte comparison cannot run past the end of b. GetData()
// holds three bytes per pixel, and a single differing byte makes the pictures unequal.
bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
        std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// The rectangle made from two corner points includes both of them, so its width is m_right -
// m_left + 1 and the plot's right and bottom edges belong to the area.
wxRect PlotArea(KVDiagObj& d)
{
    return wxRect(wxPoint(d.m_left, d.m_top), wxPoint(d.m_right, d.m_bottom));
}

// The tests look for the first graph in red and for the second in green; CountLike() allows for
// the blending of thin lines.
const wxColour kRed(255, 0, 0);
const wxColour kGreen(0, 191, 0);

class GraphControlPaintFixture : public GraphControlHost {
protected:
    TKVGraphControl* MakeWindow(const DiagDataObj& stored, wxSize size = wxSize(566, 400))
    {
        return GraphControlHost::MakeWindow(stored, size);
    }

    // Paints at the window's current client size into memory, so the tests can compare pictures
    // without reading the screen. The DC has to go out of scope before the conversion, as in
    // InkOf().
    static wxImage Paint(TKVGraphControl* window)
    {
        wxBitmap bitmap(window->GetClientSize(), 24);
        {
            wxMemoryDC dc(bitmap);
            window->PaintTo(dc);
        }
        return bitmap.ConvertToImage();
    }

    // Two graphs with fixed ranges of 0 to 10 on both axes, so a test knows where the data falls:
    // "rising" ends at (9.75, 9.75) and "flat" at (9.75, 4.875). Only the first graph's diagrams
    // can be chosen; the second is in diagram 1 alone.
    static DiagDataObj TwoLines(uint16_t firstShownIn = GraphDataObj::kOptDiagram1)
    {
        DiagDataObj stored;
        stored.m_AutoMode = 0;
        AchsenRec& x = stored.m_Plot0.m_XAxes[0];
        x.m_Min = 0;
        x.m_Max = 10;
        AchsenRec& y = stored.m_Plot0.m_YAxes[0];
        y.m_Options = AchsenRec::kShown;
        y.m_Min = 0;
        y.m_Max = 10;
        stored.m_Graphs.AddGraph(Line(u"rising", 1.0, firstShownIn), false);
        stored.m_Graphs.AddGraph(Line(u"flat", 0.5, GraphDataObj::kOptDiagram1), false);
        // Makes the first graph current whatever the two additions selected, which gives each test
        // the same start.
        stored.m_Graphs.SelectFirstGraph();
        return stored;
    }
};

} // namespace

TEST_F(GraphControlPaintFixture, PaintsFrameAxesGraphsAndLegend)
{
    DiagDataObj stored;
    FillSampleDiagram(stored);
    stored.m_AutoMode = 0;
    // The test checks at its end that painting, which goes through the graphs, has put this
    // selection back.
    stored.m_Graphs.SelectGraph(1);
    TKVGraphControl* window = MakeWindow(stored);
    const wxImage image = Paint(window);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);

    // The black frame of an inactive window.
    EXPECT_EQ(wxColour(image.GetRed(0, 200), image.GetGreen(0, 200), image.GetBlue(0, 200)), *wxBLACK);
    // The plot's own frame and the graphs inside the plot area.
    KVDiagObj& plot = window->Diagram(0);
    const wxRect area = PlotArea(plot);
    ASSERT_GT(area.width, 100);
    // A band three pixels wide around the left edge tolerates a frame that is one pixel off, and
    // half the height suffices.
    EXPECT_GT(CountColour(image, wxRect(area.x - 1, area.y, 3, area.height), *wxBLACK), area.height / 2);
    EXPECT_GT(CountLike(image, area, kRed), 100);
    EXPECT_GT(CountLike(image, area, kGreen), 100);
    // Tick labels left of the plot area.
    EXPECT_GT(CountUnlike(image, wxRect(2, area.y, area.x - 6, area.height), background), 20);
    // The legend at the right: all three names and their line samples.
    const FunkMenueObj& legend = window->Legend();
    ASSERT_EQ(legend.Entries().size(), 3u);
    EXPECT_GT(legend.m_left, plot.m_right);
    const wxRect legendRect(wxPoint(legend.m_left, legend.m_top), wxPoint(legend.m_right, legend.m_bottom));
    EXPECT_GT(CountLike(image, legendRect, kRed), 5);
    EXPECT_GT(CountUnlike(image, legendRect, background), 200);
    // The second graph uses the right-hand axis: its entry says so.
    EXPECT_EQ(legend.Entries()[1].m_text.View(), u"[1] Gain");
    // Painting walked every graph; the current one is still the first.
    EXPECT_EQ(std::u16string(window->GetCurrentGraphName()), u"U_out sine");
}

TEST_F(GraphControlPaintFixture, TwoStackedPlotsShareTheirEdges)
{
    // The first graph goes into both diagrams and the second into the upper one alone, so red is
    // expected twice and green once.
    DiagDataObj stored = TwoLines(GraphDataObj::kOptDiagram1 | GraphDataObj::kOptDiagram2);
    stored.m_Plot1 = stored.m_Plot0;
    stored.m_Plot1.m_PlotIndex = 1;
    // Much wider tick labels in the lower diagram.
    stored.m_Plot1.m_YAxes[0].m_Min = -1234567;
    // On its own the lower plot would need more room for labels than the upper one. Equal left
    // edges therefore show that one common margin was chosen for both.
    stored.m_Plot1.m_YAxes[0].m_Max = 1234567;
    TKVGraphControl* window = MakeWindow(stored, wxSize(400, 566));
    ASSERT_TRUE(window->m_DiagData.HasSecondPlot());
    const wxImage image = Paint(window);
    KVDiagObj& upper = window->Diagram(0);
    KVDiagObj& lower = window->Diagram(1);
    EXPECT_EQ(upper.m_left, lower.m_left);
    EXPECT_EQ(upper.m_right, lower.m_right);
    EXPECT_LT(upper.m_bottom, lower.m_top);
    EXPECT_GT(lower.m_bottom, 400);
    EXPECT_GT(CountLike(image, PlotArea(upper), kRed), 50);
    // The bound is lower than for the upper plot: over a range of more than two million, values
    // from 0 to 9.75 make a practically level line with few pixels.
    EXPECT_GT(CountLike(image, PlotArea(lower), kRed), 20);
    // The second graph is shown only in the upper diagram.
    EXPECT_GT(CountLike(image, PlotArea(upper), kGreen), 50);
    EXPECT_EQ(CountLike(image, PlotArea(lower), kGreen), 0);
    // This is 1 / 1.414, the fixed proportion for two stacked plots, and not the client size's own
    // 400 / 566 = 0.7067.
    EXPECT_DOUBLE_EQ(window->GetAspectRatio(), 0.7072135785007072);
}

// Each case calls PushUndo() before it changes anything, with the kind that covers the data it
// touches, because the saved state must be the old one. One step back must restore both the values
// and the picture, and one step forward the changed picture.
TEST_F(GraphControlPaintFixture, UndoAndRedoBringBackValuesAndPicture)
{
    struct Change {
        const char* what;
        std::function<void(TKVGraphControl&)> apply;
    };
    const std::vector<Change> changes = {
        {"graph added",
         [](TKVGraphControl& w) {
             w.PushUndo(DiagUndoItem::kDiagram);
             // The undo kind for the whole diagram is needed here because the list of graphs
             // itself changes.
             w.m_DiagData.m_Graphs.AddGraph(Line(u"steep", 3.0, GraphDataObj::kOptDiagram1), false);
             w.Recalculate();
         }},
        {"settings",
         [](TKVGraphControl& w) {
             w.PushUndo(DiagUndoItem::kSettings);
             w.m_DiagData.m_Plot0.m_YAxes[0].m_Max = 5;
             w.Redraw();
         }},
        {"post-processing",
         [](TKVGraphControl& w) {
             w.PushUndo(DiagUndoItem::kSettingsAndFunctions);
             w.m_DiagData.m_PostProcTerm = u"Y*0.5";
             w.m_DiagData.m_PostProc = 1;
             // The term and its switch are set in the diagram data first; this call then carries
             // them over to the graphs and the function list, where the undo checks below look for
             // them.
             w.SyncPostProcessing();
             w.Redraw();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TKVGraphControl* window = MakeWindow(TwoLines());
        const wxImage before = Paint(window);
        const double yMax = window->m_DiagData.m_Plot0.m_YAxes[0].m_Max;
        change.apply(*window);
        const wxImage after = Paint(window);
        // If the change did not show in the picture, the comparisons after undo and redo would
        // prove nothing.
        ASSERT_FALSE(SameImage(before, after));

        window->StepUndo(false);
        EXPECT_TRUE(SameImage(Paint(window), before));
        EXPECT_EQ(window->m_DiagData.m_Graphs.GraphCount(), 2);
        EXPECT_EQ(window->m_DiagData.m_Plot0.m_YAxes[0].m_Max, yMax);
        // Post-processing is also kept in the graph list and in the function list, so restoring
        // the diagram data alone would not do. In the other two cases these values were not
        // changed and simply have to stay.
        EXPECT_EQ(window->m_DiagData.m_Graphs.m_PostProc, 0);
        EXPECT_EQ(window->m_FunctionList.Current().m_expression, u"");

        window->StepUndo(true);
        EXPECT_TRUE(SameImage(Paint(window), after));
        // Each case gets its own window and so starts with an undo history of its own.
        window->Destroy();
    }
}

// The crosshair, the handles and the active frame are drawn over a kept picture. Showing and
// hiding each must give back the plain picture byte for byte, and the render counter must not move
// over the six paints that follow.
TEST_F(GraphControlPaintFixture, DecorationsShownTwiceLeaveThePictureAsItWas)
{
    TKVGraphControl* window = MakeWindow(TwoLines());
    // The legend highlights the active graph from the first focus on.
    window->ReselectActiveGraph(1);
    const wxImage plain = Paint(window);
    const int renders = window->PictureRenders();

    KVDiagObj& diagram = window->Diagram(0);
    // MoveMarker() runs in any case; if it reports no move, a crosshair that is already shown is
    // good enough for the comparison.
    ASSERT_TRUE(diagram.MoveMarker(KVDiagObj::kLastPoint, 0) || diagram.PositionMarker().IsShown());
    const wxImage crossed = Paint(window);
    EXPECT_FALSE(SameImage(plain, crossed));
    diagram.PositionMarker().Show(false);
    EXPECT_TRUE(SameImage(Paint(window), plain));

    window->ShowHandles(true);
    const wxImage selected = Paint(window);
    EXPECT_FALSE(SameImage(plain, selected));
    window->ShowHandles(false);
    EXPECT_TRUE(SameImage(Paint(window), plain));

    window->SetActive(true);
    EXPECT_FALSE(SameImage(Paint(window), plain));
    window->SetActive(false);
    EXPECT_TRUE(SameImage(Paint(window), plain));
    // None of it drew the axes and graphs again.
    EXPECT_EQ(window->PictureRenders(), renders);
}

// A failure during painting is kept until pending events are processed, since a message box inside
// a paint would disturb it. It is reported once per change, however often the window is painted.
TEST_F(GraphControlPaintFixture, FailedCalculationIsReportedOnceAfterThePaint)
{
    RecordingMessages messages;
    TKVGraphControl* window = MakeWindow(TwoLines());
    AchsenRec& x = window->m_DiagData.m_Plot0.m_XAxes[0];
    // An X range of zero width, here 0 to 0, cannot be scaled and makes the calculation fail.
    x.m_Max = x.m_Min;
    window->Redraw();
    const wxImage image = Paint(window);
    EXPECT_TRUE(messages.m_Shown.empty()); // not inside the paint
    // A second paint before the events run must not queue a second message.
    Paint(window);
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Error during diagram calculation !");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Kalvora");
    // Frame and legend are there.
    EXPECT_EQ(wxColour(image.GetRed(0, 100), image.GetGreen(0, 100), image.GetBlue(0, 100)), *wxBLACK);
    const FunkMenueObj& legend = window->Legend();
    ASSERT_EQ(legend.Entries().size(), 2u);
    EXPECT_GT(CountColour(image, wxRect(wxPoint(legend.m_left, legend.m_top), wxPoint(legend.m_right, legend.m_bottom)),
                          kRed),
              3);

    // Nothing has changed since the report, so painting the same failed diagram again stays
    // silent.
    Paint(window);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(messages.m_Shown.size(), 1u);
    window->Redraw(); // a change: reported again
    Paint(window);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(messages.m_Shown.size(), 2u);
}

// Fitting the window to equal scales changes its size, which leads to another paint. The test
// guards against a loop in which each paint resizes the window again.
TEST_F(GraphControlPaintFixture, EqualScaleResizeRunsOncePerChange)
{
    DiagDataObj stored = TwoLines();
    stored.m_Plot0.m_SameXAndYScale = 1;
    stored.m_Plot0.m_YAxes[0].m_Max = 2; // X spans 10, Y 2: far from square
    TKVGraphControl* window = MakeWindow(stored, wxSize(400, 400));
    Paint(window);
    wxTheApp->ProcessPendingEvents();
    const wxSize fitted = window->GetClientSize();
    EXPECT_NE(fitted, wxSize(400, 400));
    // Three more rounds of paint and events would let even a small drift of one pixel per round
    // add up and show.
    for (int i = 0; i < 3; ++i) {
        Paint(window);
        wxTheApp->ProcessPendingEvents();
    }
    EXPECT_EQ(window->GetClientSize(), fitted);
}

// Prints the same diagram with and without crosshairs and compares the ink in the strip where
// readouts appear. Both readouts hold text in every case, so it is the shown state of a marker
// that decides and not an empty string.
TEST_F(GraphControlPaintFixture, PrintedPageShowsReadoutsOfShownCrosshairsOnly)
{
    // The readout strip of diagram 1, in device pixels of the page.
    const int w = 600, h = 424;
    const auto strip = [&](TKVGraphControl* window) {
        wxBitmap page(w, h, 24);
        {
            wxMemoryDC dc(page);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            window->PrintDiagram(dc, w, h);
        }
        const wxImage image = page.ConvertToImage();
        // Readouts start at 5 % of the page width, near its foot.
        const double sx = w / 5000.0 * 0.85, sy = h / 3535.0 * 0.85;
        const wxRect rect(static_cast<int>(0.1 * w + 250 * sx), static_cast<int>(0.1 * h + 3200 * sy),
                          static_cast<int>(1500 * sx), h - static_cast<int>(0.1 * h + 3200 * sy));
        return CountUnlike(image, rect, *wxWHITE);
    };
    struct Case {
        const char* what;
        bool position;
        bool difference;
        bool readout;
    };
    for (const Case& c : {Case{"none", false, false, false}, Case{"position", true, false, true},
                          Case{"difference", false, true, true}}) {
        SCOPED_TRACE(c.what);
        TKVGraphControl* window = MakeWindow(TwoLines());
        KVDiagObj& diagram = window->Diagram(0);
        // Taken before any crosshair is placed, so whatever else lies in the strip is counted on
        // both sides of the comparison.
        const int baseline = strip(window);
        // The order matters: the crosshair goes to the last point, the helper marker is set there,
        // and then the crosshair moves to the first point. That leaves a distance between the two
        // and so a difference readout.
        diagram.MoveMarker(KVDiagObj::kLastPoint, 0);
        diagram.SetHelperMarker(true);
        diagram.MoveMarker(KVDiagObj::kFirstPoint, 0);
        ASSERT_NE(diagram.PositionReadout().Length(), 0u);
        ASSERT_NE(diagram.DifferenceReadout().Length(), 0u);
        diagram.PositionMarker().Show(c.position);
        diagram.DifferenceMarker().Show(c.difference);
        EXPECT_EQ(strip(window) > baseline + 10, c.readout);
        // The window is laid out for the screen again.
        EXPECT_LT(diagram.m_right, window->GetClientSize().x);
        window->Destroy();
    }
}

// Finds the readouts as the difference between two prints, then checks that they stay inside the
// page's margins and, for a single line, that the letters are neither squeezed nor spread on
// portrait or landscape paper.
TEST_F(GraphControlPaintFixture, PrintedReadoutsKeepTheirProportionsInsideThePage)
{
    // Values with many digits make long readouts.
    DiagDataObj stored;
    stored.m_AutoMode = 0;
    GraphDataObj g;
    g.SetName(u"long");
    g.SetCount(20);
    // The points run from (0.5, 1) to about (8.33, 8.58), inside the ranges of 0 to 10 set below,
    // and have enough decimals to fill a readout.
    for (int i = 0; i < 20; ++i) {
        g.XData()[i] = 0.5 + i * 0.41234567891;
        g.YData()[i] = Cpx(1 + i * 0.3987654321);
    }
    g.m_Options = GraphDataObj::kOptDiagram1 | GraphDataObj::kOptDiagram2;
    stored.m_Graphs.AddGraph(g, false);
    for (PlotRec* plot : {&stored.m_Plot0, &stored.m_Plot1}) {
        plot->m_XAxes[0].m_Min = 0;
        plot->m_XAxes[0].m_Max = 10;
        plot->m_YAxes[0].m_Options = AchsenRec::kShown;
        plot->m_YAxes[0].m_Min = 0;
        plot->m_YAxes[0].m_Max = 10;
    }
    struct Case {
        const char* what;
        wxSize paper;
        bool second;
        bool difference; // else the position readout of diagram 1 alone
    };
    const Case cases[] = {
        {"portrait, one line", {595, 842}, false, false},   {"landscape, one line", {842, 595}, false, false},
        {"portrait, two lines", {595, 842}, false, true},   {"landscape, two lines", {842, 595}, false, true},
        {"portrait, two diagrams", {595, 842}, true, true}, {"landscape, two diagrams", {842, 595}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second plot is switched on or off by its conversion, and the assertion below makes
        // sure that the window sees it the same way.
        stored.m_Plot1.m_Conversion = c.second ? PlotRec::kRealPart : PlotRec::kPlotOff;
        stored.m_Plot1.m_PlotIndex = 1;
        TKVGraphControl* window = MakeWindow(stored, c.second ? wxSize(400, 566) : wxSize(566, 400));
        ASSERT_EQ(window->m_DiagData.HasSecondPlot(), c.second);
        for (int d = 0; d < (c.second ? 2 : 1); ++d) {
            KVDiagObj& diagram = window->Diagram(d);
            diagram.PositionMarker().Show(true);
            diagram.DifferenceMarker().Show(true);
            diagram.MoveMarker(KVDiagObj::kLastPoint, 0);
            if (c.difference) {
                diagram.SetHelperMarker(true);
                diagram.MoveMarker(KVDiagObj::kFirstPoint, 0);
                ASSERT_NE(diagram.DifferenceReadout().Length(), 0u);
            }
        }
        // Must be the very text the page shows, and must be read before the first print because
        // that print removes the crosshairs.
        const wxString line = "Diag 1 Pos :" + ToWxString(window->Diagram(0).PositionReadout());
        const auto print = [&] {
            wxBitmap paper(c.paper, 24);
            {
                wxMemoryDC dc(paper);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                window->PrintDiagram(dc, c.paper.x, c.paper.y);
            }
            return paper.ConvertToImage();
        };
        const wxImage withReadouts = print();
        // The page's layout takes the crosshairs away: the second print has
        // the same diagram without readouts.
        const Ink ink = Differences(print(), withReadouts);
        const wxRect& text = ink.box;
        ASSERT_FALSE(text.IsEmpty());
        EXPECT_GT(text.x, c.paper.x / 10);
        // On paper 595 x 842 the text must start right of 59 and end by column 571 and row 808.
        EXPECT_LE(text.GetRight(), c.paper.x * 96 / 100);
        EXPECT_LE(text.GetBottom(), c.paper.y * 96 / 100);
        // The box is one text line high only in these cases. With several lines its height would
        // no longer measure the letters.
        if (!c.difference) {
            // Letters as wide and as far apart, for their height, as on the
            // screen: the line's length and the columns its letters cover.
            const Ink reference = InkOf(line, 40);
            // Compares width for height in both places. A print of 300 x 10 against a reference of
            // 1200 x 40 gives 30 / 30 = 1; squeezed to 240 pixels it would give 0.8 and fail.
            const auto relative = [&](double printed, double screen) {
                return (printed / text.height) / (screen / reference.box.height);
            };
            EXPECT_NEAR(relative(text.width, reference.box.width), 1.0, 0.12) << text.width << " x " << text.height;
            // The length alone could be right with narrow letters set far apart; the number of
            // inked columns would then be too small.
            EXPECT_NEAR(relative(ink.columns, reference.columns), 1.0, 0.15) << ink.columns << " columns";
        }
        window->Destroy();
    }
}

TEST_F(GraphControlPaintFixture, PictureForOtherProgramsIsTheDrawnDiagramAtADocumentsSize)
{
    struct Case {
        wxSize client;
        wxSize bitmap;
    };
    // 150 dpi of the window's screen size, at least 1600 pixels wide.
    for (const Case& c : {Case{{378, 267}, {1600, 1130}}, Case{{1200, 848}, {1875, 1325}}}) {
        SCOPED_TRACE(c.client.x);
        TKVGraphControl* window = MakeWindow(TwoLines(), c.client);
        ASSERT_EQ(window->GetClientSize(), c.client);
        const TKVGraphControl::Picture picture = window->MakePicture();
        ASSERT_NE(picture.m_Metafile, nullptr);
        ASSERT_TRUE(picture.m_Bitmap.IsOk());
        EXPECT_EQ(picture.m_Bitmap.GetSize(), c.bitmap);
        const wxImage image = picture.m_Bitmap.ConvertToImage();
        EXPECT_GT(CountLike(image, wxRect(image.GetSize()), kRed), 50);
        EXPECT_GT(CountLike(image, wxRect(image.GetSize()), kGreen), 50);
        EXPECT_FALSE(window->IsLayoutValid()); // the window lays out anew
        window->Destroy();
    }
}

// Measures the top edges of the two frames in the window's own paint and in two enlarged pictures.
// A frame must be dark and as thick as one window pixel is in that picture, so it may neither
// vanish nor stay hairline thin when enlarged.
TEST_F(GraphControlPaintFixture, LabelAndLegendFramesInPicturesAreThoseTheWindowShows)
{
    DiagDataObj stored = TwoLines();
    stored.m_LegendFrame = 1;
    stored.m_Labels.Add();
    LabelObj& label = stored.m_Labels.Current();
    // Blank text keeps letters out of the measured column, so the dark pixels found there come
    // from the frame.
    label.m_Label = u"   "; // a frame with nothing inside
    label.m_Flags = LabelObj::kShowText | LabelObj::kFrame;
    label.m_Font.m_size = 14;
    label.m_XPos = 7.0;
    label.m_YPos = 1.5;
    TKVGraphControl* window = MakeWindow(stored, wxSize(378, 267));
    struct Case {
        const char* what;
        wxSize size; // of the picture; empty: the window's own paint
    };
    for (const Case& c : {Case{"window", {}}, Case{"picture twice the window's size", {756, 534}},
                          Case{"picture for documents", window->PictureBitmapSize()}}) {
        SCOPED_TRACE(c.what);
        const bool own = c.size == wxSize();
        wxBitmap bitmap(own ? window->GetClientSize() : c.size, 24);
        // The frames' top edges and their horizontal middles, in pixels.
        wxPoint legendTop, labelTop;
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            if (own)
                window->PaintTo(dc);
            else
                window->DrawPicture(dc, c.size);
            // The positions are read while the DC still has the scale of this drawing and the
            // layout still belongs to it. Later neither would lead to the right pixels.
            const FunkMenueObj& legend = window->Legend();
            legendTop =
                wxPoint(dc.LogicalToDeviceX((legend.m_left + legend.m_right) / 2), dc.LogicalToDeviceY(legend.m_top));
            const LabelObj& drawn = window->m_DiagData.m_Labels.Current();
            const DiagramPoint corner = LabelGeometry::Position(drawn, window->Diagram(0), true);
            labelTop = wxPoint(dc.LogicalToDeviceX(corner.x + drawn.m_LabelWidth / 2), dc.LogicalToDeviceY(corner.y));
        }
        const wxImage image = bitmap.ConvertToImage();
        // One window pixel, in the picture's pixels.
        const double pixel = static_cast<double>(image.GetWidth()) / window->GetClientSize().x;
        // At twice the window's size pixel is 2, so 8 pixels above and below the edge are read and
        // between 1 and 3 of them may be dark.
        const int reach = static_cast<int>(3 * pixel) + 2;
        for (const wxPoint& edge : {legendTop, labelTop}) {
            const LineProfile across = ProfileAcross(image, edge.x, edge.y - reach, edge.x, edge.y + reach);
            EXPECT_LT(across.darkest, 70) << edge.x << "," << edge.y;
            EXPECT_NEAR(across.dark, pixel, 1.5) << edge.x << "," << edge.y;
        }
    }
    window->Destroy();
}

// The result is 5100 for a name that may be used and 5101 for one that may not; an empty name is
// treated like a taken one. In quiet mode nothing is asked. Otherwise the question returns until a
// free name is given or the answers run out, in which case the name stays as it was.
TEST_F(GraphControlPaintFixture, FunctionNameCheckAsksUntilTheNameIsFree)
{
    struct Case {
        const char16_t* name;
        bool quiet;
        std::deque<wxString> answers;
        int result;
        const char16_t* finalName;
        size_t questions;
    };
    const std::vector<Case> cases = {
        {u"new", false, {}, 5100, u"new", 0},
        {u"rising", true, {}, 5101, u"rising", 0},
        {u"", true, {}, 5101, u"", 0},
        {u"rising", false, {}, 5101, u"rising", 1},
        {u"rising", false, {"flat", "fresh"}, 5100, u"fresh", 2},
        {u"", false, {"named"}, 5100, u"named", 1},
    };
    TKVGraphControl* window = MakeWindow(TwoLines());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(wxString(ToWxString(c.name)).utf8_str()));
        // A new recorder for each case, so neither answers nor counted questions carry over to the
        // next one.
        RecordingMessages messages;
        messages.m_TextAnswers = c.answers;
        RVPStr name(c.name);
        EXPECT_EQ(window->CheckFunctionName(name, nullptr, c.quiet), c.result);
        EXPECT_EQ(name.View(), std::u16string_view(c.finalName));
        ASSERT_EQ(messages.m_TextEntries.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(messages.m_TextEntries[0].m_Message, "Function name already used !");
            EXPECT_EQ(messages.m_TextEntries[0].m_Default, ToWxString(c.name));
        }
    }
}

TEST_F(GraphControlPaintFixture, GraphSelectionIsRecordedWhenItChanges)
{
    // The recorder's state is static and outlives a test, so it is cleared first, then installed
    // as the sink, and only then started.
    MyMacroRecorder::ResetForTesting();
    MyMacroRecorder::InstallAsMacroSink();
    MyMacroRecorder::Get()->StartRecording();
    TKVGraphControl* window = MakeWindow(TwoLines());
    window->m_DiagData.m_AkGraph = 1;
    window->SelectGraphRecorded(1); // the active graph: nothing to record
    window->SelectGraphRecorded(-1); // the next one: not recorded either
    EXPECT_EQ(MyMacroRecorder::CurrentCommand(), nullptr);
    // m_AkGraph is still 1, as the check further down confirms, so choosing graph 2 counts as a
    // change and leaves a command with the index 2. The selection itself moves the current graph
    // and the legend's highlight.
    window->SelectGraphRecorded(2);
    KVXmlNode* step = MyMacroRecorder::CurrentCommand();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetName().View(), u"CMD_SELECTGRAPH");
    const KVXmlProperty* index = MyMacroRecorder::LookupProperty(step->GetProperties(), "index");
    ASSERT_NE(index, nullptr);
    int value = 0;
    EXPECT_TRUE(MyMacroRecorder::GetIntProperty(step->GetProperties(), "index", value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(std::u16string(window->GetCurrentGraphName()), u"flat");
    EXPECT_EQ(window->Legend().GetHighlight(), 2);
    EXPECT_EQ(window->m_DiagData.m_AkGraph, 1);
    // Takes the recorder out of the static sink again, so that later tests do not record into it.
    KVMacroSink::SetProvider(nullptr);
    MyMacroRecorder::ResetForTesting();
}

TEST_F(GraphControlPaintFixture, FocusMakesTheWindowActiveWhateverItsSelection)
{
    TKVGraphControl* window = MakeWindow(TwoLines());
    // Selected by an earlier focus whose kill event came late: still the
    // arriving focus makes it the active diagram.
    window->ShowHandles(true);
    // Drops the notices from creating the window and showing the handles; the comparison below
    // expects exactly the one caused by the focus event.
    m_Notices.clear();
    wxFocusEvent focus(wxEVT_SET_FOCUS, window->GetId());
    focus.SetEventObject(window);
    // The event goes straight to the handler, so the test does not depend on the desktop really
    // giving this window the focus.
    window->GetEventHandler()->ProcessEvent(focus);
    EXPECT_EQ(m_Notices, std::vector<std::string>{"ICM_SETAKDIAG"});
}

TEST_F(GraphControlPaintFixture, DrawsOntoADevicePageAndLaysOutForTheScreenAgain)
{
    TKVGraphControl* window = MakeWindow(TwoLines());
    // Makes the window active on purpose: on the screen its frame would now differ from the
    // inactive one, and the page must not take that over.
    window->SetActive(true);
    const int screenRight = window->Diagram(0).m_right;
    const wxSize device(1000, 707);
    wxBitmap page(device, 24);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        window->Draw(dc, true, device);
    }
    const wxImage image = page.ConvertToImage();
    // The page frame is black even on the active window, and the graphs
    // fill the page, not the window's screen size.
    EXPECT_GT(CountUnlike(image, wxRect(0, 100, 1, 500), *wxWHITE), 400);
    EXPECT_EQ(CountLike(image, wxRect(0, 100, 1, 500), kRed), 0);
    // Column 600 lies beyond the window's width of 566, so red found there shows that the drawing
    // was scaled to the page.
    EXPECT_GT(CountLike(image, wxRect(600, 0, 400, 707), kRed), 20);
    EXPECT_EQ(window->Diagram(0).m_right, screenRight);
    // Unlike MakePicture(), which leaves the layout invalid for the next paint, Draw() returns
    // with the screen layout already restored.
    EXPECT_TRUE(window->IsLayoutValid());
}

// SelectDiagramAt() returns the diagram's number counted from 1, or 0 for no hit, while
// GetSelectedDiagram() counts from 0: a hit in the lower diagram gives 2 and 1.
TEST_F(GraphControlPaintFixture, SelectDiagramAtFindsOnlyDiagramsThatAreOn)
{
    DiagDataObj stored = TwoLines();
    stored.m_Plot1 = stored.m_Plot0;
    stored.m_Plot1.m_PlotIndex = 1;
    TKVGraphControl* two = MakeWindow(stored, wxSize(400, 566));
    const wxPoint inLower(200, 450);
    EXPECT_EQ(two->SelectDiagramAt(inLower, true), 2);
    EXPECT_EQ(two->GetSelectedDiagram(), 1);
    EXPECT_EQ(two->SelectDiagramAt(wxPoint(200, 100), true), 1);
    EXPECT_EQ(two->SelectDiagramAt(wxPoint(5000, 5000), true), 0);
    // With a diagram index as the last argument the point does not matter: (0, 0) lies in neither
    // plot, yet index 1 selects the lower one.
    EXPECT_EQ(two->SelectDiagramAt(wxPoint(0, 0), true, 1), 2);

    TKVGraphControl* one = MakeWindow(TwoLines(), wxSize(400, 566));
    // The same kind of point that lay in the lower diagram above belongs to the single diagram
    // here, as it has the whole height to itself.
    EXPECT_EQ(one->SelectDiagramAt(wxPoint(200, 550), true), 1);
    // Asking for a diagram that is off finds nothing and leaves the selection where it was.
    EXPECT_EQ(one->SelectDiagramAt(wxPoint(0, 0), true, 1), 0);
    EXPECT_EQ(one->GetSelectedDiagram(), 0);
    // Without select the crosshair follows the point.
    KVDiagObj& diagram = one->Diagram(0);
    one->m_DiagData.m_Plot0.m_XCursor = 0;
    EXPECT_EQ(one->SelectDiagramAt(wxPoint(diagram.XToPixel(5.0), 100), false), 1);
    EXPECT_TRUE(diagram.PositionMarker().IsShown());
    // The points are 0.25 apart, so x = 5 is point 20; one neighbour either way is allowed because
    // the position passes through whole pixels.
    EXPECT_NEAR(diagram.MarkerIndex(), 20u, 1u); // the point at x = 5, within a pixel
}

// Labels are painted over the kept picture of axes and graphs. Removing them must clear their
// place without another render.
TEST_F(GraphControlPaintFixture, LabelsAreDrawnOverThePicture)
{
    DiagDataObj stored = TwoLines();
    stored.m_Labels.Add();
    LabelObj& label = stored.m_Labels.Current();
    label.m_Label = u"Peak here";
    label.m_Flags = LabelObj::kShowText | LabelObj::kFrame;
    label.m_Font.m_size = 12;
    // At x = 2 the two lines have the values 2 and 1, so a label at y = 8 stands well clear of
    // them and its box holds little but its own ink.
    label.m_XPos = 2.0;
    label.m_YPos = 8.0;
    TKVGraphControl* window = MakeWindow(stored);
    const wxImage labelled = Paint(window);
    const int renders = window->PictureRenders();
    LabelObj& shown = window->m_DiagData.m_Labels.Current();
    EXPECT_GT(shown.m_LabelWidth, 10); // measured by the layout
    // The framed box stands at the labelled point.
    KVDiagObj& diagram = window->Diagram(0);
    window->m_DiagData.m_Plot0.m_XCursor = window->m_DiagData.m_Plot0.m_YCursor = 0;
    const wxRect box(diagram.XToPixel(2.0), diagram.YToPixel(8.0), shown.m_LabelWidth, shown.m_LabelHeight);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // The top and bottom edges of the frame alone bring nearly twice the label's width in pixels.
    EXPECT_GT(CountUnlike(labelled, box, background), shown.m_LabelWidth);

    window->m_DiagData.m_Labels.Clear();
    const wxImage plain = Paint(window);
    // Compared with half the earlier count and not with zero, since something of the plot itself
    // may lie in the box.
    EXPECT_LT(CountUnlike(plain, box, background), CountUnlike(labelled, box, background) / 2);
    EXPECT_EQ(window->PictureRenders(), renders);
}
