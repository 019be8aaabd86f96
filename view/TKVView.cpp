// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "document/KVSubmoduleCache.h"
#include "document/TKVDocument.h"
#include "editor/TKVEdit.h"
#include "view/KVViewFrame.h"
#include "view/KVViewTemplate.h"

wxIMPLEMENT_DYNAMIC_CLASS(TKVView, wxView);

TKVView::TKVView()
{
    BindFunctionCommands();
}

TKVView::~TKVView() = default;

bool TKVView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    // The frame belongs to the toolkit's window tree; OnClose destroys it.
    auto* docTemplate = wxDynamicCast(doc->GetDocumentTemplate(), KVViewTemplate);
    KVViewFrame* frame = docTemplate ? docTemplate->CreateFrame(*doc, *this) : nullptr;
    if (!frame)
        return false;
    SetFrame(frame->GetFrameWindow());
    // The main editor is the frame's main window; the frame owns it.
    m_MainEditor = new TKVEdit(frame->GetFrameWindow(), kMainEditorId, wxDefaultPosition, wxDefaultSize, 0,
                               "KV_Edit_Search", ZahlFormatObj(), 4);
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
    if (KVViewFrame* frame = GetChildFrame())
        frame->LayoutChildWindows();
}

TKVDocument* TKVView::GetKVDocument() const
{
    return wxDynamicCast(GetDocument(), TKVDocument);
}

KVViewFrame* TKVView::GetChildFrame() const
{
    // Derived from the toolkit's frame pointer, which the frame clears when
    // it is destroyed, so it never points at a frame that is gone.
    return dynamic_cast<KVViewFrame*>(GetFrame());
}
