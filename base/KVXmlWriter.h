// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVByteBuffer.h"
#include "base/RVPStr.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    // Elements streamed without a tree, between Begin and Finish: the bytes
    // are those WriteSubtree gives for the tree the same calls would build.
    // An element opened with dropWhenEmpty and closed without children is
    // taken back, as if it had never been opened.

    /// The start of element name (prefix + number when number >= 0) below
    /// the innermost open element, or the root when none is open.
    void StartElement(std::u16string_view name, int number = -1, bool dropWhenEmpty = false);
    /// A property of the element just started (before its children).
    void AddProperty(std::u16string_view name, std::u16string_view value);
    /// A text child, escaped as WriteSubtree escapes a text node.
    void AddText(std::u16string_view text);
    /// A text child holding text as EscapeXmlText gives it.
    void AddEscapedText(std::u16string_view text);
    /// A whole element name (prefix + number when number >= 0) holding
    /// text, escaped as AddText does or, with escaped, as AddEscapedText
    /// does: the bytes of StartElement, that call and EndElement.
    void AddValueElement(std::u16string_view name, int number, std::u16string_view text, bool escaped);
    /// AddValueElement (not escaped) of text up to its first NUL, which a
    /// text node holds no more of.
    void AddValueElementToNul(std::u16string_view name, int number, std::u16string_view text);
    /// The same with the decimal text of value (as std::to_chars writes it).
    void AddDecimalElement(std::u16string_view name, int number, long long value);
    /// A CDATA child holding the base64 text of length bytes.
    void AddBase64(const void* bytes, size_t length);
    void EndElement();

private:
    /// The value element in one room of the buffer, its text written by
    /// putText (a pointer to at least textRoom bytes of room; it returns the
    /// text's end, or null when the text needs more than its bytes). False,
    /// with nothing written, when the name or the text is not plain.
    template <typename PutText>
    bool PutValueElement(std::u16string_view name, int number, size_t textRoom, PutText putText);
    /// The start tag of a plain name (with the parent's ">" where it is the
    /// first child) in one room of the buffer; false, with nothing written
    /// or changed, when the name is not plain.
    bool PutStartTag(std::u16string_view name, int number);
    /// The value element written step by step, whatever its name and text.
    void WriteValueElement(std::u16string_view name, int number, std::u16string_view text, bool escaped);
    void WriteElementStart(const KVXmlNode& element, bool open);
    void WriteIndent(int depth);
    void WriteName(std::u16string_view name);
    void WriteTextNode(std::u16string_view text);
    void WriteEscapedText(std::u16string_view text);
    void WritePropertyValue(std::u16string_view value);
    void WriteCData(KVXmlNode& node);
    /// Encodes one character; false when the encoding has no bytes for it.
    bool Encode(char32_t cp);
    void EncodeOrReference(char32_t cp);
    void Ascii(std::string_view text) { m_buffer.Append(text); }
    /// Writes the run of plain ASCII at i of text (printable, no "<", ">"
    /// or "&") as its bytes and moves i behind it; false when there is none.
    bool TakePlainRun(std::u16string_view text, size_t& i);
    /// Units below 0x80, one byte each.
    void AppendAsciiUnits(std::u16string_view units);
    void Reference(unsigned code);
    /// After every element: the buffer is handed to the stream once it
    /// holds a flush's worth, and takes its large room once it holds more
    /// than half its small one.
    void FlushIfFull()
    {
        if (m_buffer.Size() >= m_lookAt)
            FlushOrGrow();
    }
    void FlushOrGrow();
    /// The buffer's room between two writes of a thread (empty before the
    /// first): a write starts with it and leaves its own there.
    static KVByteBuffer& KeptRoom();

    static constexpr size_t kSmallRoom = 4096; // the buffer's room at first
    /// The innermost open element gets a child: its start tag is closed.
    void BeginChild(bool text);

    struct OpenElementState {
        size_t nameStart; // the encoded name in m_openNames
        size_t tagStart; // where its bytes begin in m_buffer
        bool hasChildren;
        bool lastChildText;
        bool dropWhenEmpty;
        bool parentHadChildren; // the parent's state before, for a drop
        bool parentLastChildText;
    };

    std::ostream& m_out;
    std::vector<OpenElementState> m_open;
    KVByteBuffer m_openNames; // the open elements' encoded names, one after the other
    int m_dropPending = 0; // open elements that may still be taken back
    KVByteBuffer m_buffer;
    /// The size from which FlushIfFull has something to do: the buffer takes
    /// its large room, or is handed over.
    size_t m_lookAt = kSmallRoom / 2 + 1;
    std::unique_ptr<wxMBConv> m_conv; // null: UTF-8
    std::u16string m_declaredEncoding;
    bool m_ok = true;
};
