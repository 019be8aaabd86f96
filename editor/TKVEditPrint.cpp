// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: the print layout, pagination, printed pages with their embedded
// windows, and drawing the visible lines into a foreign context.
#include "editor/TKVEdit.h"

#include "editor/TKVEditPainter.h"
#include "embed/GripControl.h"

#include <wx/dc.h>

#include <algorithm>

/// What the print operations change and give back: the screen state of the
/// editor around a page drawn at zoom 1.
struct TKVEdit::PrintSave {
    int firstVisibleLine = 1;
    int scrollX = 0;
    bool locate = false;
    bool painting = false;
    bool fullRefresh = true;
    float fontZoom = 1.0f;
    float positionZoom = 1.0f;
    int unit = 1;
    int zoomedCharWidth = 1;
    FontMetricStruct metrics;
    TextPos anchor;
    TextPos caret;
    TextPos previousCaret;
    bool macroSwitch = true;
    wxPoint caretPos;
};

namespace {

int MmToPixels(int mm, int ppi)
{
    // An inch is 25.4 mm, hence 10 / 254 in whole numbers. The result is cut down: 20 mm at 96
    // pixels per inch gives 75.
    return mm * ppi * 10 / 254;
}

} // namespace

// Pairs with RestorePrintState around a change to zoom 1. The print layout flag and the layout of
// the lines are not part of the saved state; BeginPrintLayout and EndPrintLayout look after those.
void TKVEdit::SavePrintState(PrintSave& save)
{
    save.firstVisibleLine = m_firstVisibleLine;
    save.scrollX = m_scrollX;
    save.locate = m_locate;
    save.painting = m_painting;
    save.fullRefresh = m_fullRefresh;
    save.fontZoom = GetFontZoom();
    save.positionZoom = GetPositionZoom();
    save.unit = GetHalfLineUnit();
    save.zoomedCharWidth = GetZoomedCharWidth();
    save.metrics = GetMetrics();
    const SelectionRecord& sel = m_model.Selection();
    save.anchor = sel.Anchor();
    save.caret = sel.Caret();
    save.previousCaret = sel.PreviousCaret;
    save.macroSwitch = sel.MacroSwitch();
    save.caretPos = m_caretPos;
}

void TKVEdit::RestorePrintState(const PrintSave& save)
{
    SelectionRecord& sel = m_model.Selection();
    sel.Assign(save.anchor, save.caret, false);
    sel.PreviousCaret = save.previousCaret;
    sel.SetMacroSwitch(save.macroSwitch);
    m_caretPos = save.caretPos;
    m_firstVisibleLine = save.firstVisibleLine;
    m_scrollX = save.scrollX;
    m_locate = save.locate;
    m_painting = save.painting;
    m_fullRefresh = save.fullRefresh;
    SetFontZoom(save.fontZoom);
    SetPositionZoom(save.positionZoom);
    SetHalfLineUnit(save.unit);
    SetZoomedCharWidth(save.zoomedCharWidth);
    GetMetrics() = save.metrics;
}

// Call it after SavePrintState, as it overwrites what that keeps, and before a painter is
// constructed, as the painter copies the selection. The horizontal scroll is left to the caller.
void TKVEdit::EnterPageState(int unit, int last)
{
    SetFontZoom(1.0f);
    SetPositionZoom(1.0f);
    SetHalfLineUnit(unit);
    SetZoomedCharWidth(GetMetrics().charWidth);
    m_locate = false;
    m_fullRefresh = false;
    // Parked after the last line drawn: no highlight, no caret on the page.
    SelectionRecord& sel = m_model.Selection();
    sel.SetMacroSwitch(false);
    sel.PreviousCaret = TextPos{0, m_firstVisibleLine};
    sel.Assign(TextPos{0, last + 1}, TextPos{0, last + 1}, false);
    m_painting = true;
}

wxSize TKVEdit::GetPrintableSize() const
{
    const wxSize ppi = GetScreenResolution();
    const PageSetup& s = m_pageSetup;
    return wxSize(EditPagination::PrintableLength(s.paperWidth, s.topLeftMargin.x, s.bottomRightMargin.x, ppi.x),
                  EditPagination::PrintableLength(s.paperHeight, s.topLeftMargin.y, s.bottomRightMargin.y, ppi.y));
}

EditPagination::Geometry TKVEdit::PageGeometry(int unit) const
{
    const wxSize page = GetPrintableSize();
    EditPagination::Geometry g;
    g.lines = const_cast<KVEditModel&>(m_model).LineCount();
    // The scrollable lines can outnumber the text lines, so pages may go on below the last line of
    // text.
    g.scrollLines = std::max(g.lines, m_lastScrollableLine);
    g.scrollWidth = m_scrollWidth;
    g.pageWidth = page.x;
    g.pageHeight = page.y;
    // A unit of 0 or less stands for the editor's current one. During printing the print unit has
    // to be passed, because the editor is back at its screen unit between pages.
    g.unit = unit > 0 ? unit : GetHalfLineUnit();
    return g;
}

EditPagination::LineSource TKVEdit::PageLines()
{
    return {[this](int i) { return LineUnits(i); }, [this](int i) { return m_model.ReadLine(i).Width; },
            [this](int i) { return m_model.IsPageBreakLine(i); }};
}

int TKVEdit::PageScrollX(int column) const
{
    const int left = MmToPixels(m_pageSetup.topLeftMargin.x, GetScreenResolution().x);
    // The painter draws at layout x + kTextLeft - scroll, so this scroll puts the column's first
    // pixel on the left margin. With a margin of 75 and a page 600 wide, layout x 0 lands at 75 in
    // column 0, and layout x 600 lands at 75 in column 1.
    return std::max(0, GetPrintableSize().x) * column - left + kTextLeft;
}

// ---- Print layout -----------------------------------------------------------

int TKVEdit::BeginPrintLayout()
{
    PrintSave save;
    SavePrintState(save);
    SetFontZoom(1.0f);
    SetPositionZoom(1.0f);
    const int unit = HalfLineUnitFor(1.0f);
    SetHalfLineUnit(unit);
    SetZoomedCharWidth(GetMetrics().charWidth);
    // A calculation already open was begun before the zoom changed, so it is closed and a new one
    // opened at zoom 1.
    if (IsCalculating())
        EndCalc();
    BeginCalc();
    DoLayoutLines(1, m_model.LineCount(), false);
    // The embedded windows stand at the screen's zoom: their reach is divided
    // back to zoom 1.
    UpdateScrollRange(save.unit, save.positionZoom);
    EndCalc();
    RestorePrintState(save);
    SetPrintLayout(true);
    // Pages worked out earlier belong to another layout of the lines.
    m_pagination.Reset();
    return unit;
}

void TKVEdit::EndPrintLayout()
{
    // The flag goes first so that the lines are laid out for the screen; the scroll range and the
    // caret then follow from the new layout.
    SetPrintLayout(false);
    m_pagination.Reset();
    DoLayoutLines(1, m_model.LineCount(), false);
    UpdateScrollRange(0, 1.0f);
    PlaceCaretFromText();
    UpdateScrollbarsAndRefresh(true);
}

// position is both input and output: it says where the page starts and is replaced by the value to
// pass for the following page. A value below 1 starts at the beginning. The return value is the
// page's next line.
int TKVEdit::Paginate(int unit, int& position, bool* hasText)
{
    const EditPagination::Page page = m_pagination.PageFrom(PageGeometry(unit), PageLines(), std::max(1, position));
    position = page.after;
    if (hasText)
        *hasText = page.hasText;
    return page.next;
}

// ---- Pages ------------------------------------------------------------------

void TKVEdit::DrawPrintLines(wxDC& dc, int first, int last, int y)
{
    const bool open = IsCalculating();
    // A calculation the caller has open is used and left open. The inner block ends the painter's
    // life before EndCalc, since the painter needs the calculation open.
    if (!open)
        BeginCalc();
    {
        TKVEditPainter painter(*this, &dc);
        const int u = GetHalfLineUnit();
        const int count = m_model.LineCount();
        // last may lie beyond the text on a page that is there for embedded windows, so it is cut
        // to the line count.
        for (int k = std::max(1, first); k <= std::min(last, count); ++k) {
            painter.DrawLine(k, y);
            y += LineUnits(k) * u;
        }
    }
    if (!open)
        EndCalc();
    dc.SetFont(wxNullFont);
}

bool TKVEdit::PrintPage(wxDC& dc, int pageNumber)
{
    // Outside a print layout this page sets one up and takes it down again. For a run of pages, a
    // surrounding BeginPrintLayout and EndPrintLayout saves laying out every line twice per page.
    // A page number that does not exist draws nothing and returns false.
    const bool ownLayout = !IsPrintLayout();
    const int unit = ownLayout ? BeginPrintLayout() : HalfLineUnitFor(1.0f);
    EditPagination::Page page;
    const EditPagination::Geometry geometry = PageGeometry(unit);
    const bool exists = m_pagination.PageNumber(geometry, PageLines(), pageNumber, page);
    if (exists) {
        PrintSave save;
        SavePrintState(save);
        const int last = page.Last(geometry.scrollLines);
        EnterPageState(unit, last);
        m_firstVisibleLine = page.first;
        m_scrollX = PageScrollX(page.column);
        const wxSize ppi = GetScreenResolution();
        const wxSize printable = GetPrintableSize();
        const wxRect clip(MmToPixels(m_pageSetup.topLeftMargin.x, ppi.x),
                          MmToPixels(m_pageSetup.topLeftMargin.y, ppi.y), std::max(0, printable.x),
                          std::max(0, printable.y));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        if (!clip.IsEmpty()) {
            dc.SetClippingRegion(clip);
            DrawPrintLines(dc, page.first, last, clip.y);
            dc.DestroyClippingRegion();
        }
        // ChildRectOnPage divides the windows' screen rectangles by the position zoom, so the
        // screen's zoom has to be back before PrintChildren. The page's scroll and unit stay in
        // force until RestorePrintState.
        SetFontZoom(save.fontZoom);
        SetPositionZoom(save.positionZoom);
        if (!(m_displayFlags & kHideEmbedded))
            PrintChildren(dc, save.scrollX, page.first, last, clip);
        RestorePrintState(save);
        dc.SetFont(wxNullFont);
    }
    if (ownLayout)
        EndPrintLayout();
    return exists;
}

// Works out where an embedded window falls on the page and tells whether it shows there. m_scrollX
// must already hold the page's scroll; the screen's scroll comes in as screenScroll.
bool TKVEdit::ChildRectOnPage(wxWindow* child, int first, int last, int screenScroll, int unit, wxRect& rect)
{
    if (!wxDynamicCast(child, GripControl))
        return false;
    const int top = LineTop(first, unit);
    const int end = LineTop(last + 1, unit);
    // Client coordinates at the screen's zoom, to page pixels at zoom 1.
    const wxRect client = child->GetRect();
    const float zoom = GetPositionZoom() > 0.0f ? GetPositionZoom() : 1.0f;
    // Undoes the screen's scroll and left edge first, then the zoom: at zoom 2 a window 100 pixels
    // wide becomes 50 wide on the page.
    rect = wxRect(static_cast<int>(static_cast<float>(client.x + screenScroll - kTextLeft) / zoom),
                  static_cast<int>(static_cast<float>(client.y + m_topLineY) / zoom),
                  static_cast<int>(static_cast<float>(client.width) / zoom),
                  static_cast<int>(static_cast<float>(client.height) / zoom));
    const wxSize ppi = GetScreenResolution();
    const int marginT = MmToPixels(m_pageSetup.topLeftMargin.y, ppi.y);
    const int marginB = MmToPixels(m_pageSetup.bottomRightMargin.y, ppi.y);
    const int marginL = MmToPixels(m_pageSetup.topLeftMargin.x, ppi.x);
    const int marginR = MmToPixels(m_pageSetup.bottomRightMargin.x, ppi.x);
    rect.x += kTextLeft - m_scrollX;
    rect.y += marginT - top;
    // The window has to touch the area inside the margins and start above the end of the page's
    // last line. One that crosses a page boundary can count on both pages.
    return rect.y <= MmToPixels(m_pageSetup.paperHeight, ppi.y) - marginB && rect.y + rect.height - 1 >= marginT &&
        rect.y < end - top + marginT && rect.x <= MmToPixels(m_pageSetup.paperWidth, ppi.x) - marginR &&
        rect.x + rect.width - 1 >= marginL;
}

bool TKVEdit::PrintChildrenOnPage(int position, int first, int next, int unit)
{
    const EditPagination::Geometry geometry = PageGeometry(unit);
    EditPagination::Page page;
    // The column is the one the page began in; Paginate remembered it.
    const int column = m_pagination.PageEndingAt(position, first, page)
        ? page.column
        : std::max(0, (position - 2) / std::max(1, geometry.scrollLines));
    // A next line of 1 means the following page starts a new column, so this page ran to the end:
    // 1 - 1 gives 0, which is replaced by the last scrollable line.
    int last = next > 0 ? next - 1 : geometry.scrollLines;
    if (last == 0)
        last = geometry.scrollLines;
    if (m_displayFlags & kHideEmbedded)
        return false;
    const int screenScroll = m_scrollX;
    // ChildRectOnPage reads the page's scroll from the member, so it is exchanged for the search
    // and put back before returning.
    m_scrollX = PageScrollX(column);
    bool found = false;
    wxRect rect;
    for (wxWindow* child : GetChildren())
        if (ChildRectOnPage(child, first, last, screenScroll, unit, rect)) {
            found = true;
            break;
        }
    m_scrollX = screenScroll;
    return found;
}

void TKVEdit::PrintChildren(wxDC& dc, int screenScroll, int first, int last, const wxRect& clip)
{
    const wxPoint origin = dc.GetDeviceOrigin();
    for (wxWindow* child : GetChildren()) {
        GripControl* grip = wxDynamicCast(child, GripControl);
        wxRect rect;
        if (!grip || !ChildRectOnPage(child, first, last, screenScroll, GetHalfLineUnit(), rect))
            continue;
        double sx = 1.0, sy = 1.0;
        dc.GetUserScale(&sx, &sy);
        // The page's clip is in page coordinates, so it is set before the origin moves. The
        // window's own clip then narrows it, as wxDC intersects clipping regions, and one
        // DestroyClippingRegion removes both.
        if (!clip.IsEmpty())
            dc.SetClippingRegion(clip);
        // The device origin is in device units, so the page pixels are multiplied by the scale: x
        // 40 at a scale of 4 moves it by 160. The window can then draw itself from (0, 0).
        dc.SetDeviceOrigin(origin.x + static_cast<int>(rect.x * sx), origin.y + static_cast<int>(rect.y * sy));
        dc.SetClippingRegion(0, 0, rect.width + 1, rect.height + 1);
        grip->Draw(dc, true, wxSize(rect.width, rect.height));
        dc.DestroyClippingRegion();
        dc.SetDeviceOrigin(origin.x, origin.y);
        dc.SetUserScale(sx, sy);
    }
}

void TKVEdit::DrawIntoDC(wxDC& dc, bool draw, const wxSize& size)
{
    if (IsPrintLayout() || !draw)
        return;
    const int unit = BeginPrintLayout();
    PrintSave save;
    SavePrintState(save);
    // The lines that fit completely into the height, from the first visible.
    const int count = m_model.LineCount();
    int last = m_firstVisibleLine - 1;
    for (int k = m_firstVisibleLine, sum = 0; k <= count; ++k) {
        // With a height of 100 and lines of 40 each, two are drawn, as the third would reach 120.
        // If even the first does not fit, last stays before it and no line is drawn.
        sum += LineUnits(k) * unit;
        if (sum > size.GetHeight())
            break;
        last = k;
    }
    EnterPageState(unit, last);
    // The scroll was in screen pixels and the lines are now at zoom 1: 300 at zoom 1.5 becomes
    // 200.
    m_scrollX = static_cast<int>(static_cast<float>(save.scrollX) / (save.positionZoom > 0 ? save.positionZoom : 1));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    {
        wxDCClipper clipper(dc, wxRect(wxPoint(0, 0), size));
        DrawPrintLines(dc, m_firstVisibleLine, last, 0);
    }
    // The screen's zoom and scroll come back first, because EndPrintLayout lays out the lines and
    // places the caret with them.
    RestorePrintState(save);
    EndPrintLayout();
}
