// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

/// KVXmlProperty: one attribute of an XML element. The properties of an
/// element form a chain in document order; each property owns the rest of
/// the chain behind it.
class KVXmlProperty {
public:
    KVXmlProperty(const char16_t* name, const char16_t* value);
    /// Deletes the rest of the chain (in a loop, so a long chain cannot
    /// exhaust the stack).
    ~KVXmlProperty();
    KVXmlProperty(const KVXmlProperty&) = delete;
    KVXmlProperty& operator=(const KVXmlProperty&) = delete;

    const RVPStr& GetName() const { return m_name; }
    const RVPStr& GetValue() const { return m_value; }
    void SetValue(const char16_t* value) { m_value.Assign(value); }

    KVXmlProperty* GetNext() const { return m_next; }
    /// Links next behind this property, which then owns it. An old next is
    /// not deleted: the caller relinks or deletes it.
    void SetNext(KVXmlProperty* next) { m_next = next; }

private:
    RVPStr m_name;
    RVPStr m_value;
    KVXmlProperty* m_next = nullptr;
};
