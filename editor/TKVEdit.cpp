// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: construction, the text services, notices, painting, the caret
// and the hit test. Keys are in TKVEditKeys.cpp, layout, scrolling and zoom
// in TKVEditLayout.cpp, the mouse, the hover value and the scrollbars in
// TKVEditMouse.cpp, the commands in TKVEditCommands.cpp, the clipboard in
// TKVEditClipboard.cpp, dragging in TKVEditDrag.cpp, styles in TKVEditStyle.cpp.
#include "editor/TKVEdit.h"

#include "app/services/AppSettings.h"
#include "app/services/KVMacroSink.h"
#include "editor/KVTextDropTarget.h"
#include "editor/TKVEditPainter.h"
#include "embed/GripControl.h"
#include "embed/GripEvents.h"
#include "typeset/StyleCodes.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <climits>

// Connects the text model to a scrolling window: it paints the lines and the caret, finds the text
// position under a point, and passes the model's notices on to the parent and the macro sink.
// InitEditor registers the editor as the model's observer, and the destructor takes it off again.
// Drawing, caret placement and hit test share TKVEditPainter, which draws with a DC and only walks
// the line without one, so that all three follow one layout. Such walks run between BeginCalc and
// EndCalc, and m_painting keeps them from asking for repaints.
wxIMPLEMENT_DYNAMIC_CLASS(TKVEdit, TKVTextCalc);

// The resource names are looked up once, when the table is built.
wxBEGIN_EVENT_TABLE(TKVEdit, TKVTextCalc)
    EVT_KEY_DOWN(TKVEdit::OnKeyDown)
    EVT_CHAR(TKVEdit::OnChar)
    EVT_PAINT(TKVEdit::OnPaint)
    EVT_SIZE(TKVEdit::OnSize)
    EVT_SCROLLWIN(TKVEdit::OnScrollWin)
    EVT_MOUSEWHEEL(TKVEdit::OnMouseWheel)
    EVT_LEFT_DOWN(TKVEdit::OnLeftDown)
    EVT_LEFT_DCLICK(TKVEdit::OnLeftDClick)
    EVT_MOTION(TKVEdit::OnMotion)
    EVT_LEFT_UP(TKVEdit::OnLeftUp)
    EVT_RIGHT_UP(TKVEdit::OnRightUp)
    EVT_LEAVE_WINDOW(TKVEdit::OnLeaveWindow)
    EVT_SET_CURSOR(TKVEdit::OnSetCursor)
    EVT_MOUSE_CAPTURE_LOST(TKVEdit::OnCaptureLost)
    EVT_SET_FOCUS(TKVEdit::OnSetFocus)
    EVT_KILL_FOCUS(TKVEdit::OnKillFocus)
    EVT_TIMER(wxID_ANY, TKVEdit::OnBlink)
    EVT_MENU(XRCID("CMD_RESIZEWINDOW"), TKVEdit::OnResizeWindow)
    EVT_MENU(XRCID("CMD_SETEDITSELECTION"), TKVEdit::OnSetEditSelection)
    EVT_MENU(XRCID("CMD_EDITINSERT"), TKVEdit::OnEditInsert)
    EVT_MENU(XRCID("CMD_EDITDELETE"), TKVEdit::OnEditKey)
    EVT_MENU(XRCID("CMD_EDITBACKSPACE"), TKVEdit::OnEditKey)
    EVT_MENU(XRCID("CMD_EDITRETURN"), TKVEdit::OnEditKey)
    EVT_MENU(wxID_UNDO, TKVEdit::OnUndo)
    EVT_MENU(wxID_REDO, TKVEdit::OnRedo)
    EVT_UPDATE_UI(wxID_UNDO, TKVEdit::OnUpdateUndo)
    EVT_UPDATE_UI(wxID_REDO, TKVEdit::OnUpdateRedo)
    EVT_MENU(wxID_COPY, TKVEdit::OnCopy)
    EVT_MENU(XRCID("CMD_COPYBRACKETS"), TKVEdit::OnCopyBrackets)
    EVT_MENU(wxID_CUT, TKVEdit::OnCut)
    EVT_UPDATE_UI(wxID_COPY, TKVEdit::OnUpdateCopy)
    EVT_UPDATE_UI(XRCID("CMD_COPYBRACKETS"), TKVEdit::OnUpdateCopy)
    EVT_UPDATE_UI(wxID_CUT, TKVEdit::OnUpdateCopy)
    EVT_MENU(XRCID("CMD_SPREADCOPY"), TKVEdit::OnSpreadsheetCopy)
    EVT_MENU(wxID_PASTE, TKVEdit::OnPaste)
    EVT_UPDATE_UI(wxID_PASTE, TKVEdit::OnUpdatePasteHere)
    EVT_MENU(wxID_SELECTALL, TKVEdit::OnSelectAll)
    EVT_MENU(XRCID("CMD_EXTENDSEL"), TKVEdit::OnExtendSelection)
    EVT_MENU(XRCID("CMD_FONTBOLD"), TKVEdit::OnFontBold)
    EVT_MENU(XRCID("CMD_FONTITALIC"), TKVEdit::OnFontItalic)
    EVT_MENU(XRCID("CMD_FONTUNDERLINE"), TKVEdit::OnFontUnderline)
    EVT_MENU(XRCID("ICM_FONTHEIGHT"), TKVEdit::OnFontHeightDialog)
    EVT_MENU(XRCID("CMD_FONTHEIGHT"), TKVEdit::OnFontHeightStep)
    EVT_MENU(XRCID("ICM_SETMODIFIED"), TKVEdit::OnSetModified)
    EVT_MENU(XRCID("ICM_DELEDIT"), TKVEdit::OnDeleteEdit)
    EVT_UPDATE_UI(XRCID("CMD_COMMENTFONT"), TKVEdit::OnUpdateFont)
    EVT_UPDATE_UI(XRCID("CMD_FONTBOLD"), TKVEdit::OnUpdateFont)
    EVT_UPDATE_UI(XRCID("CMD_FONTUNDERLINE"), TKVEdit::OnUpdateFont)
    EVT_UPDATE_UI(XRCID("CMD_FONTITALIC"), TKVEdit::OnUpdateFont)
    EVT_UPDATE_UI(XRCID("ICM_FONTHEIGHT"), TKVEdit::OnUpdateFont)
    EVT_MENU(XRCID("CMD_FRACTIONVIEW"), TKVEdit::OnDisplayFlagCommand)
    EVT_MENU(XRCID("CMD_SHOWALLBRACKETS"), TKVEdit::OnDisplayFlagCommand)
    EVT_MENU(XRCID("CMD_HIDEDIAGS"), TKVEdit::OnDisplayFlagCommand)
    EVT_MENU(XRCID("CMD_MARKLABELS"), TKVEdit::OnDisplayFlagCommand)
    EVT_UPDATE_UI(XRCID("CMD_FRACTIONVIEW"), TKVEdit::OnUpdateDisplayFlag)
    EVT_UPDATE_UI(XRCID("CMD_SHOWALLBRACKETS"), TKVEdit::OnUpdateDisplayFlag)
    EVT_UPDATE_UI(XRCID("CMD_HIDEDIAGS"), TKVEdit::OnUpdateDisplayFlag)
    EVT_UPDATE_UI(XRCID("CMD_MARKLABELS"), TKVEdit::OnUpdateDisplayFlag)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_CREATED, TKVEdit::OnGripNotify)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_MOVED, TKVEdit::OnGripNotify)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_RESIZED, TKVEdit::OnGripNotify)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_DESTROYED, TKVEdit::OnGripNotify)
wxEND_EVENT_TABLE()

TKVEdit::TKVEdit()
    : m_blinkTimer(this)
{
}

// The scrollbar, key and child-clipping styles are added to whatever the caller passes.
// wxWANTS_CHARS brings keys such as Tab and Enter to the editor instead of to dialog navigation,
// and mode 2 goes without the sunken border.
TKVEdit::TKVEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, const ZahlFormatObj& numberFormat, int mode)
    : TKVTextCalc(parent, id, pos, size,
                  style | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS | wxCLIP_CHILDREN | (mode == 2 ? 0 : wxBORDER_SUNKEN),
                  name)
    , m_numberFormat(numberFormat)
    , m_mode(mode)
    , m_blinkTimer(this)
{
    InitEditor();
}

void TKVEdit::InitEditor()
{
    // The caret is painted with the text (wxGTK3 cannot draw it over the
    // window from outside a paint event), so the toolkit's caret goes.
    SetCaret(nullptr);
    // With this style the toolkit does not erase the background, so PaintLines has to fill the
    // rectangle itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Bound on the timer object itself, so its ticks go to OnAutoScrollTimer. The table's
    // EVT_TIMER entry serves m_blinkTimer, which has this window as its owner.
    m_autoScrollTimer.Bind(wxEVT_TIMER, &TKVEdit::OnAutoScrollTimer, this);
    m_model.SetObserver(this);
    const AppSettings& settings = AppSettings::Get();
    SetLabelStyle(settings.m_labelFontStyle);
    SetCommentStyle(settings.m_commentFontStyle);
    SetLabelColour(static_cast<uint32_t>(settings.m_labelFontColour));
    SetCommentColour(static_cast<uint32_t>(settings.m_commentFontColour));
    SetDropTarget(new KVTextDropTarget(this)); // the window owns it
    Clear();
    SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_ROMAN).FaceName("Times New Roman")));
    UpdateScrollbars(true, 0, true);
}

TKVEdit::~TKVEdit()
{
    // Timers and observer are disconnected first, so that no tick or model notice arrives while
    // the members are being destroyed.
    m_blinkTimer.Stop();
    m_autoScrollTimer.Stop();
    CloseValueWindow();
    m_model.SetObserver(nullptr);
}

// ---- Text services ----------------------------------------------------------

void TKVEdit::Clear()
{
    m_model.Clear();
    // Set directly instead of through PlaceCaret, which would ask for a repaint of the caret's
    // rectangle.
    m_caretPos = wxPoint(kTextLeft - 1, 0);
    m_fullRefresh = true;
    m_firstVisibleLine = 1;
    m_linesPerPage = 1;
    m_scrollX = 0;
    m_topLineY = 0;
    m_widestLineWidth = 0;
    m_locate = false;
    m_hitPoint = wxPoint(0, 0);
    m_lastScrollableLine = 1;
    m_scrollWidth = 0;
    SetPositionZoom(1.0f);
    SetFontZoom(1.0f);
    SetHalfLineUnit(HalfLineUnitFor(1.0f));
    SetZoomedCharWidth(GetMetrics().charWidth);
    SetPrintLayout(false);
    m_pageSetup.colourPrint = false;
    // Both caches hold sums for the lines just removed, so they must not outlive them.
    m_tops.Clear();
    m_guides.Clear();
}

bool TKVEdit::DeleteSelection()
{
    // When the model deletes nothing, the text is neither marked as modified nor redrawn.
    if (!m_model.DeleteSelection())
        return false;
    m_model.MarkModified();
    RefreshView(true);
    return true;
}

void TKVEdit::SetDisplayFlag(bool on, int flag, bool markModified)
{
    // flag must be a single bit: with a mask of several, one set bit would already count as on. A
    // call that changes nothing returns here without a new layout or a modified mark.
    if (((m_displayFlags & flag) != 0) == on)
        return;
    if (on)
        m_displayFlags |= flag;
    else
        m_displayFlags &= ~flag;
    if (flag == kHideEmbedded) {
        ShowEmbeddedWindows(on);
    } else {
        // The order matters: the lines get their new layout first, then the embedded windows are
        // moved, and only then can the caret's place and the scrollbars be worked out from the new
        // heights.
        DoLayoutLines(1, m_model.LineCount(), false);
        MoveEmbeddedWindows(m_scrollX);
        EnsureCaretVisible();
        UpdateScrollbarsAndRefresh(true);
    }
    if (markModified)
        m_model.MarkModified();
}

void TKVEdit::SetPageSetup(const PageSetup& requested)
{
    // Margins taken from a printer may not leave the paper.
    PageSetup setup = requested;
    EditPagination::ClampMargins(setup.paperWidth, setup.topLeftMargin.x, setup.bottomRightMargin.x);
    EditPagination::ClampMargins(setup.paperHeight, setup.topLeftMargin.y, setup.bottomRightMargin.y);
    // The comparison comes after clamping, so a request whose margins are clamped to the values
    // already in use does not mark the text as modified again.
    if (setup == m_pageSetup)
        return;
    m_pageSetup = setup;
    m_guides.Clear();
    m_model.MarkModified();
    Refresh();
}

// ---- Observer -----------------------------------------------------------------

void TKVEdit::RefreshView(bool scrollToCaret)
{
    // A hidden editor is not scrolled; its caret is only placed anew from the text position.
    if (scrollToCaret && IsShown())
        EnsureCaretVisible();
    else
        PlaceCaretFromText();
    UpdateScrollbarsAndRefresh(true);
}

void TKVEdit::Beep()
{
    wxBell();
}

void TKVEdit::NotifyModified()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_MENU, XRCID("ICM_SETMODIFIED"));
    event.SetEventObject(this);
    // Sent straight to the parent's handler, because the editor's own table has an entry for this
    // id and would take the event itself. ProcessEvent runs at once, so the parent has handled the
    // notice when this returns.
    parent->GetEventHandler()->ProcessEvent(event);
}

bool TKVEdit::IsRecording() const
{
    // An editor in mode 1 never records, even while a macro is being recorded elsewhere.
    return m_mode != 1 && KVMacroSink::Get().IsRecording();
}

void TKVEdit::RecordSelection(TextPos anchor, TextPos caret)
{
    KVMacroSink& sink = KVMacroSink::Get();
    // The command is recorded before the positions, which are its properties.
    sink.RecordCommand("CMD_SETEDITSELECTION", GetId());
    sink.AddPositionProperties(anchor.Column, anchor.Line, caret.Column, caret.Line);
}

void TKVEdit::RecordCommand(const char* commandName)
{
    KVMacroSink::Get().RecordCommand(commandName, GetId());
}

void TKVEdit::RecordText(std::u16string_view text, TextPos start)
{
    KVMacroSink::Get().RecordText(text, GetId(), start.Column, start.Line);
}

void TKVEdit::RecordChar(char16_t character, TextPos caretAfter)
{
    // The position passed is the caret after the character, whereas RecordText passes the start of
    // its text.
    KVMacroSink::Get().RecordChar(character, GetId(), caretAfter.Column, caretAfter.Line);
}

// The line tip is a child too, but no part of the text: setting the
// scrollbars while it comes and goes would move the thumb being dragged.
void TKVEdit::AddChild(wxWindowBase* child)
{
    TKVTextCalc::AddChild(child);
    if (!wxDynamicCast(child, ToolWindow))
        UpdateScrollbars(true, 0, true);
}

void TKVEdit::RemoveChild(wxWindowBase* child)
{
    // The base call comes first, so the scrollbars are worked out without the removed child.
    TKVTextCalc::RemoveChild(child);
    if (!wxDynamicCast(child, ToolWindow))
        UpdateScrollbars(true, 0, true);
}

// ---- Painting -----------------------------------------------------------------

void TKVEdit::PaintLines(wxDC& dc, const wxRect& rect)
{
    // Only the outermost caller opens and closes the calculation; when one is already open, it is
    // left open for the code that began it.
    const bool open = IsCalculating();
    if (!open)
        BeginCalc();
    // Drawing a line can place the caret, and PlaceCaret would then call RefreshRect and so cause
    // another paint. The flag stops that until the caret is drawn.
    m_painting = true;
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetPen(wxPen(window));
    dc.SetBrush(wxBrush(window));
    dc.DrawRectangle(rect);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    {
        TKVEditPainter painter(*this, &dc);
        const int count = m_model.LineCount();
        const int u = GetHalfLineUnit();
        int y = 0;
        int k = m_firstVisibleLine;
        // Lines wholly above the rectangle are only added up. With 20 px lines and a top of 45,
        // the lines at 0 and 20 are passed over and drawing starts with the line at 40.
        while (k <= count && y + LineUnits(k) * u < rect.GetTop()) {
            y += LineUnits(k) * u;
            ++k;
        }
        for (; k <= count && y <= rect.GetBottom(); ++k) {
            painter.DrawLine(k, y);
            y += LineUnits(k) * u;
        }
    }
    DrawPageGuides(dc);
    // Drawn last, so the caret lies over the text and uses the position that drawing its line may
    // just have set.
    DrawCaret(dc);
    m_painting = false;
    m_fullRefresh = true;
    if (!open)
        EndCalc();
}

void TKVEdit::DrawCaret(wxDC& dc)
{
    const bool focused = HasFocusHere();
    if (focused && m_caretBlinkOn) {
        const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
        dc.SetPen(wxPen(text));
        dc.SetBrush(wxBrush(text));
        if (m_insertMode) {
            dc.DrawRectangle(wxRect(m_caretPos, m_caretSize));
        } else {
            // A block would hide the character it stands on: a frame with a
            // thick bottom edge shows the overwrite caret instead.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(wxRect(m_caretPos, m_caretSize));
            dc.SetBrush(wxBrush(text));
            dc.DrawRectangle(m_caretPos.x, m_caretPos.y + m_caretSize.y - 2, m_caretSize.x, 2);
        }
    } else if (!focused && m_model.Selection().IsEmpty()) {
        // The grey outline marks where the caret of an unfocused editor stands.
        const int h = GetHalfLineUnit() * 10 / 6;
        const int x = m_caretPos.x;
        const int y = m_caretPos.y;
        dc.SetPen(wxPen(wxColour(127, 127, 127), 1));
        // wxDC::DrawLine leaves out the end point, so each stroke stops where the next begins. For
        // a unit of 9, h is 15 and the outline covers 2 by 15 px.
        dc.DrawLine(x, y, x + 1, y);
        dc.DrawLine(x + 1, y, x + 1, y + h - 1);
        dc.DrawLine(x + 1, y + h - 1, x, y + h - 1);
        dc.DrawLine(x, y + h - 1, x, y);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void TKVEdit::DrawPageGuides(wxDC& dc)
{
    if (IsPrintLayout())
        return;
    const wxSize client = GetClientSize();
    const wxSize ppi = GetScreenResolution();
    const wxColour grey = wxTheColourDatabase->Find("LIGHT GREY");
    dc.SetPen(wxPen(grey, 1, wxPENSTYLE_DOT));
    if (m_pageSetup.paperWidth != 0) {
        const int mm = m_pageSetup.paperWidth - m_pageSetup.topLeftMargin.x - m_pageSetup.bottomRightMargin.x;
        // Millimetres become pixels by ppi / 25.4, written in integers as 10 / 254: 160 mm at 96
        // ppi gives 604 px, and 906 px at zoom 1.5.
        const int pageWidth = static_cast<int>(static_cast<float>(mm * ppi.GetWidth() * 10 / 254) * GetPositionZoom());
        // A width of 0 would keep the loop below from ever advancing, so margins that use up the
        // paper give no vertical guides.
        if (pageWidth > 0)
            for (int x = pageWidth + kTextLeft - m_scrollX; x < client.GetWidth(); x += pageWidth)
                dc.DrawLine(x, 0, x, client.GetHeight());
    }
    if (m_pageSetup.paperHeight != 0) {
        const int mm = m_pageSetup.paperHeight - m_pageSetup.topLeftMargin.y - m_pageSetup.bottomRightMargin.y;
        // No zoom factor enters here, so the line heights are not measured in the window's
        // half-line unit but in one taken from the font metrics and the line spacing: a height of
        // 15 at spacing 1 gives 8. A unit of 0 would give every line the height 0 and no page
        // would ever fill, hence the fallback.
        const int pageHeight = mm * ppi.GetHeight() * 10 / 254;
        int unit = static_cast<int>((GetMetrics().charHeight * GetLineSpacing() + 1.0f) * 0.5f);
        if (unit == 0)
            unit = GetHalfLineUnit();
        const int firstTop = LineTop(m_firstVisibleLine);
        // Pages are walked only as far as the window shows.
        const int upTo = std::min(m_model.LineCount(), LastFullyVisibleLine(m_firstVisibleLine) + 1);
        BruchArrObj& lines = m_model.Lines();
        // The callbacks below may move the list's current position, so it is noted here and put
        // back after the walk.
        const int keep = lines.Index();
        const std::vector<int>& guides = m_guides.Guides(
            upTo, m_model.LineCount(), pageHeight, [&](int i) { return LineUnits(i) * unit; },
            [&](int i) { return m_model.IsPageBreakLine(i); });
        lines.Goto(keep);
        for (int line : guides) {
            // The guides count from the start of the text, so those above the window are passed
            // over.
            if (line < m_firstVisibleLine)
                continue;
            const int y = LineTop(line) - firstTop - 1;
            if (y <= client.GetHeight())
                dc.DrawLine(0, y, client.GetWidth(), y);
        }
    }
    dc.SetPen(wxNullPen);
}

wxBitmap TKVEdit::RenderToBitmap()
{
    const wxSize client = GetClientSize();
    // A bitmap needs at least one pixel each way, while the client area of a window not yet laid
    // out can be empty.
    wxBitmap bitmap(std::max(1, client.GetWidth()), std::max(1, client.GetHeight()), 24);
    {
        // The inner block destroys the DC, and so releases the bitmap from it, before the bitmap
        // is returned.
        wxMemoryDC dc(bitmap);
        PaintLines(dc, wxRect(client));
    }
    return bitmap;
}

void TKVEdit::OnPaint(wxPaintEvent&)
{
    // Created even when nothing is drawn: a paint handler without a paint DC leaves the area
    // invalid on some platforms, and paint events would keep coming.
    wxAutoBufferedPaintDC dc(this);
    // In the print layout the lines hold the printer's layout.
    if (IsPrintLayout())
        return;
    PaintLines(dc, GetUpdateRegion().GetBox());
}

// ---- Caret --------------------------------------------------------------------

bool TKVEdit::HasFocusHere() const
{
    // Focus in a child window does not count, so the editor then shows its unfocused caret.
    return wxWindow::FindFocus() == this;
}

void TKVEdit::PlaceCaret(int x, int y)
{
    const wxPoint pos(x, y);
    if (pos == m_caretPos)
        return;
    // The old rectangle is refreshed before the move and the new one after it, so no caret image
    // stays behind.
    if (!m_painting)
        RefreshCaretRect();
    m_caretPos = pos;
    if (!m_painting)
        RefreshCaretRect();
}

void TKVEdit::RefreshCaretRect()
{
    RefreshRect(wxRect(m_caretPos, m_caretSize).Inflate(1), false);
}

int TKVEdit::PlaceCaretFromText()
{
    const int line = m_model.Selection().Caret().Line;
    if (line < 1 || line > m_model.LineCount())
        return 0;
    const bool open = IsCalculating();
    if (!open)
        BeginCalc();
    // Without a DC nothing is drawn, but walking the line sets m_caretPos as painting does. The
    // top is made relative to the window by taking off m_topLineY.
    TKVEditPainter painter(*this, nullptr);
    const int end = painter.DrawLine(line, LineTop(line) - m_topLineY);
    if (!open)
        EndCalc();
    return end;
}

void TKVEdit::UpdateCaretShape()
{
    // Refreshed before and after the change, because the two shapes differ in width and the old
    // one must be erased too.
    RefreshCaretRect();
    const int u = GetHalfLineUnit();
    // Insert mode has a bar 2 px wide, overwrite mode a box one character wide. A unit of 9 gives
    // a height of 15.
    m_caretSize = wxSize(m_insertMode ? 2 : std::max(1, GetZoomedCharWidth()), u * 10 / 6);
    m_caretBlinkOn = true;
    RefreshCaretRect();
}

void TKVEdit::OnBlink(wxTimerEvent&)
{
    m_caretBlinkOn = !m_caretBlinkOn;
    RefreshCaretRect();
}

// ---- Hit test -------------------------------------------------------

bool TKVEdit::HitTest(const wxPoint& point, bool byCurrentLine, int& line, int& column, bool keepX)
{
    const int count = m_model.LineCount();
    const int u = GetHalfLineUnit();
    const int height = GetClientSize().GetHeight();
    // A point above or below the window is moved to its edge, so a drag that leaves the window
    // still finds a line.
    const int hy = std::min(std::max(point.y, 0), std::max(0, height));
    int top = 0;
    int k = m_firstVisibleLine;
    // With 20 px lines and hy 45, two lines are passed and the third, at top 40, is hit. The test
    // against count makes a point below the text hit the last line.
    while (k < count && top + LineUnits(k) * u <= hy) {
        top += LineUnits(k) * u;
        ++k;
    }
    k = std::min(k, count);
    line = k;
    const bool margin = point.x < 9 - m_scrollX;
    const TextPos reference = byCurrentLine ? TextPos{0, k} : m_model.Selection().Anchor();
    if (margin && !keepX) {
        // In the left margin a line at or below the reference gives its end and a line above it
        // gives column 0, so a selection reaching from the anchor takes in the whole line. With
        // byCurrentLine the reference is the line itself, so the result is its end.
        column = k >= reference.Line ? m_model.VisibleLength(k) : 0;
        return true;
    }
    // The line is walked without drawing; the nearest column boundary on the
    // row under the point wins.
    std::vector<TKVEditPainter::Boundary> boundaries;
    const bool open = IsCalculating();
    if (!open)
        BeginCalc();
    {
        // The walk can change the caret's pixel position and PreviousCaret. Both are put back
        // afterwards, so a hit test leaves the caret where it was.
        SelectionRecord saved(m_model.Selection());
        const wxPoint caretPos = m_caretPos;
        TKVEditPainter painter(*this, nullptr);
        painter.CollectBoundaries(&boundaries);
        m_painting = true;
        painter.DrawLine(k, top);
        m_painting = false;
        m_caretPos = caretPos;
        m_model.Selection().PreviousCaret = saved.PreviousCaret;
    }
    if (!open)
        EndCalc();
    column = 0;
    long best = LONG_MAX;
    for (const TKVEditPainter::Boundary& b : boundaries) {
        if (b.column < 0)
            continue;
        // The distance to the row, which is 2 * u high, and 0 inside it. For u 10 and a row at 40,
        // a point at y 65 gives 65 - 40 - 20 + 1 = 6.
        const int dyRow = point.y < b.rowTop ? b.rowTop - point.y
            : point.y >= b.rowTop + 2 * u    ? point.y - b.rowTop - 2 * u + 1
                                             : 0;
        // The large factor puts the row before the column: one pixel off the row weighs more than
        // any x distance on a screen. On a tie the boundary collected first stays.
        const long score = static_cast<long>(dyRow) * 100000L + std::abs(point.x - b.x);
        if (score < best) {
            best = score;
            column = b.column;
        }
    }
    // Also covers an empty list of boundaries, where column is still 0.
    column = std::min(column, m_model.VisibleLength(k));
    return margin;
}

// ---- Size and scrollbars ------------------------------------------------------------

void TKVEdit::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // A plain line is two half-line units high: 600 px with a unit of 9 gives 33 lines. The lower
    // limit of 1 prevents a division by zero.
    m_linesPerPage = GetClientSize().GetHeight() / (2 * std::max(1, GetHalfLineUnit()));
    UpdateScrollbars(true, 0, true);
    Refresh(false);
}
