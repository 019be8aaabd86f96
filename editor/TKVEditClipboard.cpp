// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: copy, cut and paste through the system clipboard, and the picture
// of the selected lines that goes with a copy.
#include "editor/TKVEdit.h"

#include "editor/KVEditTextData.h"
#include "editor/TKVEditPainter.h"
#include "platform/KVClipboardFormats.h"
#include "platform/KVClipboardWatch.h"
#include "platform/KVMetafileDC.h"
#include "platform/KVMetafileDataObject.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>

namespace {

/// Keeps the selection's macro switch off while the clipboard works: a copy
/// or paste records no selection changes of its own.
class MacroSwitchOff {
public:
    explicit MacroSwitchOff(SelectionRecord& selection)
        : m_selection(selection)
        , m_saved(selection.MacroSwitch())
    {
        // The old value was read in the initialiser list before this call, so nested guards each
        // put back what they found, not simply "on".
        m_selection.SetMacroSwitch(false);
    }
    // Restoring here covers every way out of the scope, including the early returns in PasteText.
    ~MacroSwitchOff() { m_selection.SetMacroSwitch(m_saved); }
    MacroSwitchOff(const MacroSwitchOff&) = delete;
    MacroSwitchOff& operator=(const MacroSwitchOff&) = delete;

private:
    SelectionRecord& m_selection;
    bool m_saved;
};

/// The picture with its alpha recovered from two renderings of the same
/// drawing, one on white and one on black: a pixel that the drawing covers
/// fully is the same on both, one it leaves free differs by 255.
wxImage Matte(const wxImage& onWhite, const wxImage& onBlack)
{
    // Both renderings must have the same size, since the loops take their bounds from this one and
    // read the other at the same coordinates.
    const int w = onWhite.GetWidth();
    const int h = onWhite.GetHeight();
    wxImage out(w, h);
    out.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int r0 = onBlack.GetRed(x, y), g0 = onBlack.GetGreen(x, y), b0 = onBlack.GetBlue(x, y);
            const int spread =
                (onWhite.GetRed(x, y) - r0) + (onWhite.GetGreen(x, y) - g0) + (onWhite.GetBlue(x, y) - b0);
            // The difference is averaged over the three channels. Half-covered red gives
            // (255,127,127) on white and (128,0,0) on black: spread 381, a third is 127, alpha
            // 128. The clamp keeps renderings that differ unevenly inside the byte range.
            const int alpha = std::clamp(255 - spread / 3, 0, 255);
            // A free pixel has no colour to recover, and the division below would be by zero.
            if (alpha == 0) {
                out.SetRGB(x, y, 0, 0, 0);
            } else {
                // On black a channel holds colour times alpha / 255, so this undoes the scaling:
                // 128 * 255 / 128 = 255 for the half-covered red. The cap is needed because one
                // channel can exceed the averaged alpha.
                out.SetRGB(x, y, static_cast<unsigned char>(std::min(255, r0 * 255 / alpha)),
                           static_cast<unsigned char>(std::min(255, g0 * 255 / alpha)),
                           static_cast<unsigned char>(std::min(255, b0 * 255 / alpha)));
            }
            out.SetAlpha(x, y, static_cast<unsigned char>(alpha));
        }
    return out;
}

// A clipboard that cannot be opened counts as offering no text.
bool OffersText()
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    return (wxTheClipboard->IsSupported(KVClipboardFormats::TextData()) ||
            wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT));
}

} // namespace

// Borrows the editor's own layout state: the lines are laid out at zoom 1, drawn three times, then
// laid out again with the saved values. An empty range after clamping returns a picture with
// neither part set, which PutSelection checks for.
TKVEdit::SelectionPicture TKVEdit::RenderLinesPicture(int first, int last)
{
    SelectionPicture picture;
    first = std::max(1, first);
    last = std::min(m_model.LineCount(), last);
    if (first > last)
        return picture;
    // An open measuring context is closed before the zoom changes and reopened at the end, so the
    // caller finds it as it was.
    const bool open = IsCalculating();
    if (open)
        EndCalc();
    const float fontZoom = GetFontZoom();
    const float positionZoom = GetPositionZoom();
    const int unit = GetHalfLineUnit();
    const int charWidth = GetZoomedCharWidth();
    const int scrollX = m_scrollX;
    const int widest = m_widestLineWidth;
    const wxPoint caretPos = m_caretPos;
    const TextPos previousCaret = m_model.Selection().PreviousCaret;

    // The lines laid out again at zoom 1, with the text's left edge at x = 0.
    SetFontZoom(1.0f);
    SetPositionZoom(1.0f);
    SetHalfLineUnit(HalfLineUnitFor(1.0f));
    SetZoomedCharWidth(GetMetrics().charWidth);
    BeginCalc();
    SetFonts(u'0', 0, true);
    DoLayoutLines(first, last, false);
    const int u = GetHalfLineUnit();
    int width = 1;
    int height = 0;
    // Widths and heights are valid for zoom 1 only after the layout above. A line of 2 units at u
    // = 8 adds 16 pixels.
    for (int k = first; k <= last; ++k) {
        width = std::max(width, m_model.ReadLine(k).Width + 2);
        height += LineUnits(k) * u;
    }
    height = std::max(height, 1);
    // Text is drawn at x + 10 - scroll position, so a scroll of 10 puts layout x 0 at pixel 0.
    m_scrollX = kTextLeft;
    m_painting = true;
    // One routine serves the metafile and both bitmaps, because Matte compares them pixel by pixel
    // and needs identical drawings.
    auto draw = [&](wxDC& dc) {
        TKVEditPainter painter(*this, &dc);
        painter.SetPictureMode();
        int y = 0;
        for (int k = first; k <= last; ++k) {
            painter.DrawLine(k, y);
            y += LineUnits(k) * u;
        }
    };
    {
        KVMetafileDC dc(width, height);
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        draw(dc);
        picture.metafile = dc.Close();
    }
    wxImage rendered[2];
    for (int pass = 0; pass < 2; ++pass) {
        wxBitmap bitmap(width, height, 24);
        {
            // The inner block ends the context before the conversion, so the bitmap is no longer
            // selected into it when its pixels are read.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(pass == 0 ? *wxWHITE_BRUSH : *wxBLACK_BRUSH);
            dc.Clear();
            draw(dc);
        }
        rendered[pass] = bitmap.ConvertToImage();
    }
    picture.bitmap = wxBitmap(Matte(rendered[0], rendered[1]), 32);
    m_painting = false;
    EndCalc();

    // And back to the screen's zoom.
    SetFontZoom(fontZoom);
    SetPositionZoom(positionZoom);
    SetHalfLineUnit(unit);
    SetZoomedCharWidth(charWidth);
    m_scrollX = scrollX;
    // The stored line measures are still those of zoom 1 and must be rebuilt for the screen.
    // Widest line, caret pixel and previous caret are restored only afterwards, so nothing this
    // layout does to them survives.
    DoLayoutLines(first, last, false);
    m_widestLineWidth = widest;
    m_caretPos = caretPos;
    m_model.Selection().PreviousCaret = previousCaret;
    if (open)
        BeginCalc();
    return picture;
}

namespace {

/// Copy and cut: the picture of the selected lines whole (before a cut), our
/// text and plain text of the selection; with cut the selection goes.
bool PutSelection(TKVEdit& edit, bool brackets, bool cut)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    KVEditModel& model = edit.Model();
    SelectionRecord& sel = model.Selection();
    sel.Normalise();
    const TextPos from = model.ClampPosition(sel.From);
    const TextPos to = model.ClampPosition(sel.To);
    auto* composite = new wxDataObjectComposite;
    // Must precede the text step, which removes the lines when cutting. With an empty selection
    // both ends lie on one line, so the caret line is still pictured.
    const TKVEdit::SelectionPicture picture = edit.RenderLinesPicture(from.Line, to.Line);
    if (picture.metafile)
        composite->Add(new KVMetafileDataObject(picture.metafile));
    if (picture.bitmap.IsOk())
        composite->Add(new wxBitmapDataObject(picture.bitmap));
    bool took = false;
    {
        MacroSwitchOff off(sel);
        FormatStrObj text;
        took = model.GetSelectedStyledText(text, cut, true);
        if (took)
            KVEditTextData::AddFormats(*composite, text, brackets);
    }
    if (took && cut) {
        model.MarkModified();
        if (edit.GetFirstVisibleLine() > model.LineCount())
            edit.SetTopLine(model.LineCount(), false);
        edit.EnsureCaretVisible();
        edit.UpdateScrollbarsAndRefresh(true);
    }
    wxTheClipboard->SetData(composite); // the clipboard owns it
    KVClipboardWatch::Get().Touch();
    return true;
}

} // namespace

bool TKVEdit::CopySelection(bool brackets)
{
    return PutSelection(*this, brackets, false);
}

bool TKVEdit::CutSelection()
{
    return PutSelection(*this, false, true);
}

bool TKVEdit::PasteText()
{
    MacroSwitchOff off(m_model.Selection());
    // Declared outside the block so that the text outlives the lock: the clipboard is closed again
    // before the model is changed.
    FormatStrObj text;
    {
        wxClipboardLocker lock;
        if (!lock)
            return false;
        KVEditTextData data;
        if (!wxTheClipboard->GetData(data))
            return false;
        text = data.ReceivedText();
    }
    // Returning before the insertion keeps the selection from being replaced by nothing, and lets
    // PasteOrSkip pass the event on.
    if (text.Length() == 0)
        return false;
    m_model.InsertStyledText(text, true, true, false);
    return true;
}

bool TKVEdit::CanPaste() const
{
    return KVClipboardWatch::Get().Cached(0, OffersText);
}

void TKVEdit::OnUpdatePaste(wxUpdateUIEvent& event)
{
    event.Enable(CanPaste());
}

void TKVEdit::PasteOrSkip(wxCommandEvent& event)
{
    if (!PasteText())
        event.Skip();
}
