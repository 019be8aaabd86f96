// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <cstddef>
#include <string_view>

class KVXmlNode;
class KVXmlWriter;

/// KVXmlOut: where the element writers put what they write: below a node of
/// a tree (macro steps, tests), or straight into a KVXmlWriter that streams
/// a file, with no tree at all. Both give the same bytes once written.
class KVXmlOut {
public:
    KVXmlOut(KVXmlNode* parent)
        : m_node(parent)
    {
    }
    explicit KVXmlOut(KVXmlWriter& writer)
        : m_writer(&writer)
    {
    }

    /// The parent node when writing into a tree, else null.
    KVXmlNode* Node() const { return m_node; }

    /// A value element named name (prefix + number when number >= 0) with a
    /// text child.
    void AddValue(std::u16string_view name, int number, std::u16string_view text) const;
    /// The same with the text as EscapeXmlText would give it.
    void AddEscapedValue(std::u16string_view name, int number, std::u16string_view text) const;
    /// A value element holding the decimal text of value.
    void AddDecimalValue(std::u16string_view name, int number, long long value) const;
    /// A value element with a CDATA child holding the base64 text of the bytes.
    void AddBase64Value(const char16_t* name, const void* bytes, std::size_t length) const;

private:
    friend class KVXmlElement;
    KVXmlNode* m_node = nullptr;
    KVXmlWriter* m_writer = nullptr;
};

/// name as a view of its units. The names the writers are given are the
/// program's own texts: their units are counted without coverage tracing
/// in a fuzzing build (a traced test a unit, for nothing an input steers).
std::u16string_view XmlNameUnits(const char16_t* name);

/// KVXmlElement: an element opened under a KVXmlOut for as long as the
/// object lives; its children go to Out(). With kOnlyWithChildren an
/// element that got no child is left out. Elements nest as the objects'
/// lifetimes do: an element ends before its next sibling begins (a streamed
/// element cannot be reopened).
class KVXmlElement {
public:
    enum Mode { kAlways, kOnlyWithChildren };

    KVXmlElement(KVXmlOut parent, const char16_t* name, int number = -1, Mode mode = kAlways);
    ~KVXmlElement();
    KVXmlElement(const KVXmlElement&) = delete;
    KVXmlElement& operator=(const KVXmlElement&) = delete;

    KVXmlOut Out() const { return m_out; }
    /// Only before the first child.
    void AddProperty(const char16_t* name, const char16_t* value);

private:
    KVXmlOut m_parent;
    KVXmlOut m_out;
    KVXmlNode* m_detached = nullptr; // a tree element that waits for a child
};
