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

} // namespace

void TKVGraphControl::PrintDiagram(wxDC& dc, int width, int height)
{
    // The readouts of the crosshairs shown now: the page's layout pass
    // places the crosshairs anew.
    const bool second = m_DiagData.HasSecondPlot();
    struct Readout {
        wxString text;
        bool left;
        bool below;
    };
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
    ScaleMetrics(dc, width, height, true);
    double scaledX, scaledY;
    dc.GetUserScale(&scaledX, &scaledY);
    dc.SetUserScale(scaledX * 0.85, scaledY * 0.85);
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
        const wxSize page = GetDrawingSize(true, true);
        wxFont font(wxSize(0, second ? 250 : 125), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                    "Arial");
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        const int line = dc.GetTextExtent("Mg").y;
        const int y = page.y - page.y / 50;
        for (const Readout& r : readouts)
            dc.DrawText(r.text, r.left ? page.x / 20 : page.x / 2, r.below ? y + line : y);
        dc.SetFont(wxNullFont);
        dc.SetDeviceOrigin(origin.x, origin.y);
        dc.SetUserScale(sx, sy);
    }
    RestoreScreenLayout();
}

void TKVGraphControl::DrawPicture(wxDC& dc)
{
    const wxSize client = GetClientSize();
    ScaleMetrics(dc, client.x, client.y, false);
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

TKVGraphControl::Picture TKVGraphControl::MakePicture()
{
    const wxSize client = GetClientSize();
    const int width = std::max(client.x, 1);
    const int height = std::max(client.y, 1);
    Picture picture;
    {
        KVMetafileDC dc(width, height);
        DrawPicture(dc);
        picture.m_Metafile = dc.Close();
    }
    picture.m_Bitmap = wxBitmap(width, height, 24);
    {
        wxMemoryDC dc(picture.m_Bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawPicture(dc);
        dc.SelectObject(wxNullBitmap);
    }
    RestoreScreenLayout();
    Redraw();
    return picture;
}
