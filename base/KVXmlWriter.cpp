// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlWriter.h"

#include "base/Base64.h"
#include "base/KVXmlEncodingName.h"
#include "base/KVXmlNode.h"
#include "base/KVXmlText.h"
#include "base/UnitBlocks.h"
#include "base/UntracedLoop.h"

#include <wx/strconv.h>
#include <wx/string.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

constexpr size_t kFlushSize = 1 << 16;
// Bytes encoded at a time (whole groups of three): the buffer holds as a rule
// no more than a flush's worth and one block's text, so that the write of a
// small document takes no block of 128 KB or more.
constexpr size_t kBase64Block = 3 * 4096;
// The buffer's room once a write has gone beyond half of its first room
// (KVXmlWriter::kSmallRoom).
constexpr size_t kLargeRoom = kFlushSize + kBase64Block / 3 * 4 + 4096;

bool IsXmlChar(char32_t cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
        (cp >= 0x10000 && cp <= 0x10FFFF);
}

/// The code point at i (surrogate pairs joined); i moves behind it. An
/// unpaired surrogate and the non-characters FFFE and FFFF, which no XML
/// file can hold, become U+FFFD.
char32_t NextCodePoint(std::u16string_view text, size_t& i)
{
    const char16_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i++] - 0xDC00);
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
        return 0xFFFD;
    return c;
}

/// Whether the "&" at i begins "&amp;" or a decimal reference to a character
/// XML allows. Only those pass the writer unchanged (texts prepared by
/// EscapeXmlText hold them); any other "&" would make the file unreadable.
bool BeginsCompleteReference(std::u16string_view text, size_t i)
{
    if (text.substr(i, 5) == u"&amp;")
        return true;
    if (i + 1 >= text.size() || text[i + 1] != u'#')
        return false;
    size_t j = i + 2;
    char32_t value = 0;
    while (j < text.size() && text[j] >= u'0' && text[j] <= u'9') {
        value = value * 10 + (text[j] - u'0');
        if (value > 0x10FFFF)
            return false;
        ++j;
    }
    return j > i + 2 && j < text.size() && text[j] == u';' && IsXmlChar(value);
}

/// Whether c is printable ASCII that a text node holds as it is (no "<",
/// ">" or "&"): every encoding the writer takes writes it as its own byte.
constexpr auto kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (char16_t c = 0x20; c < 0x7F; ++c)
        plain[c] = c != u'<' && c != u'>' && c != u'&';
    return plain;
}();

bool IsPlainTextUnit(char16_t c)
{
    return c < 0x80 && kPlainAscii[c];
}

/// Units below 0x80 as their bytes at out; returns the end.
char* NarrowAscii(std::u16string_view units, char* out)
{
    for (char16_t c : units)
        *out++ = static_cast<char>(c);
    return out;
}

void AppendUtf8(KVByteBuffer& out, char32_t cp)
{
    if (cp < 0x80) {
        out.Push(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.Push(static_cast<char>(0xC0 | (cp >> 6)));
        out.Push(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.Push(static_cast<char>(0xE0 | (cp >> 12)));
        out.Push(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.Push(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.Push(static_cast<char>(0xF0 | (cp >> 18)));
        out.Push(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.Push(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.Push(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Line feeds and indentations are written as one block of this size where
// they fit it, and names with their numbers copied as one: fixed-size
// copies, the rest of the block overwritten by what follows.
constexpr size_t kBlock = 32;
constexpr size_t kMaxDigits = 10; // of a number >= 0 of type int
constexpr std::array<char, kBlock> kIndentBlock = [] {
    std::array<char, kBlock> block{};
    block.fill(' ');
    block[0] = '\n';
    return block;
}();

/// The room the indentation of depth takes at most as PutIndent writes it.
size_t IndentRoom(size_t depth)
{
    return std::max(kBlock, 1 + 2 * depth);
}

/// A line feed and 2 * depth blanks at out, which has IndentRoom(depth)
/// bytes of room; returns the end of the indentation. Its only test is the
/// length: left out of coverage tracing.
KV_UNTRACED_LOOP char* PutIndent(char* out, size_t depth)
{
    const size_t length = 1 + 2 * depth;
    if (length <= kBlock) {
        std::memcpy(out, kIndentBlock.data(), kBlock);
    } else {
        *out = '\n';
        std::memset(out + 1, ' ', length - 1);
    }
    return out + length;
}

/// The decimal digits of value at out (room up to end), as std::to_chars
/// writes them; returns their end. A single digit (most element numbers and
/// values the program writes) is one test: to_chars is a dozen traced calls
/// in a fuzzing build.
template <typename Integer>
char* PutDecimal(char* out, char* end, Integer value)
{
    if (static_cast<unsigned long long>(value) < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    return std::to_chars(out, end, value).ptr;
}

/// The indentation of depth (none at depth 0), "<" and a plain ASCII name
/// with its number (when not negative) at out, which has IndentRoom(depth)
/// + 1 + kBlock units of room; the name's end, its start in nameStart. Null
/// when the name is not plain (nothing of it counts then).
char* PutTagOpening(char* out, size_t depth, std::u16string_view name, int number, char*& nameStart)
{
    if (depth > 0)
        out = PutIndent(out, depth);
    *out++ = '<';
    nameStart = out;
    if (!unitblocks::NarrowIfPlain(name, out))
        return nullptr;
    out += name.size();
    if (number >= 0)
        out = PutDecimal(out, out + kMaxDigits, number);
    return out;
}

/// A converter for the encoding, or null when it is unknown or does not
/// write the characters of markup as their ASCII bytes.
std::unique_ptr<wxMBConv> MakeAsciiCompatibleConverter(std::u16string_view name)
{
    std::string ascii;
    for (char16_t c : name) {
        if (c >= 0x80)
            return nullptr;
        ascii += static_cast<char>(c);
    }
    auto conv = std::make_unique<wxCSConv>(wxString::FromAscii(ascii.c_str()));
    if (!conv->IsOk())
        return nullptr;
    static const wchar_t probe[] = L"<?xml version=\"1.0\"?>&#;[]/ azAZ09-_.:\t\n";
    const char expected[] = "<?xml version=\"1.0\"?>&#;[]/ azAZ09-_.:\t\n";
    char bytes[128];
    const size_t n = conv->FromWChar(bytes, sizeof bytes, probe, sizeof expected - 1);
    if (n != sizeof expected - 1 || std::string_view(bytes, n) != std::string_view(expected, n))
        return nullptr;
    // The reader maps the bytes of an encoding it does not know one by one:
    // an encoding that writes a character as several bytes would not read
    // back.
    static const wchar_t kScripts[] = {0x00E9, 0x0416, 0x05D0, 0x0E01, 0x3042, 0x4E00, 0xAC00};
    for (wchar_t c : kScripts) {
        const wchar_t one[2] = {c, 0};
        const size_t got = conv->FromWChar(bytes, sizeof bytes, one, 1);
        if (got != wxCONV_FAILED && got > 1)
            return nullptr;
    }
    return conv;
}

} // namespace

KVXmlWriter::KVXmlWriter(std::ostream& out, const RVPStr& encoding)
    : m_out(out)
    , m_declaredEncoding(encoding.View())
{
    // Every name of UTF-8 is declared as the one the parser itself knows.
    if (!IsUtf8EncodingName(encoding.View()))
        m_conv = MakeAsciiCompatibleConverter(encoding.View());
    if (!m_conv)
        m_declaredEncoding = u"utf-8";
    // The buffer starts small (most documents are) and takes the room of a
    // large write in one step once it holds more (see FlushIfFull): growing
    // it step by step would cost an allocation of a new size at each step.
    // The room the last write of this thread left is taken first.
    m_buffer.Swap(KeptRoom());
    m_buffer.Reserve(kSmallRoom);
    m_open.reserve(32);
    m_openNames.Reserve(512);
}

KVXmlWriter::~KVXmlWriter()
{
    // The room stays for the next write of this thread (a save would take
    // and give back up to 86 KB each time), unless a value of its own made
    // it larger.
    KVByteBuffer& kept = KeptRoom();
    if (m_buffer.Capacity() <= kLargeRoom && m_buffer.Capacity() > kept.Capacity()) {
        m_buffer.Clear();
        m_buffer.Swap(kept);
    }
}

KVByteBuffer& KVXmlWriter::KeptRoom()
{
    thread_local KVByteBuffer room;
    return room;
}

bool KVXmlWriter::WriteDocument(const RVPStr& version, KVXmlNode& root)
{
    Begin(version);
    WriteSubtree(root, 0);
    return Finish();
}

void KVXmlWriter::Begin(const RVPStr& version)
{
    Ascii("<?xml version=\"");
    // A file read without declaration has no version; "version" is required.
    WritePropertyValue(version.Length() ? version.View() : u"1.0");
    Ascii("\" encoding=\"");
    WritePropertyValue(m_declaredEncoding);
    Ascii("\"?>\n");
}

void KVXmlWriter::OpenElement(const KVXmlNode& element, int depth)
{
    if (depth > 0)
        WriteIndent(depth);
    WriteElementStart(element, true);
}

void KVXmlWriter::CloseElement(const KVXmlNode& element, int depth)
{
    WriteIndent(depth);
    Ascii("</");
    WriteName(element.GetName().View());
    Ascii(">");
    FlushIfFull();
}

void KVXmlWriter::WriteSubtree(KVXmlNode& top, int topDepth)
{
    // Depth-first in a loop: a deeply nested tree read from a hostile file
    // must not exhaust the stack.
    struct Frame {
        KVXmlNode* element;
        KVXmlNode* nextChild;
    };
    std::vector<Frame> stack;
    if (topDepth > 0)
        WriteIndent(topDepth);
    WriteElementStart(top, top.GetChildren() != nullptr);
    if (top.GetChildren())
        stack.push_back({&top, top.GetChildren()});
    while (!stack.empty() && m_ok) {
        Frame& frame = stack.back();
        const int depth = topDepth + static_cast<int>(stack.size()) - 1;
        if (!frame.nextChild) {
            if (frame.element->GetLastChild()->GetType() != KVXML_TEXT_NODE)
                WriteIndent(depth);
            Ascii("</");
            WriteName(frame.element->GetName().View());
            Ascii(">");
            stack.pop_back();
            continue;
        }
        KVXmlNode* child = frame.nextChild;
        frame.nextChild = child->GetNext();
        switch (child->GetType()) {
        case KVXML_TEXT_NODE:
            WriteTextNode(child->GetContent().View());
            break;
        case KVXML_ELEMENT_NODE:
            WriteIndent(depth + 1);
            WriteElementStart(*child, child->GetChildren() != nullptr);
            if (child->GetChildren())
                stack.push_back({child, child->GetChildren()});
            break;
        case KVXML_CDATA_SECTION_NODE:
            WriteIndent(depth + 1);
            WriteCData(*child);
            break;
        default:
            // Comments and other kinds are not written; their line stays.
            WriteIndent(depth + 1);
            break;
        }
        FlushIfFull();
    }
    FlushIfFull();
}

bool KVXmlWriter::Finish()
{
    Ascii("\n");
    m_out.write(m_buffer.Data(), static_cast<std::streamsize>(m_buffer.Size()));
    m_buffer.Clear();
    m_out.flush();
    return m_ok && m_out.good();
}

void KVXmlWriter::WriteElementStart(const KVXmlNode& element, bool open)
{
    Ascii("<");
    WriteName(element.GetName().View());
    for (const KVXmlProperty* p = element.GetProperties(); p; p = p->GetNext()) {
        Ascii(" ");
        WriteName(p->GetName().View());
        Ascii("=\"");
        WritePropertyValue(p->GetValue().View());
        Ascii("\"");
    }
    Ascii(open ? ">" : "/>");
}

void KVXmlWriter::WriteIndent(int depth)
{
    const size_t levels = static_cast<size_t>(depth);
    m_buffer.SetEnd(PutIndent(m_buffer.Room(IndentRoom(levels)), levels));
}

void KVXmlWriter::WriteName(std::u16string_view name)
{
    // ASCII, as every name the program writes is, goes out as its bytes.
    char* const out = m_buffer.Room(name.size());
    if (unitblocks::NarrowIfPlain(name, out)) {
        m_buffer.SetEnd(out + name.size());
        return;
    }
    size_t i = 0;
    while (i < name.size() && name[i] < 0x80)
        ++i;
    AppendAsciiUnits(name.substr(0, i));
    while (i < name.size()) {
        // A name cannot hold a reference: a character the encoding lacks
        // makes the file unwritable.
        if (!Encode(NextCodePoint(name, i)))
            m_ok = false;
    }
}

void KVXmlWriter::WriteTextNode(std::u16string_view text)
{
    for (size_t i = 0; i < text.size();) {
        if (TakePlainRun(text, i))
            continue;
        const size_t at = i;
        const char32_t cp = NextCodePoint(text, i);
        switch (cp) {
        case U'<':
            Ascii("&lt;");
            break;
        case U'>':
            Ascii("&gt;");
            break;
        case U'&':
            Ascii(BeginsCompleteReference(text, at) ? "&" : "&amp;");
            break;
        case U'\r':
            // A raw CR would read back as a line feed.
            Reference(13);
            break;
        default:
            if (cp < 32 && cp != U'\t' && cp != U'\n')
                Reference(cp + 127); // the program's shift, undone by UnescapeControlChars
            else
                EncodeOrReference(cp);
        }
    }
}

void KVXmlWriter::WritePropertyValue(std::u16string_view value)
{
    for (size_t i = 0; i < value.size();) {
        const char32_t cp = NextCodePoint(value, i);
        switch (cp) {
        case U'&':
            Ascii("&amp;");
            break;
        case U'<':
            Ascii("&lt;");
            break;
        case U'"':
            Ascii("&quot;");
            break;
        case U'\t':
        case U'\n':
        case U'\r':
            // Raw, the parser would turn them into blanks.
            Reference(cp);
            break;
        default:
            if (cp < 32)
                Reference(cp + 127);
            else
                EncodeOrReference(cp);
        }
    }
}

void KVXmlWriter::WriteCData(KVXmlNode& node)
{
    Ascii("<![CDATA[");
    std::unique_ptr<KVXmlChunkList> chunks = node.TakeCDataChunks();
    if (chunks) {
        // "]]>" inside the bytes would end the section early; the tail (two
        // bytes) of the previous chunk takes part in the search.
        std::string tail;
        for (const std::string& chunk : *chunks) {
            const std::string probe = tail + chunk.substr(0, 2);
            if (probe.find("]]>") != std::string::npos || chunk.find("]]>") != std::string::npos)
                m_ok = false;
            m_buffer.Append(chunk);
            if (chunk.size() >= 2)
                tail = chunk.substr(chunk.size() - 2);
            else
                tail = (tail + chunk).substr(tail.size() + chunk.size() > 2 ? tail.size() + chunk.size() - 2 : 0);
            FlushIfFull();
        }
    }
    Ascii("]]>");
}

bool KVXmlWriter::Encode(char32_t cp)
{
    if (!m_conv) {
        AppendUtf8(m_buffer, cp);
        return true;
    }
    if (cp < 0x80) {
        m_buffer.Push(static_cast<char>(cp));
        return true;
    }
    const wchar_t wide[2] = {static_cast<wchar_t>(cp), 0};
    char bytes[16];
    const size_t n = m_conv->FromWChar(bytes, sizeof bytes, wide, 1);
    if (n == wxCONV_FAILED || n == 0)
        return false;
    m_buffer.Append(bytes, n);
    return true;
}

bool KVXmlWriter::TakePlainRun(std::u16string_view text, size_t& i)
{
    // The run is measured first, in blocks of units, and copied in one step.
    const size_t end =
        unitblocks::FindFirst(text, i, unitblocks::NotPlainAsciiIn, [](char16_t c) { return !IsPlainTextUnit(c); });
    if (end == i)
        return false;
    AppendAsciiUnits(text.substr(i, end - i));
    i = end;
    return true;
}

void KVXmlWriter::AppendAsciiUnits(std::u16string_view units)
{
    m_buffer.SetEnd(NarrowAscii(units, m_buffer.Room(units.size())));
}

void KVXmlWriter::EncodeOrReference(char32_t cp)
{
    if (!Encode(cp))
        Reference(cp);
}

void KVXmlWriter::Reference(unsigned code)
{
    char text[16] = "&#";
    char* end = std::to_chars(text + 2, text + sizeof text - 1, code).ptr;
    *end++ = ';';
    m_buffer.Append(text, static_cast<size_t>(end - text));
}

void KVXmlWriter::StartElement(std::u16string_view name, int number, bool dropWhenEmpty)
{
    OpenElementState state{m_openNames.Size(), m_buffer.Size(), false, false, dropWhenEmpty, false, false};
    if (!m_open.empty()) {
        state.parentHadChildren = m_open.back().hasChildren;
        state.parentLastChildText = m_open.back().lastChildText;
    }
    if (!PutStartTag(name, number)) {
        if (!m_open.empty()) {
            BeginChild(false);
            WriteIndent(static_cast<int>(m_open.size()));
        }
        Ascii("<");
        const size_t nameBytes = m_buffer.Size();
        WriteName(name);
        if (number >= 0) {
            char* digits = m_buffer.Room(kMaxDigits);
            m_buffer.SetEnd(PutDecimal(digits, digits + kMaxDigits, number));
        }
        m_openNames.Append(m_buffer.Data() + nameBytes, m_buffer.Size() - nameBytes);
    }
    m_open.push_back(state);
    if (dropWhenEmpty)
        ++m_dropPending;
}

bool KVXmlWriter::PutStartTag(std::u16string_view name, int number)
{
    // The common case, a plain ASCII name (every name the program writes):
    // the parent's ">", the indentation and the tag in one room of the
    // buffer, the name looked at as it is copied.
    if (name.size() + kMaxDigits > kBlock)
        return false;
    const size_t depth = m_open.size();
    char* const room = m_buffer.Room(1 + IndentRoom(depth) + 1 + kBlock);
    const bool closesParent = depth > 0 && !m_open.back().hasChildren;
    char* nameStart = nullptr;
    char* const out = PutTagOpening(closesParent ? room + 1 : room, depth, name, number, nameStart);
    if (!out)
        return false;
    if (closesParent)
        *room = '>';
    if (depth > 0) {
        m_open.back().hasChildren = true;
        m_open.back().lastChildText = false;
    }
    m_openNames.Append(nameStart, static_cast<size_t>(out - nameStart));
    m_buffer.SetEnd(out);
    return true;
}

void KVXmlWriter::AddProperty(std::u16string_view name, std::u16string_view value)
{
    Ascii(" ");
    WriteName(name);
    Ascii("=\"");
    WritePropertyValue(value);
    Ascii("\"");
}

void KVXmlWriter::BeginChild(bool text)
{
    OpenElementState& parent = m_open.back();
    if (!parent.hasChildren)
        Ascii(">");
    parent.hasChildren = true;
    parent.lastChildText = text;
}

void KVXmlWriter::AddText(std::u16string_view text)
{
    BeginChild(true);
    WriteTextNode(text);
}

void KVXmlWriter::AddEscapedText(std::u16string_view text)
{
    BeginChild(true);
    WriteEscapedText(text);
}

template <typename PutText>
bool KVXmlWriter::PutValueElement(std::u16string_view name, int number, size_t textRoom, PutText putText)
{
    // The common case, a plain ASCII name (every name the program writes)
    // and a text that needs no escape: the whole element in one room of the
    // buffer, the name looked at as it is copied and copied to the end tag
    // with its number as one block.
    if (name.size() + kMaxDigits > kBlock)
        return false;
    const size_t depth = m_open.size();
    char* nameStart = nullptr;
    char* out = PutTagOpening(m_buffer.Room(IndentRoom(depth) + 1 + kBlock + 1 + textRoom + 2 + kBlock), depth, name,
                              number, nameStart);
    if (!out)
        return false;
    const size_t nameLength = static_cast<size_t>(out - nameStart);
    *out++ = '>';
    out = putText(out);
    if (!out)
        return false;
    *out++ = '<';
    *out++ = '/';
    // Through a copy: the block may overlap the text when that is short.
    std::array<char, kBlock> nameBlock;
    std::memcpy(nameBlock.data(), nameStart, kBlock);
    std::memcpy(out, nameBlock.data(), kBlock);
    out += nameLength;
    *out++ = '>';
    m_buffer.SetEnd(out);
    FlushIfFull();
    return true;
}

void KVXmlWriter::AddValueElement(std::u16string_view name, int number, std::u16string_view text, bool escaped)
{
    // The bytes of StartElement, AddText (or AddEscapedText) and EndElement,
    // without the bookkeeping of an element that stays open.
    if (!m_open.empty())
        BeginChild(false);
    const auto narrow = [&](char* out) { return unitblocks::NarrowIfPlain(text, out) ? out + text.size() : nullptr; };
    if (!PutValueElement(name, number, text.size(), narrow))
        WriteValueElement(name, number, text, escaped);
}

void KVXmlWriter::AddValueElementToNul(std::u16string_view name, int number, std::u16string_view text)
{
    // A plain text holds no NUL (no unit below 0x20 is plain), so the text
    // is looked at for one, a unit at a time, only when it is not plain.
    if (!m_open.empty())
        BeginChild(false);
    const auto narrow = [&](char* out) { return unitblocks::NarrowIfPlain(text, out) ? out + text.size() : nullptr; };
    if (PutValueElement(name, number, text.size(), narrow))
        return;
    text = text.substr(0, text.find(u'\0'));
    if (!PutValueElement(name, number, text.size(), narrow))
        WriteValueElement(name, number, text, false);
}

void KVXmlWriter::AddDecimalElement(std::u16string_view name, int number, long long value)
{
    if (!m_open.empty())
        BeginChild(false);
    constexpr size_t kRoom = 24;
    const auto digits = [&](char* out) { return PutDecimal(out, out + kRoom, value); };
    if (PutValueElement(name, number, kRoom, digits))
        return;
    char ascii[kRoom];
    const char* end = std::to_chars(ascii, ascii + kRoom, value).ptr;
    char16_t text[kRoom];
    std::copy(static_cast<const char*>(ascii), end, text);
    WriteValueElement(name, number, std::u16string_view(text, static_cast<size_t>(end - ascii)), false);
}

void KVXmlWriter::WriteValueElement(std::u16string_view name, int number, std::u16string_view text, bool escaped)
{
    const size_t depth = m_open.size();
    if (depth > 0)
        WriteIndent(static_cast<int>(depth));
    Ascii("<");
    const size_t nameStart = m_buffer.Size();
    WriteName(name);
    if (number >= 0) {
        char* digits = m_buffer.Room(kMaxDigits);
        m_buffer.SetEnd(PutDecimal(digits, digits + kMaxDigits, number));
    }
    const size_t nameLength = m_buffer.Size() - nameStart;
    Ascii(">");
    if (escaped)
        WriteEscapedText(text);
    else
        WriteTextNode(text);
    Ascii("</");
    // Room first: the name is copied from the buffer itself.
    m_buffer.Room(nameLength + 1);
    m_buffer.Append(m_buffer.Data() + nameStart, nameLength);
    Ascii(">");
    FlushIfFull();
}

void KVXmlWriter::WriteEscapedText(std::u16string_view text)
{
    // What EscapeXmlText makes of the text passes WriteTextNode unchanged,
    // except for the characters it did not touch.
    for (size_t i = 0; i < text.size();) {
        if (TakePlainRun(text, i))
            continue;
        const size_t at = i;
        const char32_t cp = NextCodePoint(text, i);
        if (cp == U'&')
            Ascii("&amp;");
        else if (cp < 32)
            Reference(cp + 127);
        else if (cp >= 128 && cp <= 159) {
            Reference(kXmlLiteralMark);
            Reference(cp);
        } else
            WriteTextNode(text.substr(at, i - at));
    }
}

void KVXmlWriter::AddBase64(const void* bytes, size_t length)
{
    BeginChild(false);
    WriteIndent(static_cast<int>(m_open.size()));
    Ascii("<![CDATA[");
    // In blocks of whole groups of three bytes: their texts joined are the
    // text of all bytes.
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t done = 0; done < length;) {
        const size_t n = std::min(kBase64Block, length - done);
        m_buffer.SetEnd(EncodeBase64At(p + done, n, m_buffer.Room((n + 2) / 3 * 4)));
        done += n;
        FlushIfFull();
    }
    Ascii("]]>");
}

void KVXmlWriter::EndElement()
{
    const OpenElementState state = m_open.back();
    m_open.pop_back();
    if (state.dropWhenEmpty)
        --m_dropPending;
    if (!state.hasChildren && state.dropWhenEmpty) {
        m_buffer.Truncate(state.tagStart);
        if (!m_open.empty()) {
            m_open.back().hasChildren = state.parentHadChildren;
            m_open.back().lastChildText = state.parentLastChildText;
        }
    } else if (!state.hasChildren) {
        Ascii("/>");
    } else {
        // The indentation and the end tag in one room.
        const size_t depth = m_open.size();
        const size_t nameLength = m_openNames.Size() - state.nameStart;
        char* out = m_buffer.Room(IndentRoom(depth) + 2 + nameLength + 1);
        if (!state.lastChildText)
            out = PutIndent(out, depth);
        *out++ = '<';
        *out++ = '/';
        std::memcpy(out, m_openNames.Data() + state.nameStart, nameLength);
        out += nameLength;
        *out++ = '>';
        m_buffer.SetEnd(out);
    }
    m_openNames.Truncate(state.nameStart);
    FlushIfFull();
}

void KVXmlWriter::FlushOrGrow()
{
    if (m_buffer.Size() < kFlushSize || m_dropPending > 0) {
        if (m_buffer.Size() > kSmallRoom / 2 && m_buffer.Capacity() < kLargeRoom)
            m_buffer.Reserve(kLargeRoom);
        m_lookAt = kFlushSize;
        return;
    }
    m_out.write(m_buffer.Data(), static_cast<std::streamsize>(m_buffer.Size()));
    m_buffer.Clear();
    if (!m_out.good())
        m_ok = false;
}
