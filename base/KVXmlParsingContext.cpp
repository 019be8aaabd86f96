// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlParsingContext.h"

#include "base/KVXmlCDataReceiver.h"
#include "base/KVXmlDocument.h"
#include "base/KVXmlEncodingName.h"
#include "base/KVXmlText.h"
#include "base/UnitBlocks.h"
#include "base/UntracedLoop.h"

#include <wx/strconv.h>
#include <wx/string.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace {

// A block leaves room in the parser's buffer of 64 KB for what it keeps of
// the block before (1 KB of context and the unparsed end of a token, mostly
// a few bytes): a block of the buffer's whole size made it double the
// buffer to 128 KB for every block after the first.
constexpr std::streamsize kBlockSize = 64000;
// Chunks hold about a parse block; the parser reports a section in many
// small pieces (every line end is one), and a list node per piece would
// cost more than the bytes.
constexpr size_t kChunkSize = 65535;

// Blanks, tabs and line ends only, looked at 16 bytes at a time in vector
// lanes (most runs are the indentation between elements: a comparison per
// unit is a traced call in a fuzzing build). Each step loads 16 bytes, which
// the run's room holds (AppendToRun keeps 15 bytes of room behind a run);
// the lanes beyond the run count as blanks. Its tests are the loop's bound
// and the lanes' (the caller's test of what it gives is traced), so it is
// left out of coverage tracing.
KV_UNTRACED_LOOP bool IsXmlBlankRun(const char* bytes, size_t size)
{
    using Bytes = uint8_t __attribute__((vector_size(16)));
    constexpr Bytes lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (size_t at = 0; at < size; at += sizeof(Bytes)) {
        Bytes block;
        std::memcpy(&block, bytes + at, sizeof block);
        const auto left = static_cast<uint8_t>(std::min(size - at, sizeof block));
        const auto blank = std::bit_cast<std::array<uint64_t, 2>>((block == uint8_t{' '}) | (block == uint8_t{'\t'}) |
                                                                  (block == uint8_t{'\r'}) | (block == uint8_t{'\n'}) |
                                                                  (lanes >= left));
        if ((blank[0] & blank[1]) != ~uint64_t(0))
            return false;
    }
    return true;
}

bool HasLineEnd(const char* bytes, size_t size)
{
    return std::memchr(bytes, '\n', size) || std::memchr(bytes, '\r', size);
}

// Appends a piece of character data to the run (pieces come per line end
// and reference, most of them a few bytes); its only test is the run's room,
// so it is left out of coverage tracing.
KV_UNTRACED_LOOP void AppendToRun(KVByteBuffer& run, const char* bytes, size_t length)
{
    // The room's test in line here: the buffer's own (in a call) is traced.
    // A run starts with room for most runs, not grown from a byte, and keeps
    // 15 bytes of room behind it (IsXmlBlankRun reads up to those).
    if (run.Capacity() - run.Size() < length + 15) {
        const size_t needed = run.Size() + length + 15;
        const size_t doubled = 2 * run.Capacity() + 64;
        run.Reserve(needed > doubled ? needed : doubled);
    }
    char* const end = run.Data() + run.Size();
    std::memcpy(end, bytes, length);
    run.SetEnd(end + length);
}

// Puts a tree of ours into a document for the time of a call to the
// receiver: the document never deletes it, whatever the receiver does.
struct LentRoot {
    LentRoot(KVXmlDocument& document, KVXmlNode* root)
        : m_document(document)
    {
        document.SetRoot(root);
    }
    ~LentRoot() { m_document.DetachRoot(); }
    LentRoot(const LentRoot&) = delete;
    LentRoot& operator=(const LentRoot&) = delete;
    KVXmlDocument& m_document;
};

RVPStr FromUtf8(const XML_Char* text)
{
    return XmlUtf8ToRVPStr(text, std::char_traits<char>::length(text));
}

// The pooled nodes of this thread's finished parses, made like new, for its
// next parse: every parse would otherwise make its nodes, and their names'
// and texts' buffers, anew (an open reads a document, a check of it reads
// it again). Kept are at most kSpareNodes nodes, a text's room of more than
// kSpareTextRoom units given back.
constexpr size_t kSpareNodes = 512;
constexpr uint32_t kSpareTextRoom = 256;

struct SpareNodes {
    std::vector<KVXmlNode*> nodes;
    SpareNodes() = default;
    SpareNodes(const SpareNodes&) = delete;
    SpareNodes& operator=(const SpareNodes&) = delete;
    ~SpareNodes()
    {
        for (KVXmlNode* node : nodes)
            delete node;
    }
};

std::vector<KVXmlNode*>& Spares()
{
    thread_local SpareNodes spares;
    return spares.nodes;
}

} // namespace

KVXmlParsingContext::KVXmlParsingContext(KVXmlCDataReceiver* streamingTarget)
    : m_encoding(u"utf-8")
    , m_streamingTarget(streamingTarget)
    , m_takesElements(streamingTarget && streamingTarget->TakesElements())
{
    m_pool.swap(Spares());
    m_poolKept = m_pool.size();
}

KVXmlParsingContext::~KVXmlParsingContext()
{
    // A parse that failed leaves the open elements in the tree: they go to
    // the pool too (the root, made for this parse, goes with the tree).
    if (m_root)
        m_root->ReleaseChildrenInto(m_pool);
    // Up to kSpareNodes nodes stay for the next parse of this thread, in the
    // pool's own vector, a node whose texts took a larger room given a
    // buffer of the usual one. So a parse gives back what it took, and a
    // parse after it allocates no more than it frees, which a fuzzing
    // build's leak check would take for a leak and run once more. Those the
    // parse before kept and this one never took stay as they are; only the
    // others are looked at (a small document takes a few of the hundreds
    // kept).
    size_t kept = m_poolKept;
    for (size_t i = m_poolKept; i < m_pool.size(); ++i) {
        KVXmlNode* node = m_pool[i];
        if (kept < kSpareNodes) {
            if (node->GetName().Capacity() > kSpareTextRoom || node->GetContent().Capacity() > kSpareTextRoom)
                node->TrimRoom();
            m_pool[kept++] = node;
        } else {
            delete node;
        }
    }
    m_pool.resize(kept);
    // Those of a parse that ran inside this one go.
    std::vector<KVXmlNode*>& spares = Spares();
    for (KVXmlNode* node : spares)
        delete node;
    spares.clear();
    spares.swap(m_pool);
    if (m_parser)
        XML_ParserFree(m_parser);
}

template <typename F>
void KVXmlParsingContext::Guarded(void* data, F&& body)
{
    auto* self = static_cast<KVXmlParsingContext*>(data);
    // No test for an abort here: Abort takes the handlers from the parser,
    // so no event reaches one after it (a test in every event is a traced
    // call in a fuzzing build).
    try {
        body(*self);
    } catch (const std::bad_alloc&) {
        self->Abort("out of memory");
    } catch (...) {
        // An exception must not unwind through the parser's C frames.
        self->Abort("reading the document failed");
    }
}

bool KVXmlParsingContext::CreateParser(const XML_Char* encoding)
{
    m_parser = XML_ParserCreate_MM(encoding, m_arena.Suite(), nullptr);
    if (!m_parser)
        return false;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, OnXmlStartElement, OnXmlEndElement);
    XML_SetCdataSectionHandler(m_parser, OnXmlStartCData, OnXmlEndCData);
    XML_SetCharacterDataHandler(m_parser, OnXmlCharacterData);
    XML_SetCommentHandler(m_parser, OnXmlComment);
    XML_SetXmlDeclHandler(m_parser, OnXmlDeclaration);
    XML_SetUnknownEncodingHandler(m_parser, OnXmlUnknownEncoding, this);
    XML_SetStartDoctypeDeclHandler(m_parser, OnXmlStartDoctype);
    return true;
}

int KVXmlParsingContext::CurrentLine() const
{
    const XML_Size line = XML_GetCurrentLineNumber(m_parser) + static_cast<XML_Size>(m_lineOffset);
    return line > static_cast<XML_Size>(INT32_MAX) ? INT32_MAX : static_cast<int>(line);
}

bool KVXmlParsingContext::Parse(std::istream& in, RVPStr& errorText, int& errorLine)
{
    // A stream shorter than a block is read into a block of its size (plus
    // the byte that shows its end): a small document clears no 64 KB.
    std::streamsize blockSize = kBlockSize;
    if (const std::streampos here = in.tellg(); here != std::streampos(-1)) {
        in.seekg(0, std::ios::end);
        const std::streampos end = in.tellg();
        in.clear();
        in.seekg(here);
        if (end != std::streampos(-1) && end >= here && end - here < kBlockSize)
            blockSize = static_cast<std::streamsize>(end - here) + 1;
    }
    const auto fail = [&](const char16_t* text, int line) {
        errorText = text;
        errorLine = line;
        return false;
    };
    if (!CreateParser(nullptr))
        return fail(u"out of memory", 0);
    // Each block is read straight into the parser's buffer: no copy of the
    // file passes through a buffer of ours.
    for (bool first = true;; first = false) {
        char* room = static_cast<char*>(XML_GetBuffer(m_parser, static_cast<int>(blockSize)));
        if (!room)
            return fail(u"out of memory", CurrentLine());
        in.read(room, blockSize);
        const std::streamsize got = in.gcount();
        const bool last = got < blockSize;
        if (in.bad())
            return fail(u"read error", CurrentLine());
        m_block = std::span<const char>(room, static_cast<size_t>(got));
        if (m_streamingTarget)
            m_streamingTarget->OnXmlBlockRead(std::string_view(room, static_cast<size_t>(got)), last);
        if (first) {
            // Expat knows "UTF-8" by that name only; the other names the
            // writer takes for UTF-8 ("utf8") are read as UTF-8 too.
            const std::string_view start(room, static_cast<size_t>(got));
            const std::string_view declared = DeclaredEncoding(start);
            if (!declared.empty() && IsUtf8EncodingName(declared))
                XML_SetEncoding(m_parser, "UTF-8");
            // Without a byte-order mark of UTF-16 (or its zero bytes around
            // "<"), the input is UTF-8 unless its declaration names another
            // encoding, which the declaration's handler sees before any
            // element.
            m_mayRenew = start.size() >= 2 && start[0] != 0 && start[1] != 0 && start.substr(0, 2) != "\xFE\xFF" &&
                start.substr(0, 2) != "\xFF\xFE";
        }
        XML_Status status = XML_ParseBuffer(m_parser, static_cast<int>(got), last);
        while (status == XML_STATUS_SUSPENDED && m_renewing) {
            if (!Renew())
                return fail(u"out of memory", m_renewLine);
            status = XML_ParseBuffer(m_parser, static_cast<int>(m_block.size()), last);
        }
        if (status == XML_STATUS_ERROR) {
            const XML_Error code = XML_GetErrorCode(m_parser);
            m_endedEarly = last && m_abortMessage.empty() &&
                (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN || code == XML_ERROR_PARTIAL_CHAR ||
                 code == XML_ERROR_UNCLOSED_CDATA_SECTION);
            if (m_abortMessage.empty())
                errorText = FromUtf8(XML_ErrorString(code));
            else
                errorText = FromUtf8(m_abortMessage.c_str());
            errorLine = CurrentLine();
            return false;
        }
        m_blockStart += static_cast<int64_t>(m_block.size());
        if (last)
            break;
    }
    return true;
}

void KVXmlParsingContext::RenewWhenGrown()
{
    // Not inside a flat child: the start tags given to the fresh parser are
    // those of the tree's open elements.
    if (!m_mayRenew || m_arena.ChunkBytes() <= kRenewAfter || m_depth < 1 || !m_current || m_cdata || m_readingFlat)
        return;
    // The fresh parser starts behind this event, which must lie whole in
    // the block and hold no line end (the lines go on from its line).
    const int64_t at = XML_GetCurrentByteIndex(m_parser) + m_indexOffset - m_blockStart;
    const int count = XML_GetCurrentByteCount(m_parser);
    if (at < 0 || count <= 0 || static_cast<uint64_t>(at) + static_cast<uint64_t>(count) > m_block.size())
        return;
    const std::string_view event(m_block.data() + at, static_cast<size_t>(count));
    if (event.find_first_of("\r\n") != std::string_view::npos)
        return;
    // The open elements' start tags, root first; names of ASCII only (what
    // the program writes), so they read the same in the fresh parser.
    std::vector<const KVXmlNode*> open;
    for (const KVXmlNode* n = m_current; n; n = n->GetParent())
        open.push_back(n);
    m_renewPrefix.clear();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        m_renewPrefix += '<';
        for (char16_t c : (*it)->GetName().View()) {
            if (c >= 0x80)
                return;
            m_renewPrefix += static_cast<char>(c);
        }
        m_renewPrefix += '>';
    }
    m_renewAt = static_cast<size_t>(at + count);
    m_renewLine = CurrentLine();
    m_skipStarts = static_cast<int>(open.size());
    m_renewing = true;
    XML_StopParser(m_parser, XML_TRUE);
}

bool KVXmlParsingContext::Renew()
{
    m_renewing = false;
    // The rest of the block lies in the old parser's buffer, which goes
    // with it and with the arena's chunks.
    m_renewRest.assign(m_block.data() + m_renewAt, m_block.size() - m_renewAt);
    XML_ParserFree(m_parser);
    m_parser = nullptr;
    m_arena.Recycle();
    if (!CreateParser("UTF-8"))
        return false;
    m_blockStart += static_cast<int64_t>(m_renewAt);
    m_indexOffset = m_blockStart - static_cast<int64_t>(m_renewPrefix.size());
    m_lineOffset = m_renewLine - 1;
    if (XML_Parse(m_parser, m_renewPrefix.data(), static_cast<int>(m_renewPrefix.size()), XML_FALSE) != XML_STATUS_OK)
        return false;
    char* room = static_cast<char*>(XML_GetBuffer(m_parser, static_cast<int>(m_renewRest.size())));
    if (!room)
        return false;
    std::memcpy(room, m_renewRest.data(), m_renewRest.size());
    m_block = std::span<const char>(room, m_renewRest.size());
    std::string().swap(m_renewRest); // not held while the parse goes on
    return true;
}

KVXmlNode* KVXmlParsingContext::NewNode(int type)
{
    if (m_pool.empty())
        return new KVXmlNode(type, u"");
    KVXmlNode* node = m_pool.back();
    m_pool.pop_back();
    m_poolKept = std::min(m_poolKept, m_pool.size());
    node->SetType(type); // made like new as it came to the pool
    return node;
}

std::u16string_view KVXmlParsingContext::Wide(const char* bytes, size_t length)
{
    // Names and values are ASCII as a rule: those are widened a block at a
    // time, without a look at each byte.
    if (length == 0)
        return u"";
    if (m_units.size() < length)
        m_units.resize(length);
    if (unitblocks::WidenIfAscii(bytes, length, m_units.data()))
        return std::u16string_view(m_units.data(), length);
    m_wide.clear();
    AppendXmlUtf8(m_wide, bytes, length);
    return m_wide;
}

void KVXmlParsingContext::Abort(const char* message)
{
    if (!m_abortMessage.empty())
        return;
    m_abortMessage = message;
    XML_StopParser(m_parser, XML_FALSE);
    // The parser may still report the event it was in: none of them is
    // handled any more.
    XML_SetElementHandler(m_parser, nullptr, nullptr);
    XML_SetCdataSectionHandler(m_parser, nullptr, nullptr);
    XML_SetCharacterDataHandler(m_parser, nullptr);
    XML_SetCommentHandler(m_parser, nullptr);
    XML_SetXmlDeclHandler(m_parser, nullptr);
}

void KVXmlParsingContext::StartElement(const XML_Char* name, const XML_Char** attributes)
{
    if (m_skipStarts > 0) {
        --m_skipStarts; // a start tag the fresh parser was given: open already
        return;
    }
    FlushText(false);
    if (m_depth >= kMaxDepth) {
        Abort("elements nested too deeply");
        return;
    }
    const size_t nameLength = std::char_traits<char>::length(name);
    std::u16string_view wideName;
    if (!m_readingFlat) {
        wideName = Wide(name, nameLength);
        m_readingFlat = m_takesChildren && m_depth == 2 && m_current &&
            m_streamingTarget->ReadsFlat(m_current->GetName(), wideName);
    }
    if (m_readingFlat) {
        // A child the receiver reads flat, and all in it, goes to the flat
        // tree (its start tag's attributes are read by no one).
        m_flat.StartElement(name, nameLength);
        ++m_depth;
        m_elementHasMarkup = false;
        return;
    }
    // The chain is built here with a tail pointer: appending one by one
    // would walk it for every attribute.
    std::unique_ptr<KVXmlProperty> head;
    KVXmlProperty* tail = nullptr;
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        auto property =
            std::make_unique<KVXmlProperty>(FromUtf8(attributes[i]).Buffer(), FromUtf8(attributes[i + 1]).Buffer());
        KVXmlProperty* raw = property.release();
        if (tail)
            tail->SetNext(raw);
        else
            head.reset(raw);
        tail = raw;
    }
    // The root leaves with the tree, which its document deletes: taken from
    // the pool, every parse would take a kept node and its buffers for good
    // and a later one make a node in its place (more allocations than frees
    // in that parse, which a fuzzing build's leak check runs once more).
    std::unique_ptr<KVXmlNode> node(m_root ? NewNode(KVXML_ELEMENT_NODE) : new KVXmlNode(KVXML_ELEMENT_NODE, u""));
    node->SetName(wideName.data(), static_cast<uint32_t>(wideName.size()));
    node->TakeProperties(head.release());
    KVXmlNode* raw = node.get();
    if (!m_root)
        m_root = std::move(node);
    else if (m_current)
        m_current->AddChild(node.release());
    else
        return; // a second root: the parser reports it
    m_current = raw;
    ++m_depth;
    m_elementHasMarkup = false;
    if (m_takesElements && m_depth == 2) {
        m_takesChildren = m_streamingTarget->TakesChildrenOf(raw->GetName());
        m_childHanded = false;
    }
}

void KVXmlParsingContext::EndElement()
{
    FlushText(true);
    if (m_readingFlat) {
        m_flat.EndElement();
        if (!m_flat.Open()) {
            // The child ended: read, it leaves as a tree's child would.
            HandOverFlat(m_childHanded);
            m_childHanded = true;
            m_readingFlat = false;
            m_flat.Clear();
        }
        --m_depth;
        m_elementHasMarkup = true;
        RenewWhenGrown();
        return;
    }
    KVXmlNode* ended = m_current;
    if (m_current)
        m_current = m_current->GetParent();
    if (m_takesElements && ended && m_current) {
        // Each element is read as it ends and leaves the tree, so the
        // tree holds the path to the open element and nothing before it.
        if (m_depth == 2) {
            if (!m_takesChildren || !m_childHanded)
                HandOver(false);
            m_current->ReleaseChildrenInto(m_pool);
        } else if (m_depth == 3 && m_takesChildren && ended->GetType() == KVXML_ELEMENT_NODE) {
            HandOver(m_childHanded);
            m_childHanded = true;
            m_current->ReleaseChildrenInto(m_pool);
        }
    }
    --m_depth;
    m_elementHasMarkup = true;
    RenewWhenGrown();
}

void KVXmlParsingContext::HandOverFlat(bool continues)
{
    KVXmlDocument& partial = Handed();
    const LentRoot lent{partial, m_root.get()};
    m_streamingTarget->OnXmlFlatElement(partial, m_flat.Top(), continues);
}

KVXmlDocument& KVXmlParsingContext::Handed()
{
    if (!m_handed)
        m_handed = std::make_unique<KVXmlDocument>(nullptr);
    return *m_handed;
}

void KVXmlParsingContext::HandOver(bool continues)
{
    KVXmlDocument& partial = Handed();
    const LentRoot lent{partial, m_root.get()};
    m_streamingTarget->OnXmlElement(partial, continues);
}

void KVXmlParsingContext::FlushText(bool atEndOfElement)
{
    const size_t size = m_text.Size();
    if (size == 0)
        return;
    // Emptied first; its bytes stay where they are (and its room is kept)
    // until the next run is gathered.
    m_text.Clear();
    if (!m_current || DropsLooseNodes())
        return;
    const char* const run = m_text.Data();
    if (IsXmlBlankRun(run, size) && !(atEndOfElement && !m_elementHasMarkup && !HasLineEnd(run, size)))
        return;
    AddLeaf(KVXML_TEXT_NODE, u"text", run, size);
}

void KVXmlParsingContext::AddLeaf(int type, std::u16string_view name, const char* content, size_t length)
{
    if (m_readingFlat) {
        m_flat.AddLeaf(type, content, length); // named as the node would be
        return;
    }
    std::unique_ptr<KVXmlNode> node(NewNode(type));
    node->SetName(name.data(), static_cast<uint32_t>(name.size()));
    const std::u16string_view wide = Wide(content, length);
    node->SetContent(wide.data(), static_cast<uint32_t>(wide.size()));
    m_current->AddChild(node.release());
}

void KVXmlParsingContext::EndCData()
{
    std::unique_ptr<KVXmlNode> top(NewNode(KVXML_CDATA_SECTION_NODE));
    top->SetName(u"CDATA", 5);
    top->SetCDataChunks(std::move(m_cdata));
    if (!m_current)
        return;
    if (!m_streamingTarget) {
        m_current->AddChild(top.release());
        return;
    }
    // Copies of the enclosing elements from the current one up to the root,
    // each the only child of the next, the section at the bottom: those of
    // a flat child first.
    m_flat.ForOpenElements([&](const char16_t* units, uint32_t length) {
        std::unique_ptr<KVXmlNode> copy(NewNode(KVXML_ELEMENT_NODE));
        copy->SetName(units, length);
        copy->SetContent(u"", 0);
        copy->AddChild(top.release());
        top = std::move(copy);
    });
    for (const KVXmlNode* n = m_current; n; n = n->GetParent()) {
        std::unique_ptr<KVXmlNode> copy(NewNode(n->GetType()));
        copy->SetName(n->GetName().Buffer(), n->GetName().Length());
        copy->SetContent(n->GetContent().Buffer(), n->GetContent().Length());
        copy->AddChild(top.release());
        top = std::move(copy);
    }
    {
        KVXmlDocument& partial = Handed();
        const LentRoot lent{partial, top.get()};
        m_streamingTarget->OnXmlCDataSection(partial);
    }
    top->ReleaseChildrenInto(m_pool);
    top->Reuse(KVXML_ELEMENT_NODE);
    m_pool.push_back(top.get());
    top.release();
}

void XMLCALL KVXmlParsingContext::OnXmlStartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    Guarded(data, [&](KVXmlParsingContext& c) { c.StartElement(name, attributes); });
}

void XMLCALL KVXmlParsingContext::OnXmlEndElement(void* data, const XML_Char*)
{
    Guarded(data, [](KVXmlParsingContext& c) { c.EndElement(); });
}

void XMLCALL KVXmlParsingContext::OnXmlStartCData(void* data)
{
    Guarded(data, [](KVXmlParsingContext& c) {
        c.FlushText(false);
        c.m_elementHasMarkup = true;
        c.m_cdata = std::make_unique<KVXmlChunkList>();
    });
}

void XMLCALL KVXmlParsingContext::OnXmlEndCData(void* data)
{
    Guarded(data, [](KVXmlParsingContext& c) { c.EndCData(); });
}

void XMLCALL KVXmlParsingContext::OnXmlCharacterData(void* data, const XML_Char* text, int length)
{
    Guarded(data, [&](KVXmlParsingContext& c) {
        if (length <= 0)
            return;
        if (!c.m_cdata) {
            AppendToRun(c.m_text, text, static_cast<size_t>(length));
            return;
        }
        // CDATA bytes stay as the parser gives them, never converted.
        // A piece that would not fit starts a chunk of its own. A chunk
        // grows as its bytes come, so a small section holds little more
        // than its bytes.
        KVXmlChunkList& chunks = *c.m_cdata;
        const size_t size = static_cast<size_t>(length);
        if (chunks.Count() == 0 || std::prev(chunks.end())->size() + size > kChunkSize)
            chunks.Add();
        std::prev(chunks.end())->append(text, size);
    });
}

void XMLCALL KVXmlParsingContext::OnXmlComment(void* data, const XML_Char* text)
{
    Guarded(data, [&](KVXmlParsingContext& c) {
        c.FlushText(false);
        if (!c.m_current || c.DropsLooseNodes())
            return; // comments before the root are dropped, and those nothing reads
        c.AddLeaf(KVXML_COMMENT_NODE, u"comment", text, std::char_traits<char>::length(text));
        c.m_elementHasMarkup = true;
    });
}

void XMLCALL KVXmlParsingContext::OnXmlDeclaration(void* data, const XML_Char* version, const XML_Char* encoding, int)
{
    Guarded(data, [&](KVXmlParsingContext& c) {
        if (version)
            c.m_version = FromUtf8(version);
        if (encoding) {
            c.m_encoding = FromUtf8(encoding);
            c.m_mayRenew = c.m_mayRenew && IsUtf8EncodingName(std::string_view(encoding));
        }
    });
}

void XMLCALL KVXmlParsingContext::OnXmlStartDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    // Its declarations (entities, default attributes) live in the parser.
    static_cast<KVXmlParsingContext*>(data)->m_mayRenew = false;
}

int XMLCALL KVXmlParsingContext::OnXmlUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    // A single-byte map through the toolkit's converter for that code page.
    // A byte the converter cannot convert is invalid (-1); an encoding that
    // is unknown or does not keep ASCII fails in the parser, which then
    // reports an unknown encoding.
    try {
        wxCSConv conv(wxString::FromUTF8(name));
        info->map[0] = 0;
        for (int b = 1; b < 256; ++b) {
            int value = -1;
            if (conv.IsOk()) {
                const char byte = static_cast<char>(b);
                wchar_t wide[4];
                if (conv.ToWChar(wide, 4, &byte, 1) == 1 && wide[0] > 0 && wide[0] <= 0xFFFF)
                    value = static_cast<int>(wide[0]);
            }
            info->map[b] = value;
        }
    } catch (...) {
        return XML_STATUS_ERROR;
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}
