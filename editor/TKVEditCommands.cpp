// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: the commands with their update rules, the context menu, the
// notices of the embedded windows, recording into macros and the playback of
// the editor's own macro steps.
#include "editor/TKVEdit.h"

#include "app/services/KVMacroSink.h"
#include "app/services/KVMessages.h"
#include "app/services/MenuFactory.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "editor/EditorMacroStep.h"
#include "embed/GripEvents.h"

#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <utility>

namespace {

// The editor's recordable commands, in the order the recorder lists them.
const int s_commandsRegistered = [] {
    SelectCommandList("TKVEdit");
    const std::pair<const char*, int> names[] = {
        {"CMD_FONTHEIGHT", 0},    {"CMD_RESIZEWINDOW", 0},    {"CMD_SETEDITSELECTION", 0},
        {"CMD_EDITINSERT", 0},    {"CMD_EDITDELETE", 0},      {"CMD_EDITBACKSPACE", 0},
        {"CMD_EDITRETURN", 0},    {"CMD_SPREADCOPY", 0},      {"CMD_COMMENTFONT", 0},
        {"CMD_FONTBOLD", 0},      {"CMD_FONTUNDERLINE", 0},   {"CMD_FONTITALIC", 0},
        {"CMD_FRACTIONVIEW", 0},  {"CMD_SHOWALLBRACKETS", 0}, {"CMD_HIDEDIAGS", 0},
        {"CMD_MARKLABELS", 0},    {"CMD_EXTENDSEL", 0},       {"wxID_SELECTALL", wxID_SELECTALL},
        {"wxID_REDO", wxID_REDO}, {"wxID_UNDO", wxID_UNDO},
    };
    for (const auto& [name, id] : names)
        RegisterCommandName(name, id);
    return 0;
}();

const KVXmlNode* StepOf(const wxCommandEvent& event)
{
    return static_cast<const KVXmlNode*>(event.GetClientData());
}

} // namespace

// ---- Dispatch and recording -----------------------------------------------------

bool TKVEdit::ProcessEvent(wxEvent& event)
{
    const bool outer = m_passedUp;
    m_passedUp = false;
    const wxWeakRef<TKVEdit> alive(this);
    const bool handled = TKVTextCalc::ProcessEvent(event);
    // A command that climbed on and closed the document (Close, Options)
    // took this editor with it.
    if (!alive)
        return handled;
    // Only what this editor handled itself: a command that climbed on to the
    // view is recorded there.
    const bool here = handled && !m_passedUp;
    m_passedUp = outer;
    if (here && m_mode != 1 && event.GetEventType() == wxEVT_MENU)
        KVMacroSink::Get().RecordEvent(event, GetId());
    return handled;
}

bool TKVEdit::TryAfter(wxEvent& event)
{
    m_passedUp = true;
    return TKVTextCalc::TryAfter(event);
}

// ---- Edit commands ----------------------------------------------------------------

void TKVEdit::OnUndo(wxCommandEvent&)
{
    UndoStep(false);
}

void TKVEdit::OnRedo(wxCommandEvent&)
{
    UndoStep(true);
}

void TKVEdit::OnUpdateUndo(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusHere() && m_model.CanUndo());
}

void TKVEdit::OnUpdateRedo(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusHere() && m_model.CanRedo());
}

void TKVEdit::OnCopy(wxCommandEvent&)
{
    CopySelection(false);
}

void TKVEdit::OnCopyBrackets(wxCommandEvent&)
{
    CopySelection(true);
}

void TKVEdit::OnCut(wxCommandEvent&)
{
    CutSelection();
}

void TKVEdit::OnUpdateCopy(wxUpdateUIEvent& event)
{
    event.Enable(!m_model.Selection().IsEmpty());
}

// In the document and equations editors paste belongs to the view, which
// also offers pictures; a dialog's editor has no view above it.
void TKVEdit::OnPaste(wxCommandEvent& event)
{
    if (m_mode == 1)
        PasteOrSkip(event);
    else
        event.Skip();
}

void TKVEdit::OnUpdatePasteHere(wxUpdateUIEvent& event)
{
    if (m_mode == 1)
        event.Enable(CanPaste());
    else
        event.Skip();
}

void TKVEdit::OnSelectAll(wxCommandEvent&)
{
    SetSelection(0, GetTextLength(), true);
}

void TKVEdit::OnExtendSelection(wxCommandEvent&)
{
    ExtendSelection(false);
}

// ---- Display flags and fonts ------------------------------------------------------

namespace {

int DisplayFlagOf(int id)
{
    if (id == XRCID("CMD_FRACTIONVIEW"))
        return TKVEdit::kFractionView;
    if (id == XRCID("CMD_SHOWALLBRACKETS"))
        return TKVEdit::kShowAllBrackets;
    if (id == XRCID("CMD_HIDEDIAGS"))
        return TKVEdit::kHideEmbedded;
    if (id == XRCID("CMD_MARKLABELS"))
        return TKVEdit::kMarkLabels;
    return 0;
}

} // namespace

void TKVEdit::OnDisplayFlagCommand(wxCommandEvent& event)
{
    if (const int flag = DisplayFlagOf(event.GetId()))
        SetDisplayFlag(event.IsChecked(), flag, true);
}

void TKVEdit::OnUpdateDisplayFlag(wxUpdateUIEvent& event)
{
    const int flag = DisplayFlagOf(event.GetId());
    const bool focused = HasFocusHere();
    const bool fractions = (m_displayFlags & kFractionView) != 0;
    const bool on = (m_displayFlags & flag) != 0;
    switch (flag) {
    case kFractionView:
        event.Enable(focused);
        event.Check(on);
        break;
    case kShowAllBrackets:
        event.Enable(focused && fractions);
        event.Check(on && fractions);
        break;
    case kHideEmbedded:
        event.Enable(focused && m_mode == 4);
        event.Check(on);
        break;
    case kMarkLabels:
        event.Enable(focused && fractions);
        event.Check(on);
        break;
    default:
        event.Skip();
    }
}

// Styles apply to text lines only.
void TKVEdit::OnUpdateFont(wxUpdateUIEvent& event)
{
    bool enable = false;
    if (HasFocusHere()) {
        const BruchType& line = m_model.ReadLine(m_model.ClampPosition(m_model.Selection().Caret()).Line);
        enable = line.IsTextLine && !line.SourceText.View().empty();
    }
    event.Enable(enable);
}

// ---- Context menu --------------------------------------------------------------------

wxMenu* TKVEdit::CreateContextMenu()
{
    return LoadEquationsMenu();
}

void TKVEdit::OnRightUp(wxMouseEvent& event)
{
    // The chosen command comes to this editor first; paste climbs to the view.
    std::unique_ptr<wxMenu> menu(CreateContextMenu());
    if (menu)
        PopupMenu(menu.get(), event.GetPosition());
}

// ---- Notices -------------------------------------------------------------------------

void TKVEdit::OnSetModified(wxCommandEvent&)
{
    m_model.SetModified(true);
}

// The embedded windows report every change; a deletion is recorded here,
// whichever command or key started it, and nowhere else.
void TKVEdit::OnGripNotify(wxCommandEvent& event)
{
    m_model.SetModified(true);
    UpdateScrollbars(true, 0, true);
    const int id = event.GetId();
    KVMacroSink& sink = KVMacroSink::Get();
    if (event.GetEventType() == wxEVT_GRIP_DESTROYED) {
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, XRCID("ICM_RENUMBERCHILDREN")));
        if (IsRecording())
            sink.RecordCommand("CMD_DELWINDOW", id);
        return;
    }
    if (!IsRecording())
        return;
    sink.RecordCommand("CMD_RESIZEWINDOW", id);
    for (wxWindow* child : GetChildren()) {
        if (child->GetId() != id || wxDynamicCast(child, ToolWindow))
            continue;
        const wxRect r = child->GetRect();
        sink.AddPositionProperties(r.x, r.y, r.x + r.width, r.y + r.height);
        break;
    }
}

void TKVEdit::OnDeleteEdit(wxCommandEvent&)
{
    QueueDeleteOfFrame();
}

void TKVEdit::QueueDeleteOfFrame()
{
    wxWindow* frame = GetParent();
    if (!frame)
        return;
    frame->SetFocus();
    if (wxWindow* editor = frame->GetParent()) {
        auto* request = new wxCommandEvent(wxEVT_MENU, XRCID("ICM_DELWINDOW"));
        request->SetEventObject(frame);
        editor->GetEventHandler()->QueueEvent(request); // the handler owns it
    }
}

// ---- Playback ------------------------------------------------------------------------

void TKVEdit::RefuseMacroStep()
{
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    if (!recorder->IsPlaying())
        return;
    recorder->StopMacro();
    KVMessageBox(_("Error reading macro!"), "Kalvora", wxOK | wxICON_ERROR, this);
}

void TKVEdit::OnSetEditSelection(wxCommandEvent& event)
{
    TextPos anchor;
    TextPos caret;
    const EditorMacroStep::Result result = EditorMacroStep::ReadSelection(StepOf(event), m_model, anchor, caret);
    if (result == EditorMacroStep::Result::Invalid)
        RefuseMacroStep();
    if (result != EditorMacroStep::Result::Apply)
        return;
    m_model.Selection().Assign(anchor, caret, false);
    if (IsShown())
        EnsureCaretVisible();
    UpdateScrollbarsAndRefresh(true);
}

void TKVEdit::OnEditInsert(wxCommandEvent& event)
{
    const KVXmlNode* step = StepOf(event);
    const RVPStr text = MyMacroRecorder::GetStepText(step);
    const bool hasText = !text.View().empty();
    EditorMacroStep::Insert insert;
    const EditorMacroStep::Result result = EditorMacroStep::ReadInsert(step, hasText, m_model, insert);
    if (result == EditorMacroStep::Result::Invalid)
        RefuseMacroStep();
    if (result != EditorMacroStep::Result::Apply)
        return;
    SelectionRecord& sel = m_model.Selection();
    if (insert.Positioned) {
        if (insert.AddLines > 0) {
            const int last = m_model.LineCount();
            const TextPos end{m_model.VisibleLength(last), last};
            sel.Assign(end, end, false);
            std::u16string breaks;
            for (int i = 0; i < insert.AddLines; ++i)
                breaks += u"\r\n";
            m_model.InsertText(RVPStr(breaks.c_str()), false, false, false);
        }
        sel.Assign(insert.At, insert.At, true);
    }
    if (hasText) {
        m_model.InsertExternalText(text.View(), true, true, true);
    } else if (insert.Blanks > 0) {
        const std::u16string blanks(static_cast<size_t>(insert.Blanks), u' ');
        m_model.InsertText(RVPStr(blanks.c_str()), true, true, true);
    }
}

void TKVEdit::OnEditKey(wxCommandEvent& event)
{
    const int id = event.GetId();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = id == XRCID("CMD_EDITDELETE") ? WXK_DELETE
        : id == XRCID("CMD_EDITBACKSPACE")        ? WXK_BACK
                                                  : WXK_RETURN;
    key.SetEventObject(this);
    GetEventHandler()->ProcessEvent(key);
}

void TKVEdit::OnResizeWindow(wxCommandEvent& event)
{
    // Only an embedded window of this editor: a damaged step must not move
    // the editor or any other window.
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!window || window->GetParent() != this || wxDynamicCast(window, ToolWindow))
        return;
    int x = 0, y = 0, width = 0, height = 0;
    const EditorMacroStep::Result result = EditorMacroStep::ReadWindowRect(StepOf(event), x, y, width, height);
    if (result == EditorMacroStep::Result::Invalid)
        RefuseMacroStep();
    if (result == EditorMacroStep::Result::Apply)
        window->SetSize(x, y, width, height, wxSIZE_AUTO);
}
