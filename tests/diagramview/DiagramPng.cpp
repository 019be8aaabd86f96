// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the sample diagram (two Y axes, a logarithmic X axis, three graphs
// with symbols, a legend) with a crosshair on the first graph's maximum into
// a PNG file, so that a person can look at it:
//   diagram_png OUT.png [WIDTH HEIGHT ZOOM]
// Needs a display (run it under xvfb-run).
#include "diagramview/DiagramPicture.h"

#include "SampleDiagram.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [WIDTH HEIGHT ZOOM]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const int width = argc > 2 ? std::atoi(argv[2]) : 800;
    const int height = argc > 3 ? std::atoi(argv[3]) : 560;
    const double zoom = argc > 4 ? std::atof(argv[4]) : 0.07;
    if (width < 50 || height < 50 || width > 10000 || height > 10000 || !(zoom > 0.0 && zoom <= 10.0)) {
        std::fprintf(stderr, "width and height 50..10000, zoom above 0 up to 10\n");
        return 2;
    }

    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    int result = 0;
    {
        DiagDataObj data;
        FillSampleDiagram(data);
        DiagramPicture picture;
        picture.Render(data, width, height, zoom);
        picture.Painter().Diagram(0).MoveMarker(KVDiagObj::kMaximum, 0);
        wxBitmap bitmap(width, height, 24);
        {
            wxMemoryDC dc(bitmap);
            picture.Paint(dc);
        }
        if (!bitmap.ConvertToImage().SaveFile(out, wxBITMAP_TYPE_PNG))
            result = 1;
        const KVDiagObj& diagram = picture.Painter().Diagram(0);
        std::printf("%s: %d x %d pixels, plot area %d..%d x %d..%d, crosshair%s\n", out.c_str(), width, height,
                    diagram.m_left, diagram.m_right, diagram.m_top, diagram.m_bottom,
                    RVPStr(picture.Painter().Diagram(0).PositionReadout()).Length() ? " placed" : " missing");
    }
    wxEntryCleanup();
    return result;
}
