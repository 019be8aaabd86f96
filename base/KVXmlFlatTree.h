// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class KVXmlFlatTree;

/// KVXmlFlatText: the name or content of a KVXmlFlatNode, read as an RVPStr
/// is read: its units, a terminator behind them.
class KVXmlFlatText {
public:
    KVXmlFlatText(const char16_t* units, uint32_t length)
        : m_units(units)
        , m_length(length)
    {
    }
    uint32_t Length() const { return m_length; }
    const char16_t* Buffer() const { return m_units; }
    std::u16string_view View() const { return std::u16string_view(m_units, m_length); }
    char16_t At(uint32_t index) const { return index < m_length ? m_units[index] : char16_t(0); }

private:
    const char16_t* m_units;
    uint32_t m_length;
};

/// KVXmlFlatNode: a node of a KVXmlFlatTree, read as a KVXmlNode of the
/// parser's tree is read: type, name, content (empty for an element), the
/// children in document order and the next sibling. It has no properties
/// and no CDATA chunks.
class KVXmlFlatNode {
public:
    int GetType() const { return m_type; }
    KVXmlFlatText GetName() const { return KVXmlFlatText(m_name, m_nameLength); }
    KVXmlFlatText GetContent() const { return KVXmlFlatText(m_content, m_contentLength); }
    const KVXmlFlatNode* GetChildren() const { return m_children; }
    const KVXmlFlatNode* GetNext() const { return m_next; }

private:
    friend class KVXmlFlatTree;

    int m_type;
    uint32_t m_nameLength;
    uint32_t m_contentLength;
    const char16_t* m_name;
    const char16_t* m_content;
    KVXmlFlatNode* m_parent;
    KVXmlFlatNode* m_children;
    KVXmlFlatNode* m_lastChild;
    KVXmlFlatNode* m_next;
};

/// KVXmlFlatTree: one element and everything in it as the parser reads it,
/// without an object per node: the nodes in one array, their names and
/// contents in one array of units, both kept from one element to the next
/// (Clear empties it in one step). Nodes are added in document order under
/// the open element; the first node added is the tree's element. The nodes
/// point at each other and at their texts, so reading them costs what
/// reading a tree's nodes does; the rare element that outgrows the room
/// moves the nodes or texts and sets those pointers anew.
class KVXmlFlatTree {
public:
    KVXmlFlatTree() = default;
    KVXmlFlatTree(const KVXmlFlatTree&) = delete;
    KVXmlFlatTree& operator=(const KVXmlFlatTree&) = delete;

    bool Empty() const { return m_count == 0; }
    void Clear()
    {
        m_count = 0;
        m_unitCount = 0;
        m_open = nullptr;
    }
    /// The tree's element; only when it is not empty.
    const KVXmlFlatNode& Top() const { return m_nodes[0]; }
    /// Whether an element of the tree is open (the top one until it ends).
    bool Open() const { return m_open != nullptr; }

    /// Opens an element named by UTF-8 bytes under the open one (as the
    /// tree's element when it is empty).
    void StartElement(const char* name, std::size_t length);
    /// Closes the open element; its parent is open again.
    void EndElement()
    {
        if (m_open)
            m_open = m_open->m_parent;
    }
    /// Appends a text (type KVXML_TEXT_NODE, named "text") or a comment
    /// (KVXML_COMMENT_NODE, "comment") of UTF-8 bytes under the open element.
    void AddLeaf(int type, const char* content, std::size_t length);
    /// The names of the open elements, the innermost first, each given to
    /// take as (units, length).
    template <typename Take>
    void ForOpenElements(Take take) const
    {
        for (const KVXmlFlatNode* node = m_open; node; node = node->m_parent)
            take(node->m_name, node->m_nameLength);
    }

private:
    /// The units of UTF-8 bytes and a terminator, appended; where they
    /// start, with their length in length.
    const char16_t* AppendUnits(const char* bytes, std::size_t& length);
    /// A node of type under the open element, its links set.
    KVXmlFlatNode& Add(int type);
    void GrowNodes();
    void GrowUnits(std::size_t needed);

    std::unique_ptr<KVXmlFlatNode[]> m_nodes;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    std::unique_ptr<char16_t[]> m_units;
    std::size_t m_unitCount = 0;
    std::size_t m_unitCapacity = 0;
    std::u16string m_wide; // a text that is not ASCII, converted
    KVXmlFlatNode* m_open = nullptr;
};
