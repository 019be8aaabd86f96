// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditTimer.h"

#include "editor/TKVEdit.h"

// Passes the timer's firing on to the owning editor, if there is one.
void EditTimer::Notify()
{
    if (m_owner)
        m_owner->HoverValue();
}
