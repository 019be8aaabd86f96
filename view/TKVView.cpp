// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/TKVView.h"

#include "app/KVMDIChildFrame.h"
#include "app/MyApp.h"
#include "app/services/AppSettings.h"
#include "document/TKVDocument.h"
#include "editor/TKVEdit.h"

wxIMPLEMENT_DYNAMIC_CLASS(TKVView, wxView);

bool TKVView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    // The frame belongs to the toolkit's window tree; OnClose destroys it.
    KVMDIChildFrame* frame = wxGetApp().CreateChildFrame(doc, this);
    if (!frame)
        return false;
    SetFrame(frame);
    // The main editor is the frame's main window; the frame owns it.
    m_MainEditor = new TKVEdit(frame, kMainEditorId, wxDefaultPosition, wxDefaultSize, 0, "KV_Edit_Search",
                               ZahlFormatObj(), 4);
    m_MainEditor->SetDisplayFlag((AppSettings::Get().m_editFlags & 1) != 0, TKVEdit::kLiveScroll, false);
    frame->SetMainWindow(m_MainEditor);
    m_MainEditor->SetFocus();
    return true;
}

void TKVView::OnDraw(wxDC*)
{
    // The view's windows paint themselves.
}

bool TKVView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    if (deleteWindow && GetFrame()) {
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}

void TKVView::BuildViewFromDocument(bool addDefaultDiagram)
{
    m_DefaultDiagramRequest = addDefaultDiagram ? 1 : 0;
    if (KVMDIChildFrame* frame = GetChildFrame())
        frame->LayoutChildWindows();
}

TKVDocument* TKVView::GetKVDocument() const
{
    return wxDynamicCast(GetDocument(), TKVDocument);
}

KVMDIChildFrame* TKVView::GetChildFrame() const
{
    return wxDynamicCast(GetFrame(), KVMDIChildFrame);
}
