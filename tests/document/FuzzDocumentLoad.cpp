// SPDX-License-Identifier: GPL-3.0-or-later
// Loads arbitrary bytes as a document as an open does (XML when the first
// character after blanks is "<", else the older text format, the readers'
// budget sized by the bytes, the number texts converted), then converts
// the number texts back, writes the result and opens that again: nothing
// read may crash, hang or make the writer produce a file that does not
// open.
//
// Most inputs cost their allocations, which the sanitizers make dear: the
// bytes are read where they lie, the written document is kept in one string
// whose room stays and is hashed where it lies, and a written document
// already opened once (most inputs write one that an earlier input wrote)
// is not opened again. Each input
// frees what it allocated, so the fuzzer's leak check has nothing to look
// into.
#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"
#include "document/KVDocumentXml.h"
#include "tests/support/PlainFuzzSchedule.h"

#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// Reads bytes that stay where they are, with positioning (the readers
/// measure the document and go back).
class ViewReadBuffer : public std::streambuf {
public:
    explicit ViewReadBuffer(std::string_view bytes)
    {
        char* begin = const_cast<char*>(bytes.data()); // never written through
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override
    {
        const char* from = way == std::ios_base::beg ? eback() : way == std::ios_base::cur ? gptr() : egptr();
        return seekpos(pos_type(from - eback() + offset), which);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override
    {
        const off_type at = position;
        if (at < 0 || at > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return position;
    }
};

/// Appends what is written to a string that keeps its room between inputs.
class StringWriteBuffer : public std::streambuf {
public:
    explicit StringWriteBuffer(std::string& text)
        : m_text(text)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            m_text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        m_text.append(bytes, static_cast<size_t>(count));
        return count;
    }

private:
    std::string& m_text;
};

/// A hash of the written document without the time of writing, which the
/// root's date attribute holds and nothing reads: the parts before and
/// after it are hashed where they lie (a document may take megabytes).
size_t HashWithoutDate(std::string_view written)
{
    const std::hash<std::string_view> hash;
    const size_t root = written.find("<Kalvora_Document ");
    const size_t date = root == std::string_view::npos ? root : written.find(" date=\"", root);
    const size_t end = date == std::string_view::npos ? date : written.find('"', date + 7);
    if (end == std::string_view::npos)
        return hash(written);
    const size_t before = hash(written.substr(0, date));
    return before ^ (hash(written.substr(end + 1)) + 0x9E3779B97F4A7C15u + (before << 6) + (before >> 2));
}

KVLoadResult Open(KVDaten& data, std::string_view bytes)
{
    data.m_DocumentFolder = "/nonexistent-kalvora-fuzz";
    ViewReadBuffer buffer(bytes);
    std::istream in(&buffer);
    return LoadDocumentStream(data, in);
}

/// Hashes of the written documents that opened, in a table of fixed room
/// (no allocation per entry); when it is half full, later documents are
/// opened every time.
class OpenedDocuments {
public:
    bool Contains(size_t hash) const { return m_slots[Find(hash)] == Key(hash); }
    void Add(size_t hash)
    {
        if (m_count < m_slots.size() / 2 && m_slots[Find(hash)] != Key(hash)) {
            m_slots[Find(hash)] = Key(hash);
            ++m_count;
        }
    }

private:
    static size_t Key(size_t hash) { return hash ? hash : 1; } // 0 marks a free slot
    size_t Find(size_t hash) const
    {
        size_t i = Key(hash) & (m_slots.size() - 1);
        while (m_slots[i] != 0 && m_slots[i] != Key(hash))
            i = (i + 1) & (m_slots.size() - 1);
        return i;
    }
    std::vector<size_t> m_slots = std::vector<size_t>(size_t(1) << 20, 0);
    size_t m_count = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    UsePlainFuzzSchedule(argc, argv);
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static std::string& written = *new std::string;
    static OpenedDocuments& opened = *new OpenedDocuments;

    const NumListFormat format(u";", u",", 0);
    KVDaten data(format);
    if (Open(data, std::string_view(reinterpret_cast<const char*>(bytes), size)) != KVLoadResult::Loaded)
        return 0;
    ToFileFormat(data);
    written.clear();
    StringWriteBuffer buffer(written);
    std::ostream out(&buffer);
    if (!WriteDocumentXml(data, out))
        std::abort();
    const size_t hash = HashWithoutDate(written);
    if (opened.Contains(hash))
        return 0; // the same bytes opened before
    KVDaten again(format);
    if (Open(again, written) != KVLoadResult::Loaded)
        std::abort(); // whatever was read must write a file that opens
    opened.Add(hash);
    return 0;
}
