// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TKVEditPlainView.h"

#include "editor/TKVEdit.h"
#include "typeset/StyleCodes.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/mdi.h>

wxIMPLEMENT_DYNAMIC_CLASS(TKVEditPlainView, wxTextCtrl);

wxBEGIN_EVENT_TABLE(TKVEditPlainView, wxTextCtrl)
    EVT_IDLE(TKVEditPlainView::OnIdle)
    EVT_LEFT_DOWN(TKVEditPlainView::OnMouse)
    EVT_LEFT_DCLICK(TKVEditPlainView::OnMouse)
    EVT_MOTION(TKVEditPlainView::OnMouse)
wxEND_EVENT_TABLE()

TKVEditPlainView::TKVEditPlainView() = default;

TKVEditPlainView::TKVEditPlainView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxString(), pos, size, style, wxDefaultValidator, "text")
{
    SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("Arial")));
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    // The sample has a capital and a descender, so the height covers both. The font is set on the
    // dc first, or another font would be measured.
    dc.GetTextExtent("Mg", &w, &h, &descent, &leading);
    // A native entry needs room for its frame around the text line.
    const int height = std::max(h + leading + 1, GetBestSize().GetHeight());
    SetClientSize(GetClientSize().GetWidth(), height);
    SetMinSize(wxSize(-1, GetSize().GetHeight()));
}

// Gives null unless the focus is in an editor and this field's own frame is the active child.
// Fields in other child frames therefore clear themselves.
TKVEdit* TKVEditPlainView::FocusedEditor() const
{
    TKVEdit* editor = wxDynamicCast(wxWindow::FindFocus(), TKVEdit);
    wxMDIChildFrame* frame = wxDynamicCast(GetParent(), wxMDIChildFrame);
    wxMDIParentFrame* main = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxMDIParentFrame) : nullptr;
    if (!editor || !frame || !main || main->GetActiveChild() != frame)
        return nullptr;
    return editor;
}

void TKVEditPlainView::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    Mirror(FocusedEditor());
}

void TKVEditPlainView::Mirror(TKVEdit* editor)
{
    if (!editor) {
        // Idle events keep coming, so an already empty field is left alone.
        if (m_mirrored.Length() != 0 || !GetValue().empty()) {
            Clear();
            m_mirrored.Clear();
            m_from = m_to = 0;
        }
        return;
    }
    const int line = editor->LineOfPosition(-1);
    FormatStrObj text;
    editor->GetLineText(line, text);
    bool changed = false;
    // The comparison is made with the style codes still in the text, so stripping and setting the
    // field happen when the line has changed and not at every idle event.
    if (!(text.View() == m_mirrored.View())) {
        RVPStr plain;
        StyleCodes::StripStyleCodes(text, plain);
        ChangeValue(ToWxString(plain));
        m_mirrored = text;
        changed = true;
    }
    int from = 0, to = 0;
    editor->GetSelection(from, to);
    const int start = editor->LineStart(line);
    // Positions become relative to the line: a caret at 25 on a line starting at 20 gives 5 to 5,
    // widened to 5 to 6 to show the character at the caret. At the end of the text there is none,
    // and it stays 5 to 5.
    long f = from - start;
    long t = to - start;
    if (f == t && t < GetLastPosition())
        ++t;
    if (f != m_from || t != m_to || changed) {
        // Showing a position moves the entry's cursor and drops its
        // selection, so it comes first.
        ShowPosition(f);
        SetInsertionPoint(f);
        SetSelection(f, std::min(t, GetLastPosition()));
        m_from = f;
        // Keeps the end as computed, not cut to the field's length. A selection reaching beyond
        // this line then compares equal next time and is not set again.
        m_to = t;
    }
}

void TKVEditPlainView::OnMouse(wxMouseEvent&)
{
    // Consumed: the field only shows.
}
