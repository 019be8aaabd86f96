// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVPrintOut.h"

#include "diagramview/TKVGraphControl.h"
#include "editor/TKVEdit.h"
#include "embed/GripControl.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/intl.h>

#include <algorithm>
#include <memory>

// Prints an editor on as many pages as its pagination yields, and a diagram or embedded control on
// one. GetPageInfo paginates first and records in m_PageContent which pages hold something;
// OnBeginPrinting paginates again for the printer but keeps that list. Page numbers seen by the
// toolkit count only the filled pages, and OnPrintPage maps them back to pagination pages. Entry 0
// of the list is a placeholder, so real pages start at index 1.
KVPrintOut::KVPrintOut(wxWindow* window, const wxString& title)
    : wxPrintout(title)
    , m_Window(window)
    , m_PageContent(2, false)
    , m_Date(wxDateTime::Today())
{
    m_PageContent[1] = true;
}

KVPrintOut::~KVPrintOut() = default;

bool KVPrintOut::IsEditor() const
{
    return wxDynamicCast(m_Window.get(), TKVEdit) != nullptr;
}

wxString KVPrintOut::HeaderDate(const wxDateTime& date)
{
    // The toolkit counts months from 0, so March is 2 and prints as 03.
    return wxString::Format("%02hi.%02hi.%4i", static_cast<short>(date.GetDay()),
                            static_cast<short>(date.GetMonth() - wxDateTime::Jan + 1), date.GetYear());
}

int KVPrintOut::GetPrintedPages() const
{
    // The list must never be empty, as the count starts behind the placeholder.
    return static_cast<int>(std::count(m_PageContent.begin() + 1, m_PageContent.end(), true));
}

void KVPrintOut::CountPages(wxDC* dc)
{
    m_PageCount = 1;
    auto* editor = wxDynamicCast(m_Window.get(), TKVEdit);
    if (!editor) {
        m_PageContent.assign(2, false);
        m_PageContent[1] = true;
        return;
    }
    // Only the count on the editor's own context builds the list: the
    // printer's pass in OnBeginPrinting keeps the pages GetPageInfo reported.
    std::unique_ptr<wxClientDC> own;
    if (!dc)
        own = std::make_unique<wxClientDC>(editor);
    const bool rebuild = own != nullptr;
    // Print layout is still on when this method returns; OnEndPrinting switches it off.
    const int unit = editor->BeginPrintLayout();
    m_PageCount = 0;
    int position = 1;
    int start = 1;
    if (rebuild)
        m_PageContent.assign(1, false);
    // Paginate returns 0 after the last page; each pass finds one page.
    for (;;) {
        // The pass that returns 0 has still found the last page, so it is counted and recorded
        // before the loop ends. Blank pages count here too, unlike in GetPrintedPages.
        ++m_PageCount;
        const int previous = start;
        bool hasText = false;
        start = editor->Paginate(unit, position, &hasText);
        if (rebuild)
            m_PageContent.push_back(hasText || editor->PrintChildrenOnPage(position, previous, start, unit));
        if (start <= 0)
            break;
    }
}

void KVPrintOut::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    if (!IsEditor()) {
        *minPage = 1;
        *maxPage = 1;
        *pageFrom = 0;
        *pageTo = 0;
        return;
    }
    CountPages(nullptr);
    // Leaves the print layout that CountPages entered; the job enters it again in OnBeginPrinting.
    OnEndPrinting();
    const int pages = GetPrintedPages();
    *minPage = 1;
    *maxPage = pages;
    *pageFrom = 0;
    *pageTo = pages;
}

void KVPrintOut::OnPreparePrinting()
{
    wxPrintout::OnPreparePrinting();
    if (wxDC* dc = GetDC(); dc && m_Prepare)
        m_Prepare(*dc);
}

void KVPrintOut::OnBeginPrinting()
{
    wxPrintout::OnBeginPrinting();
    if (wxDC* dc = GetDC()) {
        ScaleDC(*dc);
        CountPages(dc);
    }
}

void KVPrintOut::OnEndPrinting()
{
    // The layout test lets this run both from GetPageInfo and at the end of the job without ending
    // a layout twice.
    if (auto* editor = wxDynamicCast(m_Window.get(), TKVEdit); editor && editor->IsPrintLayout())
        editor->EndPrintLayout();
    wxPrintout::OnEndPrinting();
}

bool KVPrintOut::HasPage(int page)
{
    return page > 0 && page <= GetPrintedPages();
}

void KVPrintOut::ScaleDC(wxDC& dc)
{
    int w = 0, h = 0, pw = 0, ph = 0, printerX = 0, printerY = 0, screenX = 0, screenY = 0;
    dc.GetSize(&w, &h);
    GetPageSizePixels(&pw, &ph);
    GetPPIPrinter(&printerX, &printerY);
    GetPPIScreen(&screenX, &screenY);
    if (pw <= 0 || ph <= 0 || screenX <= 0 || screenY <= 0)
        return;
    // Makes one drawing unit a screen pixel at true size: a 600 dpi printer and a 96 dpi screen
    // give 6.25. A preview bitmap half as wide as the page halves that to 3.125.
    dc.SetUserScale(static_cast<double>(w) * printerX / screenX / pw, static_cast<double>(h) * printerY / screenY / ph);
}

// With pages 1 and 3 filled and page 2 blank, printed page 2 is pagination page 3. A number past
// the filled pages falls back to the last entry, and a list with only the placeholder gives 0, for
// which no editor page is printed.
int KVPrintOut::PaginationPageOf(int page) const
{
    int found = 0;
    const int entries = static_cast<int>(m_PageContent.size());
    for (int n = 1; n < entries; ++n) {
        if (m_PageContent[n] && ++found == page)
            return n;
    }
    return entries > 1 ? entries - 1 : 0;
}

void KVPrintOut::PrintPicture(wxDC& dc, wxWindow& window, int w, int h, double sx, double sy)
{
    // The cast is unchecked and relies on OnPrintPage having tested the class.
    auto& control = static_cast<GripControl&>(window);
    double aspect = control.GetAspectRatio();
    if (aspect <= 0.0) {
        // Controls that keep no proportions print as they stand.
        const wxSize size = control.GetSize();
        aspect = size.y > 0 ? static_cast<double>(size.x) / size.y : 1.0;
    }
    if (aspect <= 0.0 || h <= 0)
        return;
    int width = 0, height = 0;
    // The side that limits the picture gets 80 percent of the page. On a page of 800 by 1000,
    // aspect 2 gives 640 by 320, and aspect 0.5 gives 400 by 800.
    if (static_cast<double>(w) / h > aspect) {
        height = static_cast<int>(h * 0.8);
        width = static_cast<int>(height * aspect);
    } else {
        width = static_cast<int>(w * 0.8);
        height = static_cast<int>(width / aspect);
    }
    dc.SetDeviceOrigin(static_cast<int>(w * sx * 0.1), static_cast<int>(h * sy * 0.1));
    control.Draw(dc, true, wxSize(width, height));
    // The header is placed from the page corner, so the picture's offset must be gone before it is
    // drawn.
    dc.SetDeviceOrigin(0, 0);
}

bool KVPrintOut::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    double sx = 1.0, sy = 1.0;
    // Kept so that the scale found on entry can be put back after the page.
    dc->GetUserScale(&sx, &sy);
    ScaleDC(*dc);
    int mmW = 0, mmH = 0, screenX = 0, screenY = 0;
    GetPageSizeMM(&mmW, &mmH);
    GetPPIScreen(&screenX, &screenY);
    const long double perMm = 1.0L / 25.4L;
    // Page size in screen pixels, the unit ScaleDC sets up: 210 mm at 96 dpi gives 793.
    const int w = static_cast<int>(mmW * screenX * perMm);
    const int h = static_cast<int>(mmH * screenY * perMm);

    wxWindow* window = m_Window.get();
    if (auto* editor = wxDynamicCast(window, TKVEdit)) {
        if (const int index = PaginationPageOf(page); index > 0)
            editor->PrintPage(*dc, index);
    } else if (auto* diagram = wxDynamicCast(window, TKVGraphControl)) {
        diagram->PrintDiagram(*dc, w, h);
    } else if (window && wxDynamicCast(window, GripControl)) {
        PrintPicture(*dc, *window, w, h, sx, sy);
    }
    DrawHeader(*dc, w, h, page);
    dc->SetUserScale(sx, sy);
    return true;
}

void KVPrintOut::DrawHeader(wxDC& dc, int w, int, int page)
{
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    // Serves as both top and side margin: a width of 793 gives 19. The page number shown is the
    // printed one, so skipped blank pages leave no gap.
    const int c = w / 40;
    const wxString title = GetTitle();
    dc.DrawText(title, w / 2 - dc.GetTextExtent(title).x / 2, c);
    const wxString date = HeaderDate(m_Date);
    dc.DrawText(date, w - c - dc.GetTextExtent(date).x, c);
    dc.DrawText(wxString::Format(_("Page %i"), page), c, c);
    dc.SetFont(wxNullFont);
}
