// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: page setup, preview and printing of the focused window.
#include "view/TKVView.h"

#include "diagramview/TKVGraphControl.h"
#include "document/TKVDocument.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"
#include "embed/GripControl.h"
#include "view/KVPrintDialogs.h"
#include "view/KVPrintOut.h"

#include <wx/app.h>
#include <wx/print.h>
#include <wx/xrc/xmlres.h>

namespace {

// Sets up, previews and prints whichever window has the focus: an editor, an embedded object of
// the main editor, or else the document's text. The window is picked before a dialog can take the
// focus, then wrapped in a printout. The print data are shared by all three commands, so a print
// or preview changes their orientation for its own run and afterwards puts the document's
// orientation back. A confirmed page setup stops diagrams from choosing their own orientation.
wxWindow* DialogParent(wxView& view)
{
    if (wxTheApp && wxTheApp->GetTopWindow())
        return wxTheApp->GetTopWindow();
    return view.GetFrame();
}

} // namespace

void TKVView::BindPrintCommands()
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PageSetup(); }, wxID_PRINT_SETUP);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PrintPreview(); }, wxID_PREVIEW);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Print(); }, wxID_PRINT);
}

// Returns null only without a main editor, or when an equations control yields no editor. A null
// focus is fine, since the casts then give null and the main editor is returned.
wxWindow* TKVView::PrintCandidate() const
{
    TKVEditSearch* editor = GetMainEditor();
    wxWindow* focus = wxWindow::FindFocus();
    if (!editor)
        return nullptr;
    // Tested first: the control itself is not what gets printed, but the editor it contains.
    if (TKVEquationsControl* equations = wxDynamicCast(focus, TKVEquationsControl))
        return wxDynamicCast(equations->GetEditor(), TKVEdit);
    if (wxDynamicCast(focus, TKVEdit))
        return focus;
    // Only a grip directly inside the main editor counts; one elsewhere falls through to the
    // document's text.
    if (focus && focus->GetParent() == editor && wxDynamicCast(focus, GripControl))
        return focus;
    // The focus in a side panel, or nowhere: the document's text.
    return editor;
}

// The caller owns the result. Each call looks at the focus again, so call it before opening a
// window that takes the focus.
KVPrintOut* TKVView::MakePrintout()
{
    wxDocument* doc = GetDocument();
    if (!doc)
        return nullptr;
    return new KVPrintOut(PrintCandidate(), doc->GetUserReadableName());
}

// A diagram with a second plot prints upright, a single one across. The test for a null candidate
// matters: without it, no candidate and no active diagram would compare equal and diagram would be
// dereferenced.
void TKVView::ChooseOrientation(wxWindow* candidate)
{
    TKVGraphControl* diagram = GetActiveDiagram();
    if (candidate && candidate == diagram && !m_OrientationChosen)
        m_PrintData->SetOrientation(diagram->m_DiagData.HasSecondPlot() ? wxPORTRAIT : wxLANDSCAPE);
}

void TKVView::RestoreOrientation()
{
    if (m_Data)
        m_PrintData->SetOrientation(m_Data->m_PageLandscape ? wxLANDSCAPE : wxPORTRAIT);
}

void TKVView::PageSetup()
{
    TKVEditSearch* editor = GetMainEditor();
    if (!editor)
        return;
    // SetPrintData copies, so the orientation has to be set on the copy afterwards, and separately
    // on m_PrintData.
    m_PageSetupData->SetPrintData(*m_PrintData);
    const TKVEdit::PageSetup page = editor->GetPageSetup();
    m_PageSetupData->GetPrintData().SetOrientation(page.landscape ? wxLANDSCAPE : wxPORTRAIT);
    m_PrintData->SetOrientation(page.landscape ? wxLANDSCAPE : wxPORTRAIT);
    m_PageSetupData->SetMarginTopLeft(page.topLeftMargin);
    m_PageSetupData->SetMarginBottomRight(page.bottomRightMargin);
    if (KVPrintDialogs::Get().PageSetup(*m_PageSetupData, DialogParent(*this))) {
        *m_PrintData = m_PageSetupData->GetPrintData();
        // From here on ChooseOrientation leaves diagrams as the user set them.
        m_OrientationChosen = true;
    }
    // Runs after a cancelled dialog too; there is no printer context yet, hence the null.
    SetPageLayout(editor, false, nullptr);
}

void TKVView::Print()
{
    wxWindow* candidate = PrintCandidate();
    std::unique_ptr<KVPrintOut> printout(MakePrintout());
    if (!printout)
        return;
    ChooseOrientation(candidate);
    if (TKVEdit* editor = wxDynamicCast(candidate, TKVEdit)) {
        // The editor gets the paper of the printer chosen, before its pages
        // are counted.
        wxWeakRef<TKVEdit> target(editor);
        // The orientation chosen in the print dialog shows in the context's
        // proportions; the main editor keeps it as the document's.
        printout->SetPrinterPreparation([this, target](wxDC& dc) {
            // Weak, because the callback runs later, when the editor may be gone.
            if (!target)
                return;
            const wxSize size = dc.GetSize();
            // A context of 2970 by 2100 gives landscape; equal sides give portrait.
            if (size.x > 0 && size.y > 0)
                m_PrintData->SetOrientation(size.x > size.y ? wxLANDSCAPE : wxPORTRAIT);
            SetPageLayout(target.get(), false, &dc);
        });
    }
    wxPrintDialogData dialogData(*m_PrintData);
    if (KVPrintDialogs::Get().Print(dialogData, *printout, DialogParent(*this)))
        *m_PrintData = dialogData.GetPrintData();
    printout.reset();
    // Comes after the dialog's data are copied back, so the printer settings stay but the
    // orientation returns to the document's.
    RestoreOrientation();
}

void TKVView::PrintPreview()
{
    wxWindow* candidate = PrintCandidate();
    KVPrintOut* shown = MakePrintout();
    if (!shown)
        return;
    ChooseOrientation(candidate);
    wxPrintDialogData dialogData(*m_PrintData);
    // The preview owns both printouts, also when it could not start.
    auto* preview = new wxPrintPreview(shown, MakePrintout(), &dialogData);
    if (!preview->IsOk()) {
        // Deletes both printouts with it.
        delete preview;
        RestoreOrientation();
        return;
    }
    wxWindow* parent = DialogParent(*this);
    const wxPoint pos = parent ? parent->GetPosition() : wxDefaultPosition;
    const wxSize size = parent ? parent->GetSize() : wxDefaultSize;
    auto* frame = new wxPreviewFrame(preview, parent, _("Print preview"), pos, size,
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
    // The frame takes over the preview; Initialize builds its canvas and control bar and must come
    // before Show.
    frame->Initialize();
    frame->Show();
    RestoreOrientation();
}
