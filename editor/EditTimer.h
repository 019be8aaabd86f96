// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/timer.h>

class TKVEdit;

/// EditTimer: an editor's one-shot hover timer. When it fires the editor
/// asks for the value under the resting mouse (TKVEdit::HoverValue).
class EditTimer : public wxTimer {
public:
    explicit EditTimer(TKVEdit* owner)
        : m_owner(owner)
    {
    }
    void Notify() override;

private:
    TKVEdit* m_owner;
};
