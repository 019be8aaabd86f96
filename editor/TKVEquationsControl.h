// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ZahlFormatObj.h"
#include "embed/TKVTabParentControl.h"

class TKVChildEdit;
class wxPaintEvent;

/// TKVEquationsControl: an equations window embedded in the document
/// editor, a resizeable frame with a black border around an editor of its
/// own (a TKVChildEdit 10 pixels inside). Return or an arrow key on the
/// selected frame put the caret into the editor; with Ctrl the arrows move
/// and size the frame as for every embedded window.
class TKVEquationsControl : public TKVTabParentControl {
public:
    TKVEquationsControl() = default;

    /// Creates the frame and its editor; liveScroll: the editor's text
    /// follows its scroll thumb while dragged.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const ZahlFormatObj& numberFormat, bool liveScroll);
    /// The editor window inside the frame (id 1, name "Equations").
    void CreateEditor(const ZahlFormatObj& numberFormat, bool liveScroll, const wxSize& size);
    /// Makes editor the inner child and places it 10 pixels inside.
    void SetEditor(TKVChildEdit* editor);
    TKVChildEdit* GetEditor() const;

    /// The lines of the editor with their style codes, joined by "\r\n".
    void GetText(RVPStr& text) const;

    /// The frame at size into dc, and with printing the editor's visible
    /// lines at zoom 1 inside it.
    void Draw(wxDC& dc, bool printing, const wxSize& size) override;
    /// Width / height of the client area.
    double GetAspectRatio() override;

protected:
    void OnKeyDown(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnKillFocus(wxFocusEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TKVEquationsControl);
    wxDECLARE_EVENT_TABLE();
};
