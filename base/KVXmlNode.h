// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlProperty.h"
#include "base/ListObj.h"
#include "base/RVPStr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The raw 8-bit chunks of one CDATA section, in order. Joined they give the
/// section's bytes; how they are split carries no meaning.
using KVXmlChunkList = ListObj<std::string>;

/// Node kinds, numbered as the DOM numbers them.
enum KVXmlNodeType : int {
    KVXML_ELEMENT_NODE = 1,
    KVXML_TEXT_NODE = 3,
    KVXML_CDATA_SECTION_NODE = 4,
    KVXML_COMMENT_NODE = 5,
};

/// KVXmlNode: one node of the program's XML tree (documents, macro files,
/// macro steps): an element, a text, a CDATA section or a comment. A node
/// owns its properties, its children and, for CDATA, its chunk list; the
/// children form a sibling chain owned by the parent. The reader names text,
/// CDATA and comment nodes "text", "CDATA" and "comment".
class KVXmlNode {
public:
    /// A node with name and content (null counts as empty) that takes the
    /// property chain; when parent is given it is appended to its children.
    KVXmlNode(KVXmlNode* parent, int type, const char16_t* name, const char16_t* content = nullptr,
              KVXmlProperty* properties = nullptr);
    /// A node without parent, properties, children or chunks.
    KVXmlNode(int type, const char16_t* name, const char16_t* content = nullptr);
    /// Deletes the whole subtree, its properties and chunks. Works in a loop,
    /// so a deeply nested tree read from a hostile file cannot exhaust the
    /// stack. The node must already be unlinked from a parent (or have none).
    ~KVXmlNode();
    KVXmlNode(const KVXmlNode&) = delete;
    KVXmlNode& operator=(const KVXmlNode&) = delete;

    int GetType() const { return m_type; }
    const RVPStr& GetName() const { return m_name; }
    const RVPStr& GetContent() const { return m_content; }
    void SetContent(const char16_t* content) { m_content.Assign(content ? content : u""); }
    /// Exactly length units, copied as one block: the reader's names and
    /// texts hold no NUL (XML has none), so none is looked for.
    void SetName(const char16_t* name, uint32_t length) { AssignUnits(m_name, name, length); }
    void SetContent(const char16_t* content, uint32_t length) { AssignUnits(m_content, content, length); }

    KVXmlNode* GetParent() const { return m_parent; }
    KVXmlNode* GetChildren() const { return m_children; }
    KVXmlNode* GetLastChild() const { return m_lastChild; }
    KVXmlNode* GetNext() const { return m_next; }
    KVXmlProperty* GetProperties() const { return m_properties; }

    /// Appends child (which this node then owns) behind the last child.
    void AddChild(KVXmlNode* child);
    /// Deletes every child with its subtree; the node has none afterwards.
    void DeleteChildren();
    /// Unlinks every child and every node below them, each made like new
    /// (Reuse), and appends them to pool instead of deleting them: a reader
    /// that builds one small tree after the other takes its nodes from
    /// there, their text buffers already allocated.
    void ReleaseChildrenInto(std::vector<KVXmlNode*>& pool);
    /// Makes the node of type with an empty name and content and no parent,
    /// properties, children or chunks, keeping the buffers of its texts.
    /// The node must not be linked into a tree.
    void Reuse(int type);
    /// Of a node made like new: gives the buffer of a text whose room is
    /// far beyond the empty text's usual one for a buffer of that room
    /// (one allocation for one freed).
    void TrimRoom()
    {
        m_name.AssignUnits(u"", 0);
        m_content.AssignUnits(u"", 0);
    }
    /// The type of a node made like new (Reuse, or just constructed).
    void SetType(int type) { m_type = type; }
    /// Appends a property at the end of the chain, keeping the order of
    /// addition.
    void AddProperty(const char16_t* name, const char16_t* value);
    /// Takes a whole chain of properties; the node must have none.
    void TakeProperties(KVXmlProperty* chain) { m_properties = chain; }

    /// The CDATA chunks, or null (only CDATA nodes have them).
    KVXmlChunkList* GetCDataChunks() const { return m_cdata.get(); }
    void SetCDataChunks(std::unique_ptr<KVXmlChunkList> chunks) { m_cdata = std::move(chunks); }
    /// Gives the chunks up; the node holds none afterwards.
    std::unique_ptr<KVXmlChunkList> TakeCDataChunks() { return std::move(m_cdata); }

private:
    static void AssignUnits(RVPStr& target, const char16_t* units, uint32_t length)
    {
        // A node of the reader's pool keeps its room for the next element.
        target.AssignInRoom(units, length);
    }
    /// Unlinks every node below this one and hands each to take, without
    /// recursion (a deeply nested tree read from a hostile file must not
    /// exhaust the stack).
    template <typename Take>
    void UnlinkSubtrees(Take take);

    int m_type;
    RVPStr m_name;
    RVPStr m_content;
    std::unique_ptr<KVXmlChunkList> m_cdata;
    KVXmlProperty* m_properties = nullptr;
    KVXmlNode* m_parent = nullptr;
    KVXmlNode* m_children = nullptr;
    KVXmlNode* m_next = nullptr;
    KVXmlNode* m_lastChild = nullptr; // so that appending costs nothing
};
