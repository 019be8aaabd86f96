// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: recording, saving and playing macros. Playback runs one step per
// turn of the event loop: each step schedules the next one, so the windows
// repaint and take the focus changes of a step before the next one runs.
#include "view/TKVView.h"

#include "app/services/KVMessages.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "base/RVPStr.h"
#include "editor/TKVEditSearch.h"
#include "view/KVTopWindow.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

namespace {

const char* const kWildcard = "*.xml";

bool IsSubMacro(const KVXmlNode* step)
{
    return step->GetName().View() == std::u16string_view(u"ICM_SUBMACRO");
}

/// The window of the document with id: the main editor or one below it.
wxWindow* FindDocumentWindow(wxWindow* editor, int id)
{
    return editor ? editor->FindWindow(id) : nullptr;
}

void ReportUnreadable(const wxString& path)
{
    KVMessageBox(_("Error reading macro!"), path, wxOK | wxICON_EXCLAMATION | wxCENTRE, KVTopWindow());
}

} // namespace

void TKVView::BindMacroCommands()
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RecordMacro(); }, XRCID("ICM_RECORDMACRO"));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { EndMacro(); }, XRCID("ICM_ENDMACRO"));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PlayMacro(); }, XRCID("ICM_PLAYMACRO"));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { MacroStep(); }, XRCID("ICM_MACRO"));
    auto idle = [](wxUpdateUIEvent& event) {
        const MyMacroRecorder* recorder = MyMacroRecorder::Get();
        event.Enable(!recorder->IsRecording() && !recorder->IsPlaying());
    };
    Bind(wxEVT_UPDATE_UI, idle, XRCID("ICM_RECORDMACRO"));
    Bind(wxEVT_UPDATE_UI, idle, XRCID("ICM_PLAYMACRO"));
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) {
            const MyMacroRecorder* recorder = MyMacroRecorder::Get();
            event.Enable(recorder->IsRecording() || recorder->IsPlaying());
        },
        XRCID("ICM_ENDMACRO"));
}

void TKVView::RecordMacro()
{
    MyMacroRecorder::Get()->StartRecording();
}

void TKVView::EndMacro()
{
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    wxString path;
    if (recorder->IsRecording()) {
        path = KVMessages::Get().ChooseFile(_("Select macro name"), "macro.xml", "xml", kWildcard,
                                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT, GetMainEditor());
        if (!path.empty() && !recorder->FinishMacro(path)) {
            // The recording stays: the user may end it again with another name.
            KVMessageBox(_("Sorry, could not save this file."), "Kalvora", wxOK | wxICON_EXCLAMATION | wxCENTRE,
                         KVTopWindow());
            return;
        }
    }
    // Cancelled, or playing: nothing is written. A pending repetition of a
    // playing macro starts over; the scheduled step goes on with it.
    if (path.empty())
        recorder->FinishMacro();
}

void TKVView::PlayMacro()
{
    const wxString path = KVMessages::Get().ChooseFile(_("Select macro name"), "macro.xml", "xml", kWildcard,
                                                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, GetMainEditor());
    if (path.empty())
        return;
    wxString xmlError;
    if (!MyMacroRecorder::Get()->LoadMacro(path, &xmlError)) {
        if (!xmlError.empty())
            wxLogVerbose("%s", xmlError); // as the document reader logs it
        ReportUnreadable(path);
        return;
    }
    m_PlaysMacro = true;
    ScheduleMacroStep();
}

void TKVView::ScheduleMacroStep()
{
    // Not run from inside this handler: after the events queued by this
    // step (repaints, focus changes, the windows' own queued requests).
    if (!wxTheApp)
        return;
    wxWeakRef<TKVView> self(this);
    wxTheApp->CallAfter([self] {
        if (self)
            self->MacroStep();
    });
}

void TKVView::MacroStep()
{
    if (!m_PlaysMacro)
        return;
    bool due = true;
    if (KVXmlNode* step = MyMacroRecorder::CurrentCommand()) {
        if (MyMacroRecorder::Get()->IsStepping())
            KVMessageBox(_("Press OK for next step"), _("Message"), wxOK | wxCENTRE, KVTopWindow());
        if (IsSubMacro(step))
            StartSubMacroStep(step);
        else
            RunMacroStep(step);
    } else {
        // The end of the macro: finished, or started over for a repetition.
        due = !MyMacroRecorder::Get()->FinishMacro();
    }
    if (due && MyMacroRecorder::Get()->IsPlaying())
        ScheduleMacroStep();
    else if (!MyMacroRecorder::Get()->IsPlaying())
        m_PlaysMacro = false;
}

void TKVView::RunMacroStep(KVXmlNode* step)
{
    const int id = MyMacroRecorder::PlayableCommandId(step);
    if (id != wxID_NONE) {
        wxCommandEvent event(wxEVT_MENU, id);
        // The handlers of replayed commands read their arguments from it.
        event.SetClientData(step);
        int value = 0;
        if (MyMacroRecorder::GetIntProperty(step->GetProperties(), "window", value))
            if (wxWindow* window = FindDocumentWindow(GetMainEditor(), value)) {
                window->SetFocus();
                event.SetEventObject(window);
            }
        if (MyMacroRecorder::GetIntProperty(step->GetProperties(), "checked", value))
            event.SetInt(value);
        ProcessEvent(event);
    }
    // The recorder may have changed while the step ran: a window that
    // refused its step stops the playback, which drops a sub-macro's
    // recorder and leaves nothing to advance.
    MyMacroRecorder::Get()->NextCommand();
}

void TKVView::StartSubMacroStep(KVXmlNode* step)
{
    const wxString path = ToWxString(MyMacroRecorder::GetStepText(step)).Trim().Trim(false);
    // Refused inside a sub-macro (the recorder then moves the playing one on)
    // or unreadable: the parent macro goes on with its next step once
    // CurrentCommand finds the sub-macro ended.
    if (!MyMacroRecorder::StartSubMacro(path)) {
        ReportUnreadable(path);
        MyMacroRecorder::CurrentCommand();
    }
}

void TKVView::StopOwnMacro()
{
    if (!m_PlaysMacro)
        return;
    m_PlaysMacro = false;
    if (MyMacroRecorder::Get()->IsPlaying())
        MyMacroRecorder::Get()->StopMacro();
}
