// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class KVXmlNode;
class wxMBConv;

/// KVXmlWriter: writes one tree for KVXmlDocument::Save. Markup is ASCII;
/// names, property values and texts are written in the document's encoding,
/// where a character the encoding lacks becomes a character reference; CDATA
/// bytes go out unchanged. An encoding that the toolkit does not know, or
/// one that does not write ASCII as ASCII (UTF-16, EBCDIC), would give a
/// file whose markup and declaration disagree: such a document is written as
/// UTF-8 and declared so. CDATA bytes are written as they are in any
/// encoding: the program puts only base64 text there.
class KVXmlWriter {
public:
    KVXmlWriter(std::ostream& out, const RVPStr& encoding);
    ~KVXmlWriter();

    /// Declaration, root element, final line feed. False when the result
    /// would not read back or the stream failed.
    bool WriteDocument(const RVPStr& version, KVXmlNode& root);

    /// The same in steps, so that a large document is written one part at
    /// a time, each part's tree freed before the next is built: Begin (the
    /// declaration), then elements opened and closed around subtrees, each
    /// at its depth (the root at 0), then Finish. The bytes are those of
    /// WriteDocument for the whole tree, as long as an opened element gets
    /// at least one subtree.
    void Begin(const RVPStr& version);
    /// The start tag of element (its properties, not its children).
    void OpenElement(const KVXmlNode& element, int depth);
    void CloseElement(const KVXmlNode& element, int depth);
    /// node and everything below it; CDATA chunks are given up as written.
    void WriteSubtree(KVXmlNode& node, int depth);
    /// The final line feed and the flush; false as for WriteDocument.
    bool Finish();

private:
    void WriteElementStart(const KVXmlNode& element, bool open);
    void WriteIndent(int depth);
    void WriteName(std::u16string_view name);
    void WriteTextNode(std::u16string_view text);
    void WritePropertyValue(std::u16string_view value);
    void WriteCData(KVXmlNode& node);
    /// Encodes one character; false when the encoding has no bytes for it.
    bool Encode(char32_t cp);
    void EncodeOrReference(char32_t cp);
    void Ascii(std::string_view text) { m_buffer.append(text); }
    void Reference(unsigned code);
    void FlushIfFull();

    std::ostream& m_out;
    std::string m_buffer;
    std::unique_ptr<wxMBConv> m_conv; // null: UTF-8
    std::u16string m_declaredEncoding;
    bool m_ok = true;
};
