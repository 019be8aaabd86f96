// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlProperty.h"

KVXmlProperty::KVXmlProperty(const char16_t* name, const char16_t* value)
    : m_name(name)
    , m_value(value)
{
}

KVXmlProperty::~KVXmlProperty()
{
    KVXmlProperty* rest = m_next;
    while (rest) {
        KVXmlProperty* following = rest->m_next;
        // Unlinking before the delete leaves that property's own destructor no chain to walk, so
        // the destructor calls never nest deeper.
        rest->m_next = nullptr;
        delete rest;
        rest = following;
    }
}
