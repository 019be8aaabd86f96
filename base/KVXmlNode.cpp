// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlNode.h"

KVXmlNode::KVXmlNode(KVXmlNode* parent, int type, const char16_t* name, const char16_t* content,
                     KVXmlProperty* properties)
    : m_type(type)
    , m_name(name)
    , m_content(content)
    , m_properties(properties)
{
    if (parent)
        parent->AddChild(this);
}

KVXmlNode::KVXmlNode(int type, const char16_t* name, const char16_t* content)
    : m_type(type)
    , m_name(name)
    , m_content(content)
{
}

KVXmlNode::~KVXmlNode()
{
    DeleteChildren();
    delete m_properties;
}

template <typename Take>
void KVXmlNode::UnlinkSubtrees(Take take)
{
    // Flatten the subtree: each node taken from the front of the pending
    // chain hands its children over to the chain before it is taken, so
    // every node taken has no children and no links left.
    KVXmlNode* pending = m_children;
    m_children = m_lastChild = nullptr;
    while (pending) {
        KVXmlNode* node = pending;
        pending = node->m_next;
        if (node->m_children) {
            node->m_lastChild->m_next = pending;
            pending = node->m_children;
            node->m_children = node->m_lastChild = nullptr;
        }
        node->m_next = nullptr;
        node->m_parent = nullptr;
        take(node);
    }
}

void KVXmlNode::DeleteChildren()
{
    UnlinkSubtrees([](KVXmlNode* node) { delete node; });
}

void KVXmlNode::ReleaseChildrenInto(std::vector<KVXmlNode*>& pool)
{
    UnlinkSubtrees([&](KVXmlNode* node) {
        node->Reuse(node->m_type);
        try {
            pool.push_back(node);
        } catch (...) {
            delete node; // out of memory: the node is not kept for reuse
        }
    });
}

void KVXmlNode::Reuse(int type)
{
    m_type = type;
    m_name.Clear();
    m_content.Clear();
    m_cdata.reset();
    delete m_properties;
    m_properties = nullptr;
    m_parent = m_next = nullptr;
    DeleteChildren();
}

void KVXmlNode::AddChild(KVXmlNode* child)
{
    if (!child)
        return;
    child->m_parent = this;
    child->m_next = nullptr;
    if (m_lastChild)
        m_lastChild->m_next = child;
    else
        m_children = child;
    m_lastChild = child;
}

void KVXmlNode::AddProperty(const char16_t* name, const char16_t* value)
{
    auto* property = new KVXmlProperty(name, value);
    if (!m_properties) {
        m_properties = property;
        return;
    }
    KVXmlProperty* last = m_properties;
    while (last->GetNext())
        last = last->GetNext();
    last->SetNext(property);
}
