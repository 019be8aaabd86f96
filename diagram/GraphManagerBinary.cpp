// SPDX-License-Identifier: GPL-3.0-or-later
// GraphManagerObj: binary graph blocks of the older document format.
#include "diagram/GraphManagerObj.h"

#include "diagram/LittleEndian.h"

#include <wx/string.h>

#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

namespace {

constexpr size_t kIdSize = 11;
constexpr size_t kTextField = 255;

// Reads up to n bytes; returns how many there were.
size_t ReadUpTo(std::istream& in, uint8_t* out, size_t n)
{
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount());
}

// Reads exactly n bytes; a short read leaves the rest zero.
bool ReadBytes(std::istream& in, uint8_t* out, size_t n)
{
    const size_t got = ReadUpTo(in, out, n);
    std::memset(out + got, 0, n - got);
    return got == n;
}

uint16_t Read16(std::istream& in)
{
    uint8_t b[2];
    ReadBytes(in, b, 2);
    return LittleEndian::Get16(b);
}

// A length byte and its 255-byte text field; the text is the first length
// bytes up to a NUL.
RVPStr ReadCountedText(std::istream& in)
{
    uint8_t length = 0;
    ReadBytes(in, &length, 1);
    uint8_t field[kTextField + 1];
    ReadBytes(in, field, kTextField);
    field[std::min<size_t>(length, kTextField)] = 0;
    return MultiByteToRVPStr(reinterpret_cast<const char*>(field));
}

// Whether the stream holds fewer than n bytes from where it stands; false
// when it cannot tell (it cannot seek). The stream's state and position stay.
bool HoldsFewerThan(std::istream& in, std::streamoff n)
{
    std::streambuf& buffer = *in.rdbuf();
    const std::streampos here = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1))
        return false;
    const std::streampos end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    buffer.pubseekpos(here, std::ios::in);
    return end != std::streampos(-1) && end - here < n;
}

// The n X values, then the n Y values (real part, imaginary part), into
// g's arrays of n points; a short read leaves the rest zero. Where the
// machine keeps doubles as the block does, the bytes go straight into the
// arrays, and the zeros of a block cut short (it may name 65,535 points and
// hold a few) are left to the graph, which need not write them. zeroed:
// the arrays hold zeros already.
void ReadValues(std::istream& in, GraphDataObj& g, size_t n, bool zeroed)
{
    static_assert(sizeof(Cpx) == 2 * sizeof(double) && std::is_trivially_copyable_v<Cpx>);
    if constexpr (std::endian::native == std::endian::little && std::numeric_limits<double>::is_iec559) {
        auto* x = reinterpret_cast<uint8_t*>(g.XData());
        auto* y = reinterpret_cast<uint8_t*>(g.YData());
        const size_t xGot = ReadUpTo(in, x, 8 * n);
        const size_t yGot = ReadUpTo(in, y, 16 * n);
        if (zeroed || (xGot == 8 * n && yGot == 16 * n))
            return;
        // A value read in part keeps its bytes, the rest of it zero.
        const size_t xWhole = (xGot + 7) / 8;
        const size_t yWhole = (yGot + 15) / 16;
        std::memset(x + xGot, 0, 8 * xWhole - xGot);
        std::memset(y + yGot, 0, 16 * yWhole - yGot);
        g.ZeroFrom(xWhole, yWhole);
    } else {
        const std::unique_ptr<uint8_t[]> values = std::make_unique_for_overwrite<uint8_t[]>(24 * n);
        ReadBytes(in, values.get(), 24 * n);
        const uint8_t* ys = values.get() + 8 * n;
        double* x = g.XData();
        Cpx* y = g.YData();
        for (size_t i = 0; i < n; ++i) {
            x[i] = LittleEndian::GetDouble(values.get() + 8 * i);
            y[i] = Cpx(LittleEndian::GetDouble(ys + 16 * i), LittleEndian::GetDouble(ys + 16 * i + 8));
        }
    }
}

} // namespace

bool GraphManagerObj::IsBinaryGraphBlock() const
{
    if (!m_Graphs.HasCurrent())
        return false;
    const char* id = m_Graphs.Current().FormatId();
    return id[0] != 0 && (std::memcmp(id, "\x06KVV1.3", 7) == 0 || std::memcmp(id, "\x06KVV1.2", 7) == 0);
}

bool GraphManagerObj::ReadBinaryGraph(std::istream& stream, const LinkedGraphLoader& loadLinked)
{
    if (!m_Graphs.HasCurrent())
        return false;
    GraphDataObj& g = m_Graphs.Current();
    const std::streampos start = stream.tellg();
    uint8_t id[kIdSize + 1] = {};
    g.SetFormatId("", 0);
    const bool complete = ReadBytes(stream, id, kIdSize);
    g.SetFormatId(reinterpret_cast<const char*>(id), kIdSize);
    if (!complete || !IsBinaryGraphBlock()) {
        // The bytes go back, also a short tail, so the reader of the
        // document goes on where the blocks end.
        stream.clear();
        stream.seekg(start);
        if (!stream)
            stream.setstate(std::ios::failbit);
        g.SetFormatId("", 0);
        return false;
    }
    const bool version13 = std::strcmp(reinterpret_cast<const char*>(id), "\x06KVV1.3") == 0;

    const uint16_t n = Read16(stream);
    // A block cut short gets its arrays zeroed as they are made (a large
    // one from the system's zeroed pages), not made for the values and
    // made again for the zeros.
    const bool cutShort = n > 0 && HoldsFewerThan(stream, static_cast<std::streamoff>(24) * n);
    if (cutShort)
        g.ClearValues(0); // no earlier value is kept among the zeros
    g.SetCount(n, cutShort ? GraphDataObj::kWriteNone : GraphDataObj::kWriteBoth);
    if (n > 0) {
        g.SetFileName(u"");
        ReadValues(stream, g, n, cutShort);
        g.SetName(ReadCountedText(stream).Buffer());
    } else if (loadLinked) {
        g.SetFileName(ReadCountedText(stream).Buffer());
        const bool loaded = loadLinked(g);
        const RVPStr name = ReadCountedText(stream);
        if (loaded)
            g.SetName(name.Buffer());
    } else {
        const RVPStr file = ReadCountedText(stream);
        g.SetFileName(file.Buffer());
        const wxString path = ToWxString(file);
        if (file.Length() != 0 &&
            ImportText(&path, nullptr, false, false, true, false, true, false, nullptr, true, 1, true, true)) {
            m_Graphs.Current().SetName(ReadCountedText(stream).Buffer());
        } else {
            ReadCountedText(stream);
            GraphDataObj& placeholder = m_Graphs.Current();
            placeholder.SetCount(2);
            for (int i = 0; i < 2; ++i) {
                placeholder.XData()[i] = 0.0;
                placeholder.YData()[i] = Cpx();
            }
            placeholder.SetName(u"WERTE-DATEI NICHT GEFUNDEN");
            placeholder.SetFileName(file.Buffer());
        }
    }
    GraphDataObj& read = m_Graphs.Current();
    read.m_Symbol = static_cast<int16_t>(Read16(stream));
    read.m_Options = Read16(stream);
    if (!(read.m_Options & (GraphDataObj::kOptDiagram1 | GraphDataObj::kOptDiagram2)))
        read.m_Options |= GraphDataObj::kOptDiagram1 | GraphDataObj::kOptDiagram2;
    // The stored options stay as the block gives them: that the values live
    // in a file is told by the file name (GraphDataObj::IsLinked).
    read.m_Style = static_cast<int16_t>(Read16(stream));
    if (version13) {
        uint8_t colour[4];
        ReadBytes(stream, colour, 4);
        read.m_Color = LittleEndian::Get32(colour);
    } else {
        read.m_Color = kDefaultColours[m_Graphs.Index() % 6];
    }
    return true;
}

bool GraphManagerObj::ReadBinaryGraphs(std::istream* stream, const LinkedGraphLoader& loadLinked)
{
    m_Graphs.Clear();
    if (!stream || !*stream)
        return false;
    bool read = true;
    while (read && stream->peek() != std::char_traits<char>::eof()) {
        m_Graphs.Add();
        read = ReadBinaryGraph(*stream, loadLinked);
        if (!read) {
            m_Graphs.DeleteCurrent();
            m_Graphs.First();
        }
    }
    // peek() at the end sets eofbit; the stream itself is fine.
    if (stream->eof())
        stream->clear(std::ios::eofbit);
    return true;
}
