// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: the commands on the windows embedded in the main editor (new
// diagram and equations window, paste of pictures and diagrams, delete),
// the editor font and the page break.
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "app/services/Choosers.h"
#include "app/services/KVMessages.h"
#include "app/services/MyMacroRecorder.h"
#include "diagram/DiagramImage.h"
#include "diagramview/TKVGraphControl.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"
#include "platform/KVClipboardFormats.h"
#include "platform/KVClipboardWatch.h"
#include "platform/KVMetafileDataObject.h"
#include "view/KVTopWindow.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

namespace {

// The question kind under which the clipboard watch keeps whether the
// clipboard offers something the view can embed.
constexpr int kClipboardEmbeddable = 2;

bool OffersPicture()
{
    return wxTheClipboard->IsSupported(KVMetafileDataObject::Format()) || wxTheClipboard->IsSupported(wxDF_BITMAP);
}

bool OffersEmbeddable()
{
    wxClipboardLocker lock;
    return !!lock && (OffersPicture() || wxTheClipboard->IsSupported(KVClipboardFormats::Diagram()));
}

} // namespace

// ---- New windows ---------------------------------------------------------------------

void TKVView::OnNewDiagram(wxCommandEvent&)
{
    NewDiagram();
}

void TKVView::OnNewEquations(wxCommandEvent&)
{
    if (CreateEquationsWindow(wxPoint(100, 100), wxSize(100, 100), nullptr, nullptr, nullptr, nullptr, nullptr))
        MarkModified();
}

void TKVView::CollectAllFunctions()
{
    // The function collection answers the diagrams' request; asked the same
    // way, it fills the document's list from every main-editor line.
    wxCommandEvent request(wxEVT_MENU, XRCID("ICM_GETFUNKTIONS"));
    request.SetEventObject(this);
    wxView::TryBefore(request) || TryHereOnly(request);
}

// ---- Delete ----------------------------------------------------------------------------

void TKVView::OnDeleteWindow(wxCommandEvent& event)
{
    // A queued request may name a window that is gone already (two quick
    // Deletes): the object is compared with the editor's children before it
    // is used at all.
    TKVEditSearch* editor = GetMainEditor();
    const wxObject* object = event.GetEventObject();
    if (!editor || !object)
        return;
    wxWindow* window = nullptr;
    for (wxWindow* child : editor->GetChildren())
        if (static_cast<const wxObject*>(child) == object)
            window = child;
    if (!window)
        return;
    if ((AppSettings::Get().m_options & kOptConfirmDelete) && !MyMacroRecorder::Get()->IsPlaying()) {
        const int answer = KVMessageBox(_("Delete active window ?\n\nThis command cannot be undone !"), "Kalvora",
                                        wxYES_NO | wxICON_QUESTION | wxCENTRE, KVTopWindow());
        if (answer != wxYES)
            return;
    }
    DeleteEmbeddedWindow(window);
}

void TKVView::DeleteEmbeddedWindow(wxWindow* window)
{
    // The active diagram and the last focused editor are weak references:
    // they let go of the window as it goes. The editor renumbers at the
    // window's notice.
    window->Destroy();
    MarkModified();
}

// ---- Paste -----------------------------------------------------------------------------

void TKVView::OnPaste(wxCommandEvent& event)
{
    TKVEditSearch* editor = GetMainEditor();
    if (!editor)
        return;
    TKVGraphControl* diagram = GetActiveDiagram();
    if (diagram && wxWindow::FindFocus() == diagram) {
        diagram->GetEventHandler()->ProcessEvent(event);
        return;
    }
    bool offersPicture = false;
    bool offersText = false;
    bool ownText = false;
    {
        wxClipboardLocker lock;
        if (!!lock) {
            offersPicture = OffersPicture();
            offersText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
            ownText = wxTheClipboard->IsSupported(KVClipboardFormats::TextData());
        }
    }
    const wxString graphics = _("Graphics");
    const wxString text = _("Text");
    bool chosePicture = false;
    if (offersPicture && offersText && !ownText) {
        wxArrayString offers;
        offers.push_back(graphics);
        offers.push_back(text);
        const int choice =
            KVMessages::Get().Choose(_("Select clipboard format to insert"), _("Insert data"), offers, 0, editor);
        // Cancel chooses nothing, and the text is pasted as without a choice.
        chosePicture = choice >= 0 && offers[choice] != text;
    }
    if (!editor->CanPaste() || chosePicture) {
        wxClipboardLocker lock;
        if (!lock)
            return;
        if (wxTheClipboard->IsSupported(KVClipboardFormats::Diagram())) {
            if (PasteDiagram())
                MarkModified();
        } else if (InsertClipboardPicture()) {
            MarkModified();
        }
        return;
    }
    if (TKVEdit* focused = wxDynamicCast(wxWindow::FindFocus(), TKVEdit))
        focused->PasteOrSkip(event);
}

bool TKVView::PasteDiagram()
{
    // The clipboard is open.
    if (!m_Data)
        return false;
    wxCustomDataObject image(KVClipboardFormats::Diagram());
    if (!wxTheClipboard->GetData(image))
        return false;
    DiagDataArrObj& list = *m_Data->m_DiagramList;
    list.Add();
    DiagDataObj& record = list.Current();
    // The copied diagram's settings, at the place of a new diagram.
    const DiagDataObj fresh(record);
    if (!DiagramImage::Read(static_cast<const uint8_t*>(image.GetData()), image.GetSize(), record)) {
        list.DeleteCurrent();
        return false;
    }
    record.m_WinXPos = fresh.m_WinXPos;
    record.m_WinYPos = fresh.m_WinYPos;
    record.m_WinWidth = fresh.m_WinWidth;
    record.m_WinHeight = fresh.m_WinHeight;
    list.Goto(list.Count() - 1);
    return CreateDiagramWindow(list, false) != nullptr;
}

void TKVView::OnUpdatePaste(wxUpdateUIEvent& event)
{
    TKVGraphControl* diagram = GetActiveDiagram();
    if (diagram && wxWindow::FindFocus() == diagram) {
        diagram->GetEventHandler()->ProcessEvent(event);
        return;
    }
    TKVEditSearch* editor = GetMainEditor();
    event.Enable((editor && editor->CanPaste()) ||
                 KVClipboardWatch::Get().Cached(kClipboardEmbeddable, OffersEmbeddable));
}

// ---- Font and page break ---------------------------------------------------------------

void TKVView::TakeEditorFont(TKVEdit* editor, const FontRec& font)
{
    ApplyFontRecord(editor, font);
    if (editor == GetMainEditor()) {
        m_Font = font;
        if (m_Data)
            m_Data->m_EditorFont = font;
    }
    MarkModified();
}

void TKVView::OnEditFontDialog(wxCommandEvent&)
{
    TKVEdit* editor = wxDynamicCast(wxWindow::FindFocus(), TKVEdit);
    if (!editor)
        return;
    FontRec font;
    ReadFontRecord(editor, font);
    ChooseFont(GetMainEditor(), font, _("Function editor"));
    TakeEditorFont(editor, font);
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    if (recorder->IsRecording()) {
        recorder->RecordCommand("CMD_EDITFONT", editor->GetId());
        if (KVXmlNode* step = recorder->GetCurrentElement())
            KVDaten::WriteFontElement(step, font);
    }
}

void TKVView::OnReplayEditFont(wxCommandEvent& event)
{
    TKVEdit* editor = wxDynamicCast(wxWindow::FindFocus(), TKVEdit);
    if (!editor)
        return;
    FontRec font;
    if (const auto* step = static_cast<const KVXmlNode*>(event.GetClientData()))
        KVDaten::ReadFontElement(step, font);
    TakeEditorFont(editor, font);
}

void TKVView::OnPageBreak(wxCommandEvent&)
{
    if (TKVEditSearch* editor = GetMainEditor())
        editor->InsertPageBreak();
}
