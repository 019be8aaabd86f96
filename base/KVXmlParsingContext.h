// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVByteBuffer.h"
#include "base/KVXmlFlatTree.h"
#include "base/KVXmlNode.h"
#include "base/KVXmlParserArena.h"
#include "base/RVPStr.h"

#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class KVXmlCDataReceiver;
class KVXmlDocument;

/// KVXmlParsingContext: the state of one parse of KVXmlDocument::Load and
/// the expat handlers that build the tree.
///
/// Character data: the parser hands a text in pieces (it splits at
/// references, line ends and block boundaries). The pieces between two
/// pieces of markup form one run; a run becomes one text node, except that a
/// run of only blanks, tabs and line ends (the indentation between elements)
/// is dropped. A blank-only run without line end that is the whole content
/// of its element is a value, not indentation, and is kept.
///
/// Expat keeps a record of every distinct element name until the parser is
/// freed, and the program's files number their elements ("Function1" ...
/// "Function120000"): one parser for a whole large file would hold more
/// for those names than the file's elements take. In a UTF-8 file without
/// a document type declaration, all a parser carries from one element to
/// the next is the chain of open elements, so once the records have grown
/// past kRenewAfter bytes the parse goes on, behind the end of an element,
/// with a fresh parser that is first given the open elements' start tags
/// (their events are not passed on). Every byte is parsed once, every event
/// arrives as from a single parser, and lines are counted on.
class KVXmlParsingContext {
public:
    /// Elements nest at most this deep; deeper input is refused as an
    /// error (the program's files nest a few levels).
    static constexpr int kMaxDepth = 256;
    /// Bytes of name records after which the parser is renewed. The records
    /// and the parser's tables are most of what an open holds beyond the
    /// document read so far.
    static constexpr size_t kRenewAfter = size_t(1) << 15;

    explicit KVXmlParsingContext(KVXmlCDataReceiver* streamingTarget);
    ~KVXmlParsingContext();
    KVXmlParsingContext(const KVXmlParsingContext&) = delete;
    KVXmlParsingContext& operator=(const KVXmlParsingContext&) = delete;

    /// Parses the stream in blocks of 64,000 bytes. False on a parse error,
    /// with the parser's message and line in errorText and errorLine.
    bool Parse(std::istream& in, RVPStr& errorText, int& errorLine);

    /// After a failed Parse: whether the input ended inside the document
    /// (a file cut short), not at a fault in what it holds.
    bool EndedEarly() const { return m_endedEarly; }

    KVXmlNode* TakeRoot() { return m_root.release(); }
    const RVPStr& GetVersion() const { return m_version; }
    const RVPStr& GetEncoding() const { return m_encoding; }

private:
    static void XMLCALL OnXmlStartElement(void* data, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL OnXmlEndElement(void* data, const XML_Char* name);
    static void XMLCALL OnXmlStartCData(void* data);
    static void XMLCALL OnXmlEndCData(void* data);
    static void XMLCALL OnXmlCharacterData(void* data, const XML_Char* text, int length);
    static void XMLCALL OnXmlComment(void* data, const XML_Char* text);
    static void XMLCALL OnXmlDeclaration(void* data, const XML_Char* version, const XML_Char* encoding, int standalone);
    static int XMLCALL OnXmlUnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info);
    static void XMLCALL OnXmlStartDoctype(void* data, const XML_Char* name, const XML_Char* systemId,
                                          const XML_Char* publicId, int hasInternalSubset);

    /// A parser with this context's handlers, over encoding (null: the one
    /// the input declares); false when there is no memory for it.
    bool CreateParser(const XML_Char* encoding);
    /// The line of the current event, counted from the file's start.
    int CurrentLine() const;
    /// At the end of an element: asks for a fresh parser to take over behind
    /// it, when the records have grown and the file allows it.
    void RenewWhenGrown();
    /// Frees the parser and makes the fresh one, given the open elements'
    /// start tags, with the rest of the block in its buffer (m_block);
    /// false when it cannot be made.
    bool Renew();

    void StartElement(const XML_Char* name, const XML_Char** attributes);
    void EndElement();
    void EndCData();
    void FlushText(bool atEndOfElement);
    /// Appends a text or comment node under the current element.
    void AddLeaf(int type, std::u16string_view name, const char* content, size_t length);
    /// Whether a text or comment ending now is dropped: with a receiver
    /// that takes the elements, nothing reads those under the root or under
    /// an element whose children are taken one by one.
    /// (The depth is tested first: most texts lie deeper, and each test is
    /// a traced call in a fuzzing build.)
    bool DropsLooseNodes() const
    {
        return m_depth <= 2 && m_takesElements && (m_depth == 1 || (m_depth == 2 && m_takesChildren));
    }
    /// Hands the tree (the root and the path to the element that just
    /// ended) to the receiver.
    void HandOver(bool continues);
    /// Hands the flat tree of the child that just ended, with the root and
    /// the element it is in, to the receiver.
    void HandOverFlat(bool continues);
    /// The document that lends the tree to the receiver.
    KVXmlDocument& Handed();
    /// A node of type without name, content or links, from the pool when
    /// it holds one.
    KVXmlNode* NewNode(int type);
    /// The UTF-16 form of UTF-8 bytes, in buffers reused by every call
    /// (valid until the next).
    std::u16string_view Wide(const char* bytes, size_t length);
    /// Stops the parse with an error; message replaces the parser's text.
    void Abort(const char* message);

    template <typename F>
    static void Guarded(void* data, F&& body);

    // Destroyed after the destructor's body has freed the parser.
    KVXmlParserArena m_arena;
    XML_Parser m_parser = nullptr;
    std::unique_ptr<KVXmlNode> m_root;
    /// Nodes that were read and can be used again, each made like new
    /// (KVXmlNode::Reuse) as it comes here; the small ones are kept for the
    /// next parse of the thread (see the destructor).
    std::vector<KVXmlNode*> m_pool;
    /// The pool's first nodes that the parse before kept and that this one
    /// has not taken: they are kept again as they are.
    size_t m_poolKept = 0;
    // The document that lends the tree read so far to the receiver, made
    // once: a hand-over per element must not build one each time.
    std::unique_ptr<KVXmlDocument> m_handed;
    std::u16string m_wide;
    std::vector<char16_t> m_units; // Wide's room for text of ASCII only
    KVXmlNode* m_current = nullptr;
    int m_depth = 0;
    KVByteBuffer m_text; // UTF-8 bytes of the current run (its room kept for the next)
    bool m_elementHasMarkup = false; // the current element holds more than text
    RVPStr m_encoding;
    RVPStr m_version;
    std::unique_ptr<KVXmlChunkList> m_cdata; // the section being read, or null
    KVXmlCDataReceiver* m_streamingTarget;
    bool m_takesElements = false; // the receiver takes the elements as they end
    bool m_takesChildren = false; // ... and the children of the open top element one by one
    bool m_childHanded = false; // a child of the open top element was handed
    // The child of the open top element being read as a flat tree (the
    // receiver ReadsFlat it): its nodes go there, not into the tree.
    KVXmlFlatTree m_flat;
    bool m_readingFlat = false;
    std::string m_abortMessage;
    bool m_endedEarly = false;

    // Renewing the parser (see the class comment).
    bool m_mayRenew = false; // UTF-8 input, no document type declaration
    std::span<const char> m_block; // the block being parsed
    int64_t m_blockStart = 0; // its first byte's offset in the input
    int64_t m_indexOffset = 0; // the input's offset of the parser's byte 0
    int m_lineOffset = 0; // lines before the parser's first line
    size_t m_renewAt = 0; // in the block, where the fresh parser starts
    int m_renewLine = 0; // the line it starts on
    bool m_renewing = false; // a fresh parser was asked for
    std::string m_renewPrefix; // the open elements' start tags
    std::string m_renewRest; // the block's bytes behind the renewal
    int m_skipStarts = 0; // start tags of the prefix still to come
};
