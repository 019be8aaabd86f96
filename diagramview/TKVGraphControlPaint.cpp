// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram window's layout and painting: metrics, the layout and drawing
// passes, the cached picture and the decorations drawn over it.
#include "app/services/AppSettings.h"
#include "app/services/KVMessages.h"
#include "diagram/AxisRanges.h"
#include "diagram/GraphMouse.h"
#include "diagram/LabelPainter.h"
#include "diagramview/GraphControlMessages.h"
#include "diagramview/TKVGraphControl.h"
#include "diagramview/WxDiagramSurface.h"
#include "eval/FpuGuard.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace graphcontrol;

namespace {

// Packs the channels with red in the lowest byte and blue in the third, so red 1, green 2, blue 3
// gives 0x030201. Alpha is dropped.
DiagramColour FromColour(const wxColour& c)
{
    return static_cast<DiagramColour>(c.Red()) | static_cast<DiagramColour>(c.Green()) << 8 |
        static_cast<DiagramColour>(c.Blue()) << 16;
}

// Handed to the painter as its translator in the layout pass. wxGetTranslation gives back the text
// itself when the catalogue has no entry, so an untranslated caption still appears.
std::u16string TranslateCaption(const char* text)
{
    return std::u16string(FromWxString(wxGetTranslation(text)).View());
}

// A diagram whose axes cannot be mapped: thrown inside the passes and
// reported as a failed diagram calculation.
struct InvalidDiagram : std::runtime_error {
    InvalidDiagram()
        : std::runtime_error("diagram axes cannot be drawn")
    {
    }
};

// The first X axis must have a valid range even if it is not shown, while a Y axis counts only
// when its kShown bit is set. A hidden Y axis with a bad range therefore does not fail the
// diagram.
bool Drawable(const PlotRec& plot)
{
    if (!IsValidAxisRange(plot, plot.m_XAxes[0]))
        return false;
    for (const AchsenRec& axis : plot.m_YAxes)
        if ((axis.m_Options & AchsenRec::kShown) && !IsValidAxisRange(plot, axis))
            return false;
    return true;
}

} // namespace

// A non-zero width and height mean a target area on paper: the DC's user scale is multiplied so
// that one page fills it, and the caller must restore that scale. With zeros the DC is left alone
// and the zoom follows the window height instead.
void TKVGraphControl::ScaleMetrics(wxDC& dc, int width, int height, bool fixedPageWidth)
{
    const wxSize page = GetDrawingSize(true, fixedPageWidth);
    double zoom;
    const int clientHeight = GetClientSize().y;
    if (width != 0 && height != 0) {
        zoom = 0.5;
        double sx, sy;
        dc.GetUserScale(&sx, &sy);
        dc.SetUserScale(sx * width / page.x, sy * height / page.y);
        // Page units per screen pixel, at least 1: a page height of 1800 over a client height of
        // 600 gives 3. A window without height falls back to 1 and avoids the division.
        m_PixelWidth = clientHeight > 0
            ? std::max(1, static_cast<int>(std::lround(static_cast<double>(page.y) / clientHeight)))
            : 1;
    } else {
        // With the same 1800 and 600 the zoom is 0.5 * 0.333, about 0.167.
        zoom = 0.5 * static_cast<float>(static_cast<float>(clientHeight) / static_cast<float>(page.y));
        m_PixelWidth = 1;
    }
    m_Painter.SetZoom(m_DiagData, zoom);
}

// Marks the layout valid even when the calculation failed, so a broken diagram is not laid out
// again at every paint. The cached picture shows the previous geometry and has to go.
void TKVGraphControl::LayoutPass(wxDC& dc, bool printing, bool fixedPageWidth)
{
    LayoutAndDraw(dc, true, printing, fixedPageWidth);
    m_LayoutValid = true;
    m_PictureValid = false;
}

// Runs one of two passes. The layout pass computes geometry and settles m_CalcFailed; the drawing
// pass relies on that geometry and must come after it. Standard exceptions end here and become a
// false result.
bool TKVGraphControl::LayoutAndDraw(wxDC& dc, bool layout, bool printing, bool fixedPageWidth)
{
    const FpuGuard guard;
    WxDiagramSurface surface(dc);
    surface.SetPixelWidth(m_PixelWidth);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize size = printing ? GetDrawingSize(true, fixedPageWidth) : GetClientSize();
    try {
        if (layout) {
            m_Painter.SetTranslator(&TranslateCaption);
            wxString decimal, list;
            AppSettings::Get().GetCurrentSeparators(decimal, list);
            m_Painter.SetListSeparator(std::u16string(FromWxString(list).View()));
            const bool drawable =
                Drawable(m_DiagData.m_Plot0) && (!m_DiagData.HasSecondPlot() || Drawable(m_DiagData.m_Plot1));
            // Called for undrawable axes too, with the flag passed along, so that the painter has
            // run before the exception below ends the pass.
            m_Painter.Layout(m_DiagData, surface, size.x, size.y, drawable);
            if (!drawable)
                throw InvalidDiagram();
            // A paper layout reports no correction, since AfterPaint would otherwise resize the
            // window for it.
            m_ScaleCorrection = printing ? 0 : m_Painter.EqualScaleCorrection(m_DiagData);
            PaintLabels(surface, false);
            // Reached only when every layout step succeeded. A failure in the drawing pass also
            // sticks until the next successful layout.
            m_CalcFailed = false;
        } else if (!m_CalcFailed) {
            m_Painter.DrawPicture(m_DiagData, surface);
        }
    } catch (const std::exception&) {
        // The geometry found so far stays; the legend is still drawn.
        m_CalcFailed = true;
    }
    surface.SetFont(nullptr);
    return !m_CalcFailed;
}

DiagramColour TKVGraphControl::LegendBackground() const
{
    // Light grey while the legend is being moved with the mouse.
    if (m_DragMode == 11)
        return FromColour(*wxLIGHT_GREY);
    return FromColour(GetBackgroundColour());
}

// Draws what is kept out of the cached picture, so the legend, markers and labels can change
// without rendering the curves again. Labels are left out after a failed calculation.
void TKVGraphControl::DrawDecorations(WxDiagramSurface& surface, bool printing)
{
    surface.SetPixelWidth(m_PixelWidth);
    m_Painter.DrawLegend(surface, m_DiagData.m_FontLegend.m_colour, LegendBackground(), printing);
    m_Painter.DrawMarkers(m_DiagData, surface);
    if (!m_CalcFailed) {
        const LabelObj* moving = m_DragMode == GraphMouseMode::kMoveLabel ? m_CurrentLabel : nullptr;
        MakeLabelPainter().DrawAll(surface, m_DiagData.m_Labels, m_DiagData.HasSecondPlot(), moving,
                                   FromColour(GetBackgroundColour()));
    }
    surface.SetFont(nullptr);
}

void TKVGraphControl::RenderPicture()
{
    const wxSize size = GetClientSize();
    // A bitmap needs at least one pixel each way, and the client area can be empty.
    m_Picture = wxBitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(m_Picture);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        const bool active = m_Active;
        m_Active = false; // the frame colour is a decoration
        DrawFrame(dc, true, false);
        m_Active = active;
        LayoutAndDraw(dc, false, false, false);
        dc.SelectObject(wxNullBitmap);
    }
    m_PictureValid = true;
    ++m_PictureRenders;
}

// Printing lays out and draws straight to the DC. On screen the order is metrics, layout if stale,
// picture if stale, then the decorations over the copied picture.
void TKVGraphControl::Draw(wxDC& dc, bool printing, const wxSize& size)
{
    if (!IsShown())
        return;
    if (printing) {
        double sx, sy;
        dc.GetUserScale(&sx, &sy);
        ScaleMetrics(dc, size.x, size.y, false);
        const bool active = m_Active;
        m_Active = false;
        DrawFrame(dc, true, true);
        m_Active = active;
        LayoutPass(dc, true, false);
        LayoutAndDraw(dc, false, true, false);
        WxDiagramSurface surface(dc);
        DrawDecorations(surface, true);
        dc.SetUserScale(sx, sy);
        // The paper layout has replaced the geometry shared with the screen, so the screen's
        // metrics and layout are computed again.
        RestoreScreenLayout();
        return;
    }
    ScaleMetrics(dc, 0, 0, false);
    if (!m_LayoutValid) {
        // Their places are about to change.
        for (int d = 0; d < 2; ++d) {
            Diagram(d).PositionMarker().Erase();
            Diagram(d).DifferenceMarker().Erase();
        }
        // Measures on the window's own DC, whatever DC the caller passed for drawing.
        wxClientDC measure(this);
        LayoutPass(measure, false, false);
    }
    // LayoutPass clears m_PictureValid, so a new layout always leads to a new picture. The size
    // check also catches a window whose size no longer matches the bitmap.
    if (!m_PictureValid || m_Picture.GetSize() != GetClientSize())
        RenderPicture();
    dc.DrawBitmap(m_Picture, 0, 0);
    // Drawn again over the bitmap, this time with the real m_Active, which RenderPicture had
    // switched off.
    DrawFrame(dc, false, false);
    if (m_Selected)
        ReselectActiveGraph(m_DiagData.m_AkGraph);
    WxDiagramSurface surface(dc);
    DrawDecorations(surface, false);
    DrawInputDecorations(dc);
    if (m_Selected) {
        DrawDiagramSelection(dc);
        dc.SetUserScale(1.0, 1.0);
    }
}

void TKVGraphControl::RestoreScreenLayout()
{
    wxClientDC dc(this);
    ScaleMetrics(dc, 0, 0, false);
    LayoutPass(dc, false, false);
}

void TKVGraphControl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintTo(dc);
}

void TKVGraphControl::PaintTo(wxDC& dc)
{
    PaintContent(dc);
    AfterPaint();
}

void TKVGraphControl::AfterPaint()
{
    // Neither a modal box nor a resize inside the paint handler: both wait
    // for the event loop, and each happens once per change.
    if (m_CalcFailed && !m_CalcErrorShown && !m_ErrorQueued) {
        m_ErrorQueued = true;
        CallAfter([this] {
            m_ErrorQueued = false;
            // The state is tested again because a layout between queueing and running may have
            // succeeded.
            if (!m_CalcFailed || m_CalcErrorShown)
                return;
            // Set before the message, so paints that happen while it is open do not queue another.
            m_CalcErrorShown = true;
            Warn(_("Error during diagram calculation !"));
        });
    }
    if (m_ScaleCorrection != 0 && !m_ScaleFitDone && !m_ScaleFitQueued) {
        m_ScaleFitQueued = true;
        CallAfter([this] {
            m_ScaleFitQueued = false;
            FitEqualScale();
        });
    }
}

// Widens or narrows the window by the correction, then shrinks both sides by one factor if the
// parent lacks room. A 400 x 300 client with correction 112 wants 512; with room for 448 the
// factor is 0.875 and the result 448 x 262.
void TKVGraphControl::FitEqualScale()
{
    if (m_ScaleFitDone || m_ScaleCorrection == 0)
        return;
    // Set before any resize, which limits the fit to one attempt until OnSize or Redraw clears it.
    m_ScaleFitDone = true;
    const wxSize client = GetClientSize();
    int width = client.x + m_ScaleCorrection;
    int height = client.y;
    if (width <= 0)
        return;
    const wxWindow* parent = GetParent();
    const int room = parent ? parent->GetClientSize().x - GetPosition().x : width;
    if (room < width && room > 0) {
        const double f = static_cast<double>(room) / width;
        width = static_cast<int>(width * f);
        height = static_cast<int>(height * f);
    }
    // Tells OnSize that this resize is the fit itself. Without it m_ScaleFitDone would be cleared
    // and each fit could trigger the next.
    m_ResizingForScale = true;
    SetClientSize(width, height);
    m_ResizingForScale = false;
    m_LayoutValid = false;
    Refresh(true);
}

void TKVGraphControl::OnSize(wxSizeEvent& event)
{
    // A size the user or the editor gave is a change: the resize that fits
    // the equal scales may run once more, and a failure is reported again.
    if (!m_ResizingForScale) {
        m_ScaleFitDone = false;
        m_CalcErrorShown = false;
    }
    m_LayoutValid = false;
    Refresh(true);
    event.Skip();
}

// For changed content: drops both layout and picture, and allows the error message and the scale
// fit once more.
void TKVGraphControl::Redraw()
{
    m_LayoutValid = false;
    m_PictureValid = false;
    m_CalcErrorShown = false;
    if (!m_ResizingForScale)
        m_ScaleFitDone = false;
    Refresh(true);
}

void TKVGraphControl::ShowMarkers(bool show)
{
    for (int d = 0; d < 2; ++d) {
        Diagram(d).PositionMarker().Show(show);
        Diagram(d).DifferenceMarker().Show(show);
    }
    // Markers are decorations, so the cached layout and picture stay valid and a repaint suffices.
    Refresh(false);
}

void TKVGraphControl::ReselectActiveGraph(int n)
{
    // The active graph by its number: nothing to record, nothing to repaint.
    if (!m_DiagData.m_Graphs.HasGraphs())
        return;
    m_DiagData.m_Graphs.SelectFirstGraph();
    // Graph numbers start at 1 here; zero or less selects the first.
    Diagram(m_SelectedDiagram).SelectGraph(n <= 0 ? 1 : n, m_DiagData.m_FontLegend.m_colour);
}

void TKVGraphControl::DrawDiagramSelection(wxDC& dc)
{
    const KVDiagObj& diagram = Diagram(m_SelectedDiagram);
    double sx, sy;
    dc.GetUserScale(&sx, &sy);
    dc.SetUserScale(1.0, 1.0);
    // The box starts 4 pixels outside the diagram: left 100 and right 299 give a start of 96 and a
    // width of 207. The user scale is set to 1 meanwhile, as these are device pixels.
    DrawRubberBand(dc, diagram.m_left - 4, diagram.m_top - 4, diagram.m_right - diagram.m_left + 1 + 7,
                   diagram.m_bottom - diagram.m_top + 1 + 7);
    dc.SetUserScale(sx, sy);
}

// The difference text wins only while the position marker is visible. An empty position text
// clears the field, even if a difference text exists.
void TKVGraphControl::ShowMarkerReadout()
{
    KVDiagObj& diagram = Diagram(m_SelectedDiagram);
    wxString text;
    if (diagram.PositionReadout().Length() != 0) {
        const RVPStr& shown = diagram.DifferenceReadout().Length() != 0 && diagram.PositionMarker().IsVisible()
            ? diagram.DifferenceReadout()
            : diagram.PositionReadout();
        text = ToWxString(shown);
    }
    SetStatusField(2, text);
}
