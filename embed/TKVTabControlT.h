// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/KVMacroSink.h"

#include <wx/event.h>

class wxKeyEvent;
class wxWindow;

/// The key-down conduct of the embedded windows: Tab passes the focus to the
/// next shown sibling (or, after the last, to the parent; into the inner child
/// of a TKVTabParentControl), Delete queues "ICM_DELWINDOW" to the parent with
/// the window as its event object, Alt and every other key go on.
void TKVHandleTabKey(wxWindow* window, wxKeyEvent& event);

/// Adds macro recording to an embedded window: every event this window's own
/// handlers handle is handed to the macro recorder with the window id (the
/// recorder keeps only recordable menu commands). Events that only a parent
/// handles after being passed up are not recorded here.
template <class Base>
class TKVTabControlT : public Base {
public:
    bool ProcessEvent(wxEvent& event) override
    {
        const bool outerPassedOn = m_PassedOn;
        m_PassedOn = false;
        const bool handled = Base::ProcessEvent(event);
        const bool handledHere = handled && !m_PassedOn;
        m_PassedOn = outerPassedOn;
        if (handledHere)
            KVMacroSink::Get().RecordEvent(event, this->GetId());
        return handled;
    }

protected:
    // Reached only when no handler of this window handled the event.
    bool TryAfter(wxEvent& event) override
    {
        m_PassedOn = true;
        return Base::TryAfter(event);
    }

private:
    bool m_PassedOn = false;
};
