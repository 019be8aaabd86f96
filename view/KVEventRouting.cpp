// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVEventRouting.h"

namespace KVEventRouting {

namespace {

// Events are recognised by address, so a clone does not count as routed. Scopes must end in
// reverse order of creation.
wxEvent* s_Current = nullptr;

} // namespace

bool IsRouting(const wxEvent& event)
{
    return s_Current == &event;
}

Scope::Scope(wxEvent& event)
    : m_Previous(s_Current)
{
    s_Current = &event;
}

Scope::~Scope()
{
    s_Current = m_Previous;
}

} // namespace KVEventRouting
