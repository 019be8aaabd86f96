// SPDX-License-Identifier: GPL-3.0-or-later
// Typesets one formula line with the real measuring window and draws it into
// a PNG file, so that a person can look at the notation:
//   typeset_png OUT.png [FORMULA] [ZOOM]
// Needs a display (run it under xvfb-run). The drawing here is a plain
// stand-in for the editor's painter: runs on their rows, fraction bars
// through the middle of their row, brackets as tall as their group.
#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"
#include "eval/TextScanners.h"
#include "typeset/BruchCalcObj.h"
#include "typeset/BruchType.h"
#include "typeset/PositionMarker.h"
#include "typeset/TKVTextCalc.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 10;

// The editor's half-line unit for the window's font and zoom.
int HalfLineUnit(const TKVTextCalc& calc)
{
    const float zoom = calc.GetFontZoom();
    return std::max(1, static_cast<int>((calc.GetMetrics().charHeight * 1.15f * zoom + 1) * 0.5f));
}

// Typesets the line as the document editor does: the "label =" prefix is
// copied as it stands, the formula after it is typeset; a line that begins
// with "[" names itself by its label and is typeset whole. Returns the width.
int LayoutLine(BruchType& line, TKVTextCalc& calc, const ZahlFormatObj& format)
{
    line.DisplayText.Clear();
    line.ErrorPos = 0;
    line.HasError = false;
    const char16_t* source = line.SourceText.Buffer();
    int prefix = 0;
    int width = 0;
    if (source[0] != u'[') {
        bool bracketError = false;
        const int separator = FindTermSeparator(source, &bracketError);
        line.HasError = bracketError;
        if (separator >= 0) {
            prefix = separator + 1;
            while (source[prefix] == u' ')
                ++prefix;
            width = calc.MeasureMarkedRun(source, prefix, true).width;
            line.DisplayText.Append(source, static_cast<uint32_t>(prefix));
        }
    }
    if (line.HasError)
        return width;
    BruchCalcObj typesetter(&line, &format, &calc, false, true);
    bool termFlag = false;
    bool fractionFlag = false;
    width += typesetter.TypesetExpression(source + prefix, width, termFlag, fractionFlag,
                                          typesetter.GetMarkerCounter() + 1, true, prefix);
    return width;
}

void DrawBracket(wxDC& dc, char16_t ch, int x, int top, int height, int width)
{
    // A flat arc from top to bottom, bulging away from the contents.
    std::vector<wxPoint> points;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double bulge = 4.0 * t * (1.0 - t); // 0 at the ends, 1 in the middle
        const int y = top + static_cast<int>(t * height);
        const int dx = static_cast<int>(bulge * width * 0.6);
        points.emplace_back(ch == u'(' ? x + width - 1 - dx : x + dx, y);
    }
    dc.DrawLines(static_cast<int>(points.size()), points.data());
}

void Paint(wxDC& dc, const BruchType& line, TKVTextCalc& calc, int u)
{
    const int lineAbove = line.LevelsAbove.GetAt(1);
    const char16_t* text = line.DisplayText.Buffer();
    const int length = static_cast<int>(line.DisplayText.Length());
    int x = 0;
    int rowY = (lineAbove)*u;
    int group = -1;
    bool inLabel = false, inComment = false;
    dc.SetFont(*calc.GetMainFont());
    for (int pos = 0; pos < length;) {
        const PositionMarker::Item item = PositionMarker::ReadItem(text, length, pos);
        pos = item.next;
        if (item.kind == PositionMarker::Item::Kind::Marker) {
            x = line.MarkerX.GetAt(item.marker);
            rowY = (lineAbove + line.RowLevel.GetAt(item.marker)) * u;
            group = line.BracketGroup.GetAt(item.marker);
            continue;
        }
        if (item.kind == PositionMarker::Item::Kind::Bar) {
            const int w = std::max(1, 2 * u / 12);
            dc.SetPen(wxPen(*wxBLACK, w));
            x = line.MarkerX.GetAt(item.marker);
            rowY = (lineAbove + line.RowLevel.GetAt(item.marker)) * u;
            const int endX = line.MarkerX.GetAt(item.barEnd);
            const int y = rowY + u - w / 2 - 1;
            dc.DrawLine(kMargin + x + w, kMargin + y, kMargin + endX - w, kMargin + y);
            x = endX;
            continue;
        }
        const char16_t ch = item.ch;
        const wxFont* font = calc.GetMainFont();
        wxColour colour = *wxBLACK;
        if (ch == u'[' && !inComment)
            inLabel = true;
        if (ch == u'"' && !inLabel)
            inComment = !inComment;
        if (inLabel) {
            font = calc.GetLabelFont();
            colour = wxColour(0, 0, 192);
        } else if (inComment || ch == u'"') {
            font = calc.GetCommentFont();
            colour = wxColour(0, 127, 0);
        }
        dc.SetFont(*font);
        wxCoord w = 0, h = 0;
        const wxString one = ToWxString(std::u16string(1, ch).c_str());
        dc.GetTextExtent(one, &w, &h);
        const int above = group > 0 ? line.LevelsAbove.GetAt(group) : 0;
        const int below = group > 0 ? line.LevelsBelow.GetAt(group) : 0;
        if ((ch == u'(' || ch == u')') && (above || below) && !inLabel && !inComment) {
            dc.SetPen(wxPen(*wxBLACK, std::max(1, u / 5)));
            DrawBracket(dc, ch, kMargin + x, kMargin + rowY - above * u + 1, (above + below + 2) * u - 2, w);
        } else if (ch == u'[' || ch == u']' || (ch == u'"' && !inLabel)) {
            // Label brackets and quotes are shown as blanks, as they were measured.
        } else {
            dc.SetTextForeground(colour);
            dc.DrawText(one, kMargin + x, kMargin + rowY);
        }
        if (ch == u']' && inLabel)
            inLabel = false;
        x += w;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [FORMULA] [ZOOM]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const wxString formula = argc > 2 ? wxString::FromUTF8(argv[2])
                                      : wxString("[f](x) = 2*(1+x^((x+1)\\(2*x)))\\(1+x^2) - sin(x)/3 \"note\"");
    const double zoom = argc > 3 ? std::atof(argv[3]) : 2.0;

    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    int result = 0;
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "typeset"); // destroyed below
        auto* calc = new TKVTextCalc(frame, wxID_ANY); // owned by the frame
        TKVTextCalc::FontMetricStruct& metrics = calc->GetMetrics();
        TKVTextCalc::GetFontMetrics(calc, metrics, wxFont(wxFontInfo(12).FaceName("Arial")));
        calc->SetFontZoom(static_cast<float>(zoom));
        const int u = HalfLineUnit(*calc);
        calc->SetHalfLineUnit(u);

        BruchType line;
        line.SourceText = FromWxString(formula);
        ZahlFormatObj format;
        calc->BeginCalc();
        const int width = LayoutLine(line, *calc, format);
        if (line.HasError) {
            std::fprintf(stderr, "not typeset: fault at %d\n", line.ErrorPos);
            result = 1;
        } else {
            const int height = (line.LevelsAbove.GetAt(1) + line.LevelsBelow.GetAt(1) + 2) * u;
            wxBitmap bitmap(width + 2 * kMargin, height + 2 * kMargin, 24);
            {
                wxMemoryDC dc(bitmap);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                Paint(dc, line, *calc, u);
            }
            if (!bitmap.ConvertToImage().SaveFile(out, wxBITMAP_TYPE_PNG))
                result = 1;
            std::printf("%s: %d x %d pixels, %d half-line units above, %d below\n", out.c_str(), width, height,
                        line.LevelsAbove.GetAt(1), line.LevelsBelow.GetAt(1));
        }
        calc->EndCalc();
        frame->Destroy();
    }
    wxEntryCleanup();
    return result;
}
