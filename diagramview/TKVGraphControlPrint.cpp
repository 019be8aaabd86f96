// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram window on other devices: printer pages with marker readouts,
// and the picture of the window for other programs.
#include "diagramview/TKVGraphControl.h"
#include "diagramview/WxDiagramSurface.h"
#include "platform/KVMetafileDC.h"

#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Puts the plot modes back however the printing pass ends.
class PlotModeRestore {
public:
    PlotModeRestore(PlotRec& first, PlotRec& second)
        : m_first(first)
        , m_second(second)
        , m_firstMode(first.m_Mode)
        , m_secondMode(second.m_Mode)
    {
    }
    ~PlotModeRestore()
    {
        m_first.m_Mode = m_firstMode;
        m_second.m_Mode = m_secondMode;
    }
    PlotModeRestore(const PlotModeRestore&) = delete;
    PlotModeRestore& operator=(const PlotModeRestore&) = delete;

private:
    PlotRec& m_first;
    PlotRec& m_second;
    int32_t m_firstMode;
    int32_t m_secondMode;
};

// A readout line under a printed diagram: diagram 1's in the left column,
// diagram 2's in the right one; the difference readout one line lower.
struct Readout {
    wxString text;
    bool left;
    bool below;
};

wxFont ReadoutFont(int size)
{
    return wxFont(wxSize(0, std::max(size, 1)), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  "Arial");
}

// The largest font size up to size (page units) at which every readout ends
// before its column's right edge: the page's right edge, or, for diagram 1's
// lines while diagram 2 has some, a little before the middle.
int FittingReadoutSize(wxDC& dc, const std::vector<Readout>& readouts, const wxSize& page, int size)
{
    const bool twoColumns = std::any_of(readouts.begin(), readouts.end(), [](const Readout& r) { return !r.left; });
    for (int attempt = 0; attempt < 4 && size > 1; ++attempt) {
        dc.SetFont(ReadoutFont(size));
        double fit = 1.0;
        for (const Readout& r : readouts) {
            const int x = r.left ? page.x / 20 : page.x / 2;
            const int right = r.left && twoColumns ? page.x / 2 - page.x / 40 : page.x;
            const int width = dc.GetTextExtent(r.text).x;
            if (width > right - x)
                fit = std::min(fit, static_cast<double>(right - x) / width);
        }
        if (fit >= 1.0)
            break;
        size = static_cast<int>(size * fit * 0.98);
    }
    return std::max(size, 1);
}

} // namespace

void TKVGraphControl::PrintDiagram(wxDC& dc, int width, int height)
{
    // The readouts of the crosshairs shown now: the page's layout pass
    // places the crosshairs anew.
    const bool second = m_DiagData.HasSecondPlot();
    std::vector<Readout> readouts;
    for (int d = 0; d < (second ? 2 : 1); ++d) {
        KVDiagObj& diagram = Diagram(d);
        const wxString position = d == 0 ? _("Diag 1 Pos :") : _("Diag 2 Pos :");
        const wxString difference = d == 0 ? _("Diag 1 Del :") : _("Diag 2 Del :");
        if (diagram.PositionMarker().IsVisible() && diagram.PositionReadout().Length() != 0)
            readouts.push_back({position + ToWxString(diagram.PositionReadout()), d == 0, false});
        if (diagram.DifferenceMarker().IsVisible() && diagram.DifferenceReadout().Length() != 0)
            readouts.push_back({difference + ToWxString(diagram.DifferenceReadout()), d == 0, true});
    }

    double sx, sy;
    dc.GetUserScale(&sx, &sy);
    const wxPoint origin = dc.GetDeviceOrigin();
    // One scale for both directions, so that text keeps its proportions on
    // any paper: the page with room for two readout lines under it takes the
    // largest area of the paper's proportions that fits. 85 % of it is
    // drawn, 10 % in from the paper's top-left corner.
    const wxSize page = GetDrawingSize(true, true);
    const auto scaleTo = [&](double s) {
        dc.SetUserScale(sx, sy);
        ScaleMetrics(dc, std::max(1, static_cast<int>(page.x * s)), std::max(1, static_cast<int>(page.y * s)), true);
        double x, y;
        dc.GetUserScale(&x, &y);
        dc.SetUserScale(x * 0.85, y * 0.85);
    };
    const int fullSize = second ? 250 : 125;
    // As far above the foot as under a single diagram: under the lower of
    // two, the proportional distance would reach into its tick labels.
    const int y = page.y - kPageHeightOne / 50;
    double scale = std::min(static_cast<double>(width) / page.x, static_cast<double>(height) / page.y);
    scaleTo(scale);
    dc.SetFont(ReadoutFont(fullSize));
    const int bottom = std::max(page.y, y + 2 * dc.GetTextExtent("Mg").y);
    scale = std::min(scale, static_cast<double>(height) / bottom);
    scaleTo(scale);
    // Lines too long for their column get a smaller font.
    const int size = FittingReadoutSize(dc, readouts, page, fullSize);
    dc.SetFont(ReadoutFont(size));
    const int line = dc.GetTextExtent("Mg").y;
    {
        PlotModeRestore restore(m_DiagData.m_Plot0, m_DiagData.m_Plot1);
        // Paper shows every help line of a logarithmic axis.
        for (PlotRec* plot : {&m_DiagData.m_Plot0, &m_DiagData.m_Plot1})
            plot->m_Mode |= PlotRec::kAllXHelpLines | PlotRec::kAllYHelpLines;
        LayoutPass(dc, true, true);
        dc.SetDeviceOrigin(origin.x + static_cast<int>(width * sx * 0.1),
                           origin.y + static_cast<int>(height * sy * 0.1));
        LayoutAndDraw(dc, false, true, false);
        WxDiagramSurface surface(dc);
        DrawDecorations(surface, true);

        // In page units, at the foot of the page.
        dc.SetFont(ReadoutFont(size));
        dc.SetTextForeground(*wxBLACK);
        for (const Readout& r : readouts)
            dc.DrawText(r.text, r.left ? page.x / 20 : page.x / 2, r.below ? y + line : y);
        dc.SetFont(wxNullFont);
        dc.SetDeviceOrigin(origin.x, origin.y);
        dc.SetUserScale(sx, sy);
    }
    RestoreScreenLayout();
}

void TKVGraphControl::DrawPicture(wxDC& dc, const wxSize& size)
{
    ScaleMetrics(dc, size.x, size.y, false);
    const wxSize page = GetDrawingSize(true, false);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetPen(wxPen(window));
    dc.SetBrush(wxBrush(window));
    dc.DrawRectangle(0, 0, page.x, page.y);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    LayoutPass(dc, true, false);
    LayoutAndDraw(dc, false, true, false);
    WxDiagramSurface surface(dc);
    DrawDecorations(surface, true);
}

wxSize TKVGraphControl::PictureBitmapSize() const
{
    // 150 dpi of the window's size on a 96 dpi screen, and never less than
    // a width that prints well across a text page.
    const wxSize client = GetClientSize();
    const int clientWidth = std::max(client.x, 1);
    const int clientHeight = std::max(client.y, 1);
    const int width = std::max(kPictureMinWidth, static_cast<int>(std::lround(clientWidth * 150.0 / 96.0)));
    const int height =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * clientHeight / clientWidth)));
    return {width, height};
}

TKVGraphControl::Picture TKVGraphControl::MakePicture()
{
    const wxSize client = GetClientSize();
    const wxSize metafile(std::max(client.x, 1), std::max(client.y, 1));
    Picture picture;
    {
        KVMetafileDC dc(metafile.x, metafile.y);
        DrawPicture(dc, metafile);
        picture.m_Metafile = dc.Close();
    }
    const wxSize bitmap = PictureBitmapSize();
    picture.m_Bitmap = wxBitmap(bitmap.x, bitmap.y, 24);
    {
        wxMemoryDC dc(picture.m_Bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawPicture(dc, bitmap);
        dc.SelectObject(wxNullBitmap);
    }
    RestoreScreenLayout();
    Redraw();
    return picture;
}
