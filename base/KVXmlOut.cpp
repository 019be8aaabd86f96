// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlOut.h"

#include "base/Base64.h"
#include "base/KVXmlNode.h"
#include "base/KVXmlText.h"
#include "base/KVXmlWriter.h"
#include "base/UntracedLoop.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace {

// A number of 0 or more is appended in decimal, so u"Step" with 12 gives "Step12"; a negative one,
// such as the default -1 of KVXmlElement, leaves the name as it is.
RVPStr ElementName(std::u16string_view name, int number)
{
    RVPStr result;
    result.Assign(name.data(), static_cast<uint32_t>(name.size()));
    if (number >= 0)
        result.AppendInt(number);
    return result;
}

} // namespace

// name must not be null and must end in a NUL. The view points at the caller's units, so it lasts
// only as long as they do.
KV_UNTRACED_LOOP std::u16string_view XmlNameUnits(const char16_t* name)
{
    size_t length = 0;
    while (name[length] != 0)
        ++length;
    return std::u16string_view(name, length);
}

void KVXmlOut::AddValue(std::u16string_view name, int number, std::u16string_view text) const
{
    if (m_writer) {
        m_writer->AddValueElementToNul(name, number, text);
        return;
    }
    // A text node holds a text up to its first NUL.
    text = text.substr(0, text.find(u'\0'));
    // Each constructor links the new node below its parent, so the tree owns both nodes from here
    // on. An empty text still gets its text child.
    auto* element = new KVXmlNode(m_node, KVXML_ELEMENT_NODE, ElementName(name, number).Buffer());
    auto* child = new KVXmlNode(element, KVXML_TEXT_NODE, u"text");
    // SetContent with a bare pointer needs a closing NUL, which a view may lack, hence this copy.
    RVPStr content;
    content.Assign(text.data(), static_cast<uint32_t>(text.size()));
    child->SetContent(content.Buffer());
}

void KVXmlOut::AddDecimalValue(std::u16string_view name, int number, long long value) const
{
    if (m_writer) {
        m_writer->AddDecimalElement(name, number, value);
        return;
    }
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code is not looked at. It writes no NUL, so the length comes from end.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    char16_t text[24];
    std::copy(static_cast<const char*>(digits), end, text);
    AddValue(name, number, std::u16string_view(text, static_cast<size_t>(end - digits)));
}

void KVXmlOut::AddEscapedValue(std::u16string_view name, int number, std::u16string_view text) const
{
    if (m_writer) {
        m_writer->AddValueElement(name, number, text, true);
        return;
    }
    // EscapeXmlText changes its argument, so it works on a copy. The node then holds text that is
    // already escaped.
    RVPStr escaped;
    escaped.Assign(text.data(), static_cast<uint32_t>(text.size()));
    EscapeXmlText(escaped); // no NUL is left
    AddValue(name, number, escaped.View());
}

void KVXmlOut::AddBase64Value(const char16_t* name, const void* bytes, std::size_t length) const
{
    if (m_writer) {
        m_writer->StartElement(XmlNameUnits(name));
        m_writer->AddBase64(bytes, length);
        m_writer->EndElement();
        return;
    }
    auto* element = new KVXmlNode(m_node, KVXML_ELEMENT_NODE, name);
    // The whole base64 text goes into one chunk, added first so that Current() has one to give.
    auto chunks = std::make_unique<KVXmlChunkList>();
    chunks->Add();
    EncodeBase64(static_cast<const unsigned char*>(bytes), length, chunks->Current());
    auto* cdata = new KVXmlNode(element, KVXML_CDATA_SECTION_NODE, u"CDATA");
    cdata->SetCDataChunks(std::move(chunks));
}

KVXmlElement::KVXmlElement(KVXmlOut parent, const char16_t* name, int number, Mode mode)
    : m_parent(parent)
    , m_out(parent)
{
    if (parent.m_writer) {
        parent.m_writer->StartElement(XmlNameUnits(name), number, mode == kOnlyWithChildren);
        return;
    }
    const RVPStr fullName = ElementName(name, number);
    if (mode == kOnlyWithChildren) {
        // Kept out of the parent's tree until the destructor knows whether a child came; children
        // reach it through m_out meanwhile.
        m_detached = new KVXmlNode(KVXML_ELEMENT_NODE, fullName.Buffer());
        m_out = KVXmlOut(m_detached);
    } else {
        m_out = KVXmlOut(new KVXmlNode(parent.m_node, KVXML_ELEMENT_NODE, fullName.Buffer()));
    }
}

KVXmlElement::~KVXmlElement()
{
    if (m_parent.m_writer) {
        m_parent.m_writer->EndElement();
        return;
    }
    if (m_detached) {
        // Properties alone do not keep the element. It is appended only now, behind anything the
        // parent was given during its lifetime.
        if (m_detached->GetChildren() && m_parent.m_node)
            m_parent.m_node->AddChild(m_detached);
        else
            delete m_detached;
    }
}

void KVXmlElement::AddProperty(const char16_t* name, const char16_t* value)
{
    // The writer is not told which element is meant: the order of calls alone decides where the
    // property lands.
    if (m_out.m_writer)
        m_out.m_writer->AddProperty(name, value);
    else
        m_out.m_node->AddProperty(name, value);
}
