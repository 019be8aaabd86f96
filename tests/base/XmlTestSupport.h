// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlDocument.h"
#include "base/KVXmlValues.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <sstream>
#include <string>
#include <vector>

/// Collects wxLog messages (without time stamps) while alive.
class CapturedLog : public wxLog {
public:
    // SetActiveTarget hands back the target it replaces, which the destructor puts back; nested
    // captures must therefore end in reverse order.
    CapturedLog()
        : m_previous(wxLog::SetActiveTarget(this))
    {
    }
    ~CapturedLog() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> messages;

protected:
    // The level is dropped, so an error and a warning with the same text look alike in messages.
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        messages.push_back(msg.utf8_string());
    }

private:
    wxLog* m_previous;
};

inline std::string SaveToString(KVXmlDocument& doc)
{
    std::ostringstream out;
    // A failed save is reported without ending the call: the caller still gets whatever reached
    // the stream.
    EXPECT_TRUE(doc.Save(out));
    return out.str();
}

inline bool LoadFromString(KVXmlDocument& doc, const std::string& bytes, wxString* message = nullptr)
{
    std::istringstream in(bytes);
    return doc.Load(in, message);
}

inline std::string Utf8(const RVPStr& s)
{
    std::string out;
    for (char16_t c : s.View()) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    return out;
}

/// Describes a tree as text, one node per line, so two trees compare
/// with a readable difference.
inline void DescribeTree(const KVXmlNode* node, int depth, std::string& out)
{
    // Siblings are taken by the loop, children by recursion; a null node adds nothing, which ends
    // both.
    for (; node; node = node->GetNext()) {
        out += std::string(depth * 2, ' ') + std::to_string(node->GetType()) + " " + Utf8(node->GetName());
        for (const KVXmlProperty* p = node->GetProperties(); p; p = p->GetNext())
            out += " " + Utf8(p->GetName()) + "=" + Utf8(p->GetValue());
        if (node->GetContent().Length())
            out += " [" + Utf8(node->GetContent()) + "]";
        // Decided by the pointer, not the length: a node with a chunk list shows braces even
        // around empty text, whereas empty content shows no brackets.
        if (node->GetCDataChunks()) {
            std::string joined;
            JoinCData(*node->GetCDataChunks(), joined);
            out += " {" + joined + "}";
        }
        out += "\n";
        DescribeTree(node->GetChildren(), depth + 1, out);
    }
}

inline std::string DescribeTree(const KVXmlNode* root)
{
    std::string out;
    DescribeTree(root, 0, out);
    return out;
}

/// A CDATA node holding the given chunks.
inline KVXmlNode* MakeCData(KVXmlNode* parent, const std::vector<std::string>& chunks)
{
    auto list = std::make_unique<KVXmlChunkList>();
    for (const std::string& chunk : chunks) {
        // One Add for each string keeps the caller's split into chunks; with no strings the node
        // still gets a list, an empty one.
        list->Add();
        list->Current() = chunk;
    }
    auto* node = new KVXmlNode(parent, KVXML_CDATA_SECTION_NODE, u"CDATA");
    node->SetCDataChunks(std::move(list));
    return node;
}
