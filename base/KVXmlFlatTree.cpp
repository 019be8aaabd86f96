// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlFlatTree.h"

#include "base/KVXmlText.h"
#include "base/UnitBlocks.h"
#include "base/UntracedLoop.h"

#include <algorithm>
#include <cstring>
#include <functional>

void KVXmlFlatTree::GrowNodes()
{
    // Most elements read flat hold a few dozen nodes: the room is made once
    // for a parse and doubled when an element holds more.
    const uint32_t capacity = std::max<uint32_t>(128, 2 * m_capacity);
    auto nodes = std::make_unique<KVXmlFlatNode[]>(capacity);
    KVXmlFlatNode* const from = m_nodes.get();
    const auto moved = [&](KVXmlFlatNode* node) { return node ? nodes.get() + (node - from) : nullptr; };
    for (uint32_t i = 0; i < m_count; ++i) {
        KVXmlFlatNode& node = nodes[i];
        node = from[i];
        node.m_parent = moved(node.m_parent);
        node.m_children = moved(node.m_children);
        node.m_lastChild = moved(node.m_lastChild);
        node.m_next = moved(node.m_next);
    }
    m_open = moved(m_open);
    m_nodes = std::move(nodes);
    m_capacity = capacity;
}

void KVXmlFlatTree::GrowUnits(std::size_t needed)
{
    const std::size_t capacity = std::max<std::size_t>({1024, 2 * m_unitCapacity, needed});
    auto units = std::make_unique_for_overwrite<char16_t[]>(capacity);
    const char16_t* const from = m_units.get();
    if (m_unitCount > 0)
        std::memcpy(units.get(), from, m_unitCount * sizeof(char16_t));
    // The leaves' names and the elements' empty contents are literals.
    const std::less_equal<const char16_t*> le;
    const auto moved = [&](const char16_t* text) {
        return from && le(from, text) && le(text, from + m_unitCount) ? units.get() + (text - from) : text;
    };
    for (uint32_t i = 0; i < m_count; ++i) {
        m_nodes[i].m_name = moved(m_nodes[i].m_name);
        m_nodes[i].m_content = moved(m_nodes[i].m_content);
    }
    m_units = std::move(units);
    m_unitCapacity = capacity;
}

// AppendUnits and Add run for every name, text and node of a flat tree;
// their only tests are the room and the links, so they are left out of
// coverage tracing (as the text runs' AppendToRun).
KV_UNTRACED_LOOP const char16_t* KVXmlFlatTree::AppendUnits(const char* bytes, std::size_t& length)
{
    // A text of UTF-8 takes at most a unit a byte.
    if (m_unitCount + length + 1 > m_unitCapacity)
        GrowUnits(m_unitCount + length + 1);
    char16_t* const out = m_units.get() + m_unitCount;
    if (length > 0 && !unitblocks::WidenIfAscii(bytes, length, out)) {
        m_wide.clear();
        AppendXmlUtf8(m_wide, bytes, length);
        length = m_wide.size();
        std::memcpy(out, m_wide.data(), length * sizeof(char16_t));
    }
    out[length] = 0;
    m_unitCount += length + 1;
    return out;
}

KV_UNTRACED_LOOP KVXmlFlatNode& KVXmlFlatTree::Add(int type)
{
    if (m_count == m_capacity)
        GrowNodes();
    KVXmlFlatNode& node = m_nodes[m_count++];
    node.m_type = type;
    node.m_parent = m_open;
    node.m_children = nullptr;
    node.m_lastChild = nullptr;
    node.m_next = nullptr;
    if (m_open) {
        if (m_open->m_lastChild)
            m_open->m_lastChild->m_next = &node;
        else
            m_open->m_children = &node;
        m_open->m_lastChild = &node;
    }
    return node;
}

void KVXmlFlatTree::StartElement(const char* name, std::size_t length)
{
    // The units first: a move of the nodes must not miss this one.
    const char16_t* const units = AppendUnits(name, length);
    KVXmlFlatNode& node = Add(KVXML_ELEMENT_NODE);
    node.m_name = units;
    node.m_nameLength = static_cast<uint32_t>(length);
    node.m_content = u"";
    node.m_contentLength = 0;
    m_open = &node;
}

void KVXmlFlatTree::AddLeaf(int type, const char* content, std::size_t length)
{
    const char16_t* const units = AppendUnits(content, length);
    KVXmlFlatNode& node = Add(type);
    const bool comment = type == KVXML_COMMENT_NODE;
    node.m_name = comment ? u"comment" : u"text";
    node.m_nameLength = comment ? 7 : 4;
    node.m_content = units;
    node.m_contentLength = static_cast<uint32_t>(length);
}
