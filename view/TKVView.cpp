// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: creation and closing, the routing of events, the notices of the
// document's windows, the numbering of the embedded windows and the zoom.
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "app/services/MyMacroRecorder.h"
#include "base/RVPStr.h"
#include "diagramview/TKVGraphControl.h"
#include "dialogs/KVPanelHost.h"
#include "document/KVSubmoduleCache.h"
#include "document/TKVDocument.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"
#include "embed/GripControl.h"
#include "eval/ParserObj.h"
#include "view/KVEditorNumberFormat.h"
#include "view/KVEventRouting.h"
#include "view/KVViewFrame.h"
#include "view/KVViewTemplate.h"
#include "view/KVViewUnits.h"

#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

// Connects a document with its frame, its main editor and the windows embedded in that editor.
// OnCreate obtains the frame from the document's template, makes the editor in it and fills
// m_Data, which then serves as the sign that the view has a live document; OnClose clears it
// again. Events enter through TryBefore, are offered to the document and to this view's table, and
// menu and update events left over go on to the focused window or the main editor. Embedded
// windows report back with menu events, which here move the focus records, renumber the windows or
// mark the document modified.
wxIMPLEMENT_DYNAMIC_CLASS(TKVView, wxView);

namespace {

// The view's recordable commands go into its own list; the table below
// registers each as it is built.
const int s_SelectList = (SelectCommandList("TKVView"), 0);

// Recordable commands whose handlers live beside the graph calculation
// (TKVViewGraph*.cpp): registered here so that the list is complete
// whichever entries the table holds.
const int s_GraphCommands = [] {
    // Statics of one source file are initialised in the order of their definition, so s_SelectList
    // has already chosen the list when these names, and later those of the event table, are
    // registered.
    for (const char* name : {"CMD_UPDATEALLGRAPHS", "CMD_NEWGRAPH", "CMD_UPDATEGRAPH"})
        RegisterCommandName(name, 0);
    return 0;
}();

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TKVView, wxView)
    EVT_MENU(RegisterCommandName("wxID_COPY", wxID_COPY), TKVView::OnForwardEdit)
    EVT_MENU(RegisterCommandName("wxID_CUT", wxID_CUT), TKVView::OnForwardEdit)
    EVT_MENU(RegisterCommandName("CMD_COPYBRACKETS", 0), TKVView::OnForwardEdit)
    EVT_MENU(RegisterCommandName("wxID_UNDO", wxID_UNDO), TKVView::OnForwardEdit)
    EVT_MENU(RegisterCommandName("wxID_REDO", wxID_REDO), TKVView::OnForwardEdit)
    EVT_UPDATE_UI(wxID_COPY, TKVView::OnUpdateForwardEdit)
    EVT_UPDATE_UI(wxID_CUT, TKVView::OnUpdateForwardEdit)
    EVT_UPDATE_UI(RegisterCommandName("CMD_COPYBRACKETS", 0), TKVView::OnUpdateForwardEdit)
    EVT_UPDATE_UI(wxID_UNDO, TKVView::OnUpdateForwardEdit)
    EVT_UPDATE_UI(wxID_REDO, TKVView::OnUpdateForwardEdit)
    EVT_MENU(RegisterCommandName("wxID_PASTE", wxID_PASTE), TKVView::OnPaste)
    EVT_UPDATE_UI(wxID_PASTE, TKVView::OnUpdatePaste)
    EVT_MENU(RegisterCommandName("CMD_DELWINDOW", 0), TKVView::OnDeleteWindow)
    EVT_MENU(RegisterCommandName("CMD_EDITFONT", 0), TKVView::OnReplayEditFont)
    EVT_MENU(RegisterCommandName("CMD_PAGEBREAK", 0), TKVView::OnPageBreak)
    EVT_UPDATE_UI(XRCID("CMD_PAGEBREAK"), TKVView::OnUpdateFormulaEditorFocused)
    EVT_MENU(RegisterCommandName("CMD_NEWDIAGRAM", 0), TKVView::OnNewDiagram)
    EVT_UPDATE_UI(XRCID("CMD_NEWDIAGRAM"), TKVView::OnUpdateMainEditorFocused)
    EVT_MENU(RegisterCommandName("CMD_NEWEQUATIONS", 0), TKVView::OnNewEquations)
    EVT_UPDATE_UI(XRCID("CMD_NEWEQUATIONS"), TKVView::OnUpdateMainEditorFocused)
    EVT_UPDATE_UI(XRCID("CMD_NEWGRAPH"), TKVView::OnUpdateMainEditorFocused)
    EVT_UPDATE_UI(XRCID("CMD_UPDATEGRAPH"), TKVView::OnUpdateMainEditorFocused)
    EVT_MENU(XRCID("ICM_EDITFONT"), TKVView::OnEditFontDialog)
    EVT_UPDATE_UI(XRCID("ICM_EDITFONT"), TKVView::OnUpdateFormulaEditorFocused)
    EVT_UPDATE_UI(XRCID("ICM_LABELENTRY"), TKVView::OnUpdateFormulaEditorFocused)
    EVT_UPDATE_UI(XRCID("ICM_SOLVER"), TKVView::OnUpdateFormulaEditorFocused)
    EVT_UPDATE_UI(XRCID("ICM_SELECTFUNCTION"), TKVView::OnUpdatePanelShown)
    EVT_UPDATE_UI(XRCID("ICM_INTERACTIVESOLVER"), TKVView::OnUpdatePanelShown)
    EVT_UPDATE_UI(XRCID("ICM_SUBMODULES"), TKVView::OnUpdatePanelShown)
    EVT_UPDATE_UI(XRCID("ICM_SINGLEVALUE"), TKVView::OnUpdatePanelShown)
    EVT_UPDATE_UI(wxID_SAVE, TKVView::OnUpdateSave)
    EVT_UPDATE_UI(XRCID("CMD_DELDIAG"), TKVView::OnUpdateDeleteDiagram)
    EVT_UPDATE_UI(XRCID("ICM_DELDIAG"), TKVView::OnUpdateDeleteFocusedDiagram)
    // Notices of the document's windows.
    EVT_MENU(XRCID("ICM_SETMODIFIED"), TKVView::OnSetModified)
    EVT_MENU(XRCID("ICM_CLEARMODIFIED"), TKVView::OnClearModified)
    EVT_MENU(XRCID("ICM_RENUMBERCHILDREN"), TKVView::OnRenumberChildren)
    EVT_MENU(XRCID("ICM_EDITSETFOCUS"), TKVView::OnEditSetFocus)
    EVT_MENU(XRCID("ICM_SETAKDIAG"), TKVView::OnSetActiveDiagram)
    EVT_MENU(XRCID("ICM_SETDIAGMODIFIED"), TKVView::OnDiagramModified)
    EVT_MENU(XRCID("ICM_DELWINDOW"), TKVView::OnDeleteWindow)
    EVT_MENU(XRCID("ICM_ZOOM"), TKVView::OnZoom)
    // ---- Function collection and graph commands ----
    // ---- end of function collection and graph commands ----
wxEND_EVENT_TABLE()
// clang-format on

TKVView::TKVView()
{
    BindFunctionCommands();
    BindPanelCommands();
    BindApproximationCommands();
    BindMailCommands();
    BindSolverCommands();
    BindPrintCommands();
    BindMacroCommands();
}

TKVView::~TKVView()
{
    // OnClose stops the macro as well; this call covers a view that is deleted without having been
    // closed, such as one whose OnCreate failed.
    StopOwnMacro();
}

// ---- Life cycle ------------------------------------------------------------------

bool TKVView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    // The frame belongs to the toolkit's window tree; OnClose destroys it.
    auto* docTemplate = wxDynamicCast(doc->GetDocumentTemplate(), KVViewTemplate);
    // A template of another class gives no frame, and creation fails just as it does when the
    // factory returns null.
    KVViewFrame* frame = docTemplate ? docTemplate->CreateFrame(*doc, *this) : nullptr;
    if (!frame)
        return false;
    SetFrame(frame->GetFrameWindow());
    wxWindow* frameWindow = frame->GetFrameWindow();
    const AppSettings& settings = AppSettings::Get();
    // The editor is built with the document's number format, so the format is read before the
    // editor exists.
    const ZahlFormatObj format(EditorNumberFormat(GetKVDocument()));
    auto* editor = new TKVEditSearch(frameWindow, kMainEditorId, wxPoint(0, 0), frameWindow->GetClientSize(),
                                     wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER | wxCLIP_CHILDREN | wxWANTS_CHARS,
                                     "KV_Edit_Search", format, 4);
    // Stored before the frame lays itself out around the editor, so that GetMainEditor already
    // answers during that call.
    m_MainEditor = editor;
    // Bit 0 of the edit flags switches live scrolling: flags of 3 turn it on, flags of 2 turn it
    // off.
    editor->SetDisplayFlag((settings.m_editFlags & 1) != 0, TKVEdit::kLiveScroll, false);
    frame->SetMainWindow(editor);

    m_PrintData = std::make_unique<wxPrintData>();
    m_PageSetupData = std::make_unique<wxPageSetupDialogData>(*m_PrintData);
    if (TKVDocument* kvDoc = GetKVDocument()) {
        m_Data = kvDoc;
        // The evaluator gets a plain pointer to the list that the document owns, so it has to be
        // set again if the document ever replaces that list.
        kvDoc->GetEvaluator().SetFunctionList(kvDoc->m_FunctionList.get());
    }
    // Must follow the setting of m_Data: activation calls OnActivateView, which returns early
    // without it and would leave the zoom box showing an old value.
    Activate(true);
    m_ActiveDiagram = nullptr;
    editor->SetFocus();
    return true;
}

bool TKVView::OnClose(bool deleteWindow)
{
    // If the document refuses to close, nothing has been changed yet and the view goes on working.
    if (!wxView::OnClose(deleteWindow)) // asks the document to close
        return false;
    StopOwnMacro(); // its steps would name windows that are going
    // From here on the methods that test m_Data treat the view as having no document, even while
    // its windows still exist.
    m_Data = nullptr;
    if (deleteWindow) {
        // The window pointers are dropped before the frame is destroyed, so events sent during the
        // destruction find no editor or diagram here.
        m_MainEditor = nullptr;
        m_ActiveDiagram = nullptr;
        m_LastFocusedEditor = nullptr;
        Activate(false);
        if (wxWindow* frame = GetFrame())
            frame->Destroy(); // with the editors and the embedded windows
    }
    // Done in both cases; when deleteWindow is false, the frame is left for the caller to deal
    // with.
    SetFrame(nullptr);
    return true;
}

void TKVView::OnActivateView(bool activate, wxView*, wxView*)
{
    // Deactivation changes nothing; the zoom box belongs to whichever view is activated next.
    if (!activate || !m_Data)
        return;
    auto* zoomBox = wxDynamicCast(wxWindow::FindWindowById(XRCID("ID_ZOOM")), wxComboBox);
    if (!zoomBox)
        return;
    // A zoom of 150 looks for the entry "150%". A value that is not in the list leaves the
    // selection unchanged.
    const int entry = zoomBox->FindString(wxString::Format("%i%%", static_cast<int>(m_Data->m_Zoom)));
    if (entry != wxNOT_FOUND)
        zoomBox->SetSelection(entry);
}

void TKVView::OnUpdate(wxView*, wxObject*)
{
    Activate(true);
}

void TKVView::OnDraw(wxDC* dc)
{
    TKVEditSearch* editor = GetMainEditor();
    if (!editor || !dc)
        return;
    // The print layout is set up for this one page and ended at once, so the editor returns to its
    // screen layout. Only page 1 is drawn.
    editor->BeginPrintLayout();
    editor->PrintPage(*dc, 1);
    editor->EndPrintLayout();
}

// ---- Routing -------------------------------------------------------------------------

bool TKVView::TryBefore(wxEvent& event)
{
    // wxWidgets calls TryBefore ahead of the view's own event table, so the whole routing happens
    // before the normal processing.
    return RouteEvent(event);
}

bool TKVView::RouteEvent(wxEvent& event)
{
    // An event this view is routing already comes back here when the window
    // it was handed to passes it up to a frame that offers every event to
    // its view: it then stays with that window's parents.
    if (&event == m_RoutedEvent)
        return false;
    // Routing can nest, as a handler may send another event through this view; the outer event is
    // remembered and put back afterwards.
    wxEvent* const outer = m_RoutedEvent;
    m_RoutedEvent = &event;
    // A command that closes the document (Close, Close all, Options) deletes
    // this view while it is routed.
    const wxWeakRef<TKVView> alive(this);
    // After this call the view may no longer exist, so members may be used only if alive is still
    // set.
    const bool handled = RouteEventOnce(event);
    if (alive)
        m_RoutedEvent = outer;
    return handled;
}

bool TKVView::RouteEventOnce(wxEvent& event)
{
    // Marked, so that the frame does not offer it again when it comes back
    // up from the window it is handed to.
    const KVEventRouting::Scope routing(event);
    TKVEditSearch* editor = GetMainEditor();
    wxWindow* focus = wxWindow::FindFocus();
    const bool focusOnEditorOrChild = focus && editor && (focus == editor || focus->GetParent() == editor);
    // Taken before the handlers run, because they may move the focus or destroy the window. A
    // focus outside the main editor and its direct children is recorded as 0.
    const int recordedWindow = focusOnEditorOrChild ? focus->GetId() : 0;

    // Windows that the handlers call do not record this event again.
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    // The former state is saved rather than assumed to be false, so that a nested call does not
    // end the suppression of the outer one.
    const bool suppressed = recorder->IsSuppressed();
    recorder->SetSuppress(true);
    // The document first, then this table.
    bool handled = wxView::TryBefore(event) || TryHereOnly(event);
    recorder->SetSuppress(suppressed);
    // Recorded only when something handled the event, and after the recorder's former state is
    // back; otherwise the suppression set above would still apply.
    if (handled)
        recorder->RecordEvent(event, recordedWindow);

    // The frame's menu accelerators get keys with Alt.
    if (event.GetEventType() == wxEVT_KEY_DOWN || event.GetEventType() == wxEVT_CHAR ||
        event.GetEventType() == wxEVT_KEY_UP) {
        // False is returned even if a handler took the key, so that the event goes on to the
        // frame.
        if (static_cast<wxKeyEvent&>(event).AltDown())
            return false;
    }
    const bool isUpdate = event.GetEventType() == wxEVT_UPDATE_UI;
    // The active diagram is asked about the state of commands that neither the document nor this
    // view knows; other events do not take this way.
    if (!handled && isUpdate)
        if (TKVGraphControl* diagram = GetActiveDiagram())
            handled = diagram->GetEventHandler()->ProcessEvent(event);
    // A handled command may have closed the document and deleted this view. Up to this return a
    // handled event uses only locals and the recorder, and no code that touches members may be put
    // in between.
    if (handled)
        return true;
    if (event.GetEventType() != wxEVT_MENU && !isUpdate)
        return false;
    // A view that is not fully created, or is already closed, has no window to pass commands to.
    if (!m_Data || !editor)
        return false;
    // Asked again: the handlers may have moved the focus.
    focus = wxWindow::FindFocus();
    // Any other formula editor with the focus gets the command itself, even if it is not a direct
    // child of the main editor, such as one in a side panel.
    if (focus && focus != editor && wxDynamicCast(focus, TKVEdit))
        return focus->GetEventHandler()->ProcessEvent(event);
    // Next come the other embedded windows, such as a diagram, when one of them has the focus
    // itself.
    if (focus && focus->GetParent() == editor)
        return focus->GetEventHandler()->ProcessEvent(event);
    // With the focus anywhere else, for instance in a toolbar box, the main editor receives the
    // command.
    return editor->GetEventHandler()->ProcessEvent(event);
}

wxWindow* TKVView::EditCommandTarget() const
{
    wxWindow* focus = wxWindow::FindFocus();
    TKVEditSearch* editor = GetMainEditor();
    if (!focus || !editor)
        return nullptr;
    // Accepts the main editor, its direct children and any formula editor wherever it lies. Unlike
    // the routing above there is no fallback: with the focus elsewhere, copy, cut and undo have no
    // target.
    if (focus == editor || focus->GetParent() == editor || wxDynamicCast(focus, TKVEdit))
        return focus;
    return nullptr;
}

void TKVView::OnForwardEdit(wxCommandEvent& event)
{
    if (wxWindow* target = EditCommandTarget())
        target->GetEventHandler()->ProcessEvent(event);
}

void TKVView::OnUpdateForwardEdit(wxUpdateUIEvent& event)
{
    wxWindow* target = EditCommandTarget();
    // The item is greyed when there is no target, and also when the target does not answer for
    // this command.
    if (!target || !target->GetEventHandler()->ProcessEvent(event))
        event.Enable(false);
}

bool TKVView::IsMainEditorFocused() const
{
    TKVEditSearch* editor = GetMainEditor();
    return editor && wxWindow::FindFocus() == editor;
}

bool TKVView::IsFormulaEditorFocused() const
{
    return wxDynamicCast(wxWindow::FindFocus(), TKVEdit) != nullptr;
}

void TKVView::OnUpdateMainEditorFocused(wxUpdateUIEvent& event)
{
    event.Enable(IsMainEditorFocused());
}

void TKVView::OnUpdateFormulaEditorFocused(wxUpdateUIEvent& event)
{
    event.Enable(IsFormulaEditorFocused());
}

void TKVView::OnUpdateSave(wxUpdateUIEvent& event)
{
    wxDocument* doc = GetDocument();
    event.Enable(doc && doc->IsModified());
}

void TKVView::OnUpdateDeleteDiagram(wxUpdateUIEvent& event)
{
    event.Enable(CountDiagrams() > 0);
}

void TKVView::OnUpdateDeleteFocusedDiagram(wxUpdateUIEvent& event)
{
    wxWindow* focus = wxWindow::FindFocus();
    // Stricter than OnUpdateDeleteDiagram: this command needs the focus on a diagram embedded
    // directly in the main editor, while the other is enabled as soon as one diagram exists.
    event.Enable(focus && wxDynamicCast(focus, TKVGraphControl) && focus->GetParent() == GetMainEditor());
}

wxWindow* TKVView::FindFrameChild(int id) const
{
    wxWindow* parent = GetPanelParent();
    if (!parent)
        return nullptr;
    // Looks at direct children only and returns the first match; a window nested deeper is not
    // found.
    for (wxWindow* child : parent->GetChildren())
        if (child->GetId() == id)
            return child;
    return nullptr;
}

void TKVView::OnUpdatePanelShown(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    // The last name serves every remaining id; in the event table that is only ICM_SINGLEVALUE, so
    // a new panel command needs its own case here.
    const char* panel = id == XRCID("ICM_SELECTFUNCTION") ? "pnlFunktionen"
        : id == XRCID("ICM_INTERACTIVESOLVER")            ? "pnlInteractiveSolver"
        : id == XRCID("ICM_SUBMODULES")                   ? "pnlSubmodules"
                                                          : "pnlEinzelwert";
    // A hidden panel still exists; the mark shows whether the user sees it.
    const wxWindow* window = FindFrameChild(wxXmlResource::GetXRCID(panel));
    event.Check(window && window->IsShown());
}

// ---- Notices -------------------------------------------------------------------------

void TKVView::MarkModified()
{
    if (wxDocument* doc = GetDocument())
        doc->Modify(true);
}

void TKVView::OnSetModified(wxCommandEvent&)
{
    MarkModified();
}

void TKVView::OnClearModified(wxCommandEvent&)
{
    if (TKVEditSearch* editor = GetMainEditor()) {
        editor->SetModified(false);
        editor->ClearUndo();
    }
    if (wxDocument* doc = GetDocument())
        doc->Modify(false); // resets every editor's undo chain too
}

void TKVView::OnRenumberChildren(wxCommandEvent&)
{
    RenumberChildren();
}

void TKVView::OnEditSetFocus(wxCommandEvent& event)
{
    // A sender that is no formula editor stores null, after which users of GetLastFocusedEditor,
    // such as KVViewPanelHost::TargetEditor, fall back to the main editor.
    m_LastFocusedEditor = wxDynamicCast(event.GetEventObject(), TKVEdit);
}

void TKVView::OnSetActiveDiagram(wxCommandEvent& event)
{
    SetActiveDiagram(wxDynamicCast(event.GetEventObject(), TKVGraphControl));
}

void TKVView::OnDiagramModified(wxCommandEvent&)
{
    // The diagram's own "ICM_SETMODIFIED" marks the document.
}

void TKVView::OnZoom(wxCommandEvent&)
{
    ApplyZoom();
}

void TKVView::ApplyZoom()
{
    TKVEditSearch* editor = GetMainEditor();
    if (!m_Data || !editor)
        return;
    // The setting is brought into 10 to 1000 percent before it is stored in the document: 5
    // becomes 10 and 5000 becomes 1000.
    m_Data->m_Zoom = KVViewUnits::ClampZoom(AppSettings::Get().m_zoom);
    // The document keeps percent, the editors take a factor: 150 becomes 1.5.
    const float zoom = static_cast<float>(m_Data->m_Zoom) / 100.0f;
    editor->SetZoom(zoom);
    // Equations windows hold an editor of their own, which has to be given the same factor; other
    // embedded windows are not touched here.
    for (wxWindow* child : editor->GetChildren())
        if (TKVEquationsControl* equations = wxDynamicCast(child, TKVEquationsControl))
            if (TKVChildEdit* inner = equations->GetEditor())
                inner->SetZoom(zoom);
    editor->SetFocus();
    // The zoom is part of the document's data, so changing it counts as a modification.
    MarkModified();
}

// ---- Windows and numbering ----------------------------------------------------------

void TKVView::RenumberChildren()
{
    TKVEditSearch* editor = GetMainEditor();
    if (!editor)
        return;
    // Renumbering also discards the main editor's undo steps and its modified mark, which a caller
    // must allow for. The document's own modified state is not changed here.
    editor->SetModified(false);
    editor->ClearUndo();
    int equations = 0, diagrams = 0, pictures = 0;
    // Numbers follow the order of the child list and start at 1 for each kind, so a deleted window
    // leaves no gap after the next call. With two equations windows and one diagram the ids are
    // 3001, 3002 and 2001.
    for (wxWindow* child : editor->GetChildren()) {
        if (TKVEquationsControl* window = wxDynamicCast(child, TKVEquationsControl)) {
            ++equations;
            window->SetId(3000 + equations);
            // The inner editor carries the number of its window: the one in window 3002 gets
            // kMainEditorId + 2. The main editor itself keeps kMainEditorId, as counting starts at
            // 1.
            if (TKVChildEdit* inner = window->GetEditor())
                inner->SetId(kMainEditorId + equations);
        } else if (wxDynamicCast(child, TKVGraphControl)) {
            child->SetId(2000 + ++diagrams);
        } else if (wxDynamicCast(child, GripControl)) {
            child->SetId(4000 + ++pictures);
        }
    }
}

void TKVView::SetActiveDiagram(TKVGraphControl* diagram)
{
    // A null diagram is allowed: it deactivates every diagram and leaves the focus where it is.
    m_ActiveDiagram = diagram;
    if (TKVEditSearch* editor = GetMainEditor())
        for (wxWindow* child : editor->GetChildren())
            if (TKVGraphControl* window = wxDynamicCast(child, TKVGraphControl))
                window->SetActive(window == diagram);
    // The focus is set only if the diagram does not have it yet, as this method is also reached
    // through a notice sent by a diagram.
    if (diagram && wxWindow::FindFocus() != diagram)
        diagram->SetFocus();
}

int TKVView::CountDiagrams() const
{
    int count = 0;
    if (TKVEditSearch* editor = GetMainEditor())
        for (wxWindow* child : editor->GetChildren())
            count += wxDynamicCast(child, TKVGraphControl) != nullptr;
    // Only diagrams embedded directly in the main editor count; without an editor the result is 0.
    return count;
}

TKVEquationsControl* TKVView::EquationsWindowOf(wxWindow* window)
{
    // The search starts at the window itself and climbs through its parents, so an equations
    // window finds itself and its inner editor finds the window around it. Null in gives null out.
    for (wxWindow* w = window; w; w = w->GetParent())
        if (TKVEquationsControl* equations = wxDynamicCast(w, TKVEquationsControl))
            return equations;
    return nullptr;
}

void TKVView::ReadFontRecord(wxWindow* window, FontRec& font)
{
    const wxFont f = window->GetFont();
    CopyFixedText(font.m_face, FromWxString(f.GetFaceName()).Buffer());
    font.m_size = f.GetPointSize();
    // Cleared first, since the flags below are only ever added and the record may hold an earlier
    // font.
    font.m_style = 0;
    if (f.GetStyle() == wxFONTSTYLE_ITALIC)
        font.m_style |= FontRec::kItalic;
    // Weights above bold count as bold too; ApplyFontRecord gives them back as plain bold.
    if (f.GetWeight() >= wxFONTWEIGHT_BOLD)
        font.m_style |= FontRec::kBold;
    if (f.GetUnderlined())
        font.m_style |= FontRec::kUnderline;
    const wxColour colour = window->GetForegroundColour();
    // Red lies in the lowest byte, then green, then blue: red 255, green 128 and blue 0 give
    // 0x0080FF.
    font.m_colour = static_cast<uint32_t>(colour.Red()) | static_cast<uint32_t>(colour.Green()) << 8 |
        static_cast<uint32_t>(colour.Blue()) << 16;
}

void TKVView::ApplyFontRecord(wxWindow* window, const FontRec& font)
{
    // A size of 0 or less from a record becomes 1. The colour in the record is not applied here,
    // so a caller that wants it must set it itself.
    const wxFont f(std::max(1, font.m_size), wxFONTFAMILY_MODERN,
                   (font.m_style & FontRec::kItalic) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                   (font.m_style & FontRec::kBold) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL,
                   (font.m_style & FontRec::kUnderline) != 0, ToWxString(font.m_face.Text()));
    window->SetFont(f);
}

// ---- Accessors ---------------------------------------------------------------------

TKVDocument* TKVView::GetKVDocument() const
{
    // Null when the view has no document or one of another class.
    return wxDynamicCast(GetDocument(), TKVDocument);
}

KVViewFrame* TKVView::GetChildFrame() const
{
    // Derived from the toolkit's frame pointer, which the frame clears when
    // it is destroyed, so it never points at a frame that is gone.
    return dynamic_cast<KVViewFrame*>(GetFrame());
}

wxWindow* TKVView::GetPanelParent() const
{
    KVViewFrame* frame = GetChildFrame();
    return frame ? frame->GetPanelParent() : nullptr;
}

TKVEditSearch* TKVView::GetMainEditor() const
{
    return m_MainEditor.get();
}

FunctionArrObj* TKVView::GetFunctionList() const
{
    // The list stays owned by the document; the result is null before OnCreate has set m_Data and
    // after OnClose has cleared it.
    return m_Data ? m_Data->m_FunctionList.get() : nullptr;
}

TKVGraphControl* TKVView::GetActiveDiagram() const
{
    return m_ActiveDiagram.get();
}

TKVEdit* TKVView::GetLastFocusedEditor() const
{
    return m_LastFocusedEditor.get();
}

bool TKVView::IsEditorModified() const
{
    TKVEditSearch* editor = GetMainEditor();
    return editor && editor->IsModified();
}

void TKVView::ResetEditorsUndo()
{
    TKVEditSearch* editor = GetMainEditor();
    if (!editor)
        return;
    editor->SetModified(false);
    editor->ClearUndo();
    // The editors inside equations windows keep undo chains of their own, so resetting the main
    // editor alone would leave their old steps in place.
    for (wxWindow* child : editor->GetChildren())
        if (TKVEquationsControl* equations = wxDynamicCast(child, TKVEquationsControl))
            if (TKVChildEdit* inner = equations->GetEditor()) {
                inner->SetModified(false);
                inner->ClearUndo();
            }
}
