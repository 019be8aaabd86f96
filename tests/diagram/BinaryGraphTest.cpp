// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphManagerObj.h"
#include "diagram/LittleEndian.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Put16(std::string& s, uint16_t v)
{
    uint8_t b[2];
    LittleEndian::Put16(b, v);
    s.append(reinterpret_cast<char*>(b), 2);
}

void PutDouble(std::string& s, double v)
{
    uint8_t b[8];
    LittleEndian::PutDouble(b, v);
    s.append(reinterpret_cast<char*>(b), 8);
}

std::string CountedText(const std::string& text)
{
    std::string field(1, static_cast<char>(text.size()));
    field += text;
    field.resize(256, '\0');
    return field;
}

// A block of the older format: id bytes 1..10 after the length byte.
std::string Block(const char* version, char byte7, std::vector<std::pair<double, double>> points,
                  const std::string& name, uint16_t options = 13, uint32_t colour = 0x7F7F,
                  const std::string& file = "")
{
    std::string b(1, '\x06');
    b += version;
    b.push_back(byte7);
    b += std::string(3, 'x');
    Put16(b, static_cast<uint16_t>(points.size()));
    if (points.empty()) {
        b += CountedText(file);
    } else {
        for (const auto& p : points)
            PutDouble(b, p.first);
        for (const auto& p : points) {
            PutDouble(b, p.second);
            PutDouble(b, -p.second);
        }
    }
    b += CountedText(name);
    Put16(b, 1);
    Put16(b, options);
    Put16(b, 2);
    if (std::string(version) == "KVV1.3" && byte7 == 0) {
        uint8_t c[4];
        LittleEndian::Put32(c, colour);
        b.append(reinterpret_cast<char*>(c), 4);
    }
    return b;
}

} // namespace

TEST(BinaryGraphs, TwoOldBlocksThenText)
{
    std::istringstream in(Block("KVV1.2", 0, {{1, 2}, {3, 4}}, "first\xb5") +
                          Block("KVV1.2", 0, {{5, 6}}, "second", 1) + "rest of the document");
    GraphManagerObj list;
    ASSERT_TRUE(list.ReadBinaryGraphs(&in));
    ASSERT_EQ(list.GraphCount(), 2);
    const GraphDataObj& a = *list.Graphs().begin();
    const GraphDataObj& b = *std::next(list.Graphs().begin());
    EXPECT_EQ(std::u16string(a.Name()), u"firstu");
    EXPECT_EQ(a.YData()[1], Cpx(4, -4));
    EXPECT_EQ(a.m_Color, GraphManagerObj::kDefaultColours[0]);
    EXPECT_EQ(b.m_Color, GraphManagerObj::kDefaultColours[1]);
    EXPECT_EQ(a.m_Options, 13);
    EXPECT_EQ(b.m_Options, 13); // 1 gains both diagrams
    EXPECT_EQ(a.m_Style, 2);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "rest of the document");
}

TEST(BinaryGraphs, VersionAndColour)
{
    {
        std::istringstream in(Block("KVV1.3", 0, {{1, 2}}, "g", 5, 0x123456));
        GraphManagerObj list;
        ASSERT_TRUE(list.ReadBinaryGraphs(&in));
        ASSERT_EQ(list.GraphCount(), 1);
        EXPECT_EQ(list.Graphs().begin()->m_Color, 0x123456u);
        EXPECT_EQ(list.Graphs().begin()->m_Options, 5);
    }
    {
        // Byte 7 set: read as 1.2, so the colour bytes start the next block.
        std::string bytes = Block("KVV1.3", 'z', {{1, 2}}, "g");
        bytes += "\x56\x34\x12\x00";
        std::istringstream in(bytes);
        GraphManagerObj list;
        ASSERT_TRUE(list.ReadBinaryGraphs(&in));
        EXPECT_EQ(list.GraphCount(), 1);
        EXPECT_EQ(list.Graphs().begin()->m_Color, GraphManagerObj::kDefaultColours[0]);
        EXPECT_EQ(in.get(), 0x56);
    }
}

TEST(BinaryGraphs, LinkedFileOrPlaceholder)
{
    TempDir dir;
    const std::string path(dir.File("v.grd").fn_str());
    dir.Write("v.grd", "1 10\r\n2 20\r\n3 30\r\n");
    std::istringstream in(Block("KVV1.2", 0, {}, "linked", 13, 0, path) +
                          Block("KVV1.2", 0, {}, "gone", 13, 0, path + ".missing"));
    GraphManagerObj list;
    ASSERT_TRUE(list.ReadBinaryGraphs(&in));
    ASSERT_EQ(list.GraphCount(), 2);
    const GraphDataObj& a = *list.Graphs().begin();
    EXPECT_EQ(std::u16string(a.Name()), u"linked");
    EXPECT_EQ(a.Points(), 3u);
    EXPECT_EQ(a.YData()[2], Cpx(30));
    EXPECT_EQ(a.m_Options, 13); // as the block stores them: Options 13 stays 13
    EXPECT_TRUE(a.IsLinked());
    const GraphDataObj& b = *std::next(list.Graphs().begin());
    EXPECT_EQ(std::u16string(b.Name()), u"WERTE-DATEI NICHT GEFUNDEN");
    EXPECT_EQ(b.Points(), 2u);
    EXPECT_EQ(b.XData()[1], 0.0);
    EXPECT_EQ(RVPStr(b.FileName()).View(), RVPStr(MultiByteToRVPStr((path + ".missing").c_str())).View());
}

TEST(BinaryGraphs, EmptyMissingAndForeignStreams)
{
    GraphManagerObj list;
    list.AddGraph(GraphDataObj(), false);
    std::istringstream empty("");
    EXPECT_TRUE(list.ReadBinaryGraphs(&empty));
    EXPECT_FALSE(list.HasGraphs());
    EXPECT_FALSE(list.ReadBinaryGraphs(nullptr));
    std::istringstream text("Kalvora text that is no block");
    EXPECT_TRUE(list.ReadBinaryGraphs(&text));
    EXPECT_FALSE(list.HasGraphs());
    EXPECT_EQ(text.tellg(), 0);
    // A block cut short ends the list without reading past the stream.
    std::string cut = Block("KVV1.2", 0, {{1, 2}, {3, 4}}, "cut");
    cut.resize(20);
    std::istringstream shortened(cut);
    EXPECT_TRUE(list.ReadBinaryGraphs(&shortened));
    // The graph keeps the values that were read, the rest are zeros.
    cut = Block("KVV1.3", 0, {{1, 2}, {3, 4}}, "cut");
    cut.resize(13 + 16 + 16); // the X values and the first Y value
    std::istringstream inValues(cut);
    EXPECT_TRUE(list.ReadBinaryGraphs(&inValues));
    ASSERT_EQ(list.Graphs().Count(), 1);
    const GraphDataObj& kept = *list.Graphs().begin();
    ASSERT_EQ(kept.Points(), 2u);
    EXPECT_EQ(kept.XData()[0], 1.0);
    EXPECT_EQ(kept.XData()[1], 3.0);
    EXPECT_EQ(kept.YData()[0], Cpx(2.0, -2.0));
    EXPECT_EQ(kept.YData()[1], Cpx());
    EXPECT_TRUE(std::u16string(kept.Name()).empty());
}

// Bytes from a string through a stream that cannot seek (a pipe, say).
class UnseekableBuffer : public std::stringbuf {
public:
    explicit UnseekableBuffer(const std::string& bytes)
        : std::stringbuf(bytes, std::ios::in)
    {
    }

protected:
    pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(off_type(-1)); }
    pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(off_type(-1)); }
};

// A block that names more points than the stream holds keeps the bytes
// there are, a value cut inside keeping its leading bytes, and every other
// value is zero: in a small block and in one of 65,535 points, from a
// stream that tells how much it holds and from one that cannot.
TEST(BinaryGraphs, ABlockCutShortKeepsItsBytesAndZerosTheRest)
{
    const uint8_t pattern[8] = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    struct Case {
        uint16_t points;
        size_t valueBytes; // held of the X values, then the Y values
        bool seekable;
    };
    const Case cases[] = {{3, 12, true},
                          {3, 24 + 20, true},
                          {3, 24 + 40, true},
                          {65535, 12, true},
                          {65535, 8 * 65535 + 20, true},
                          {3, 24 + 20, false},
                          {65535, 12, false},
                          {65535, 8 * 65535 + 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.valueBytes << " bytes"
                                        << (c.seekable ? "" : ", unseekable"));
        std::string block("\x06KVV1.3\0xxx", 11);
        Put16(block, c.points);
        for (size_t k = 0; k < c.valueBytes; ++k)
            block.push_back(static_cast<char>(pattern[k % 8]));
        std::istringstream seekable(block);
        UnseekableBuffer unseekableBuffer(block);
        std::istream unseekable(&unseekableBuffer);
        std::istream& in = c.seekable ? static_cast<std::istream&>(seekable) : unseekable;
        GraphManagerObj list;
        ASSERT_TRUE(list.ReadBinaryGraphs(&in));
        ASSERT_EQ(list.GraphCount(), 1);
        const GraphDataObj& g = *list.Graphs().begin();
        ASSERT_EQ(g.Points(), c.points);
        // The value of the eight bytes from offset on: those held, zeros after.
        const auto expected = [&](size_t offset) {
            uint8_t bytes[8] = {};
            for (size_t k = 0; k < 8 && offset + k < c.valueBytes; ++k)
                bytes[k] = pattern[(offset + k) % 8];
            double value;
            std::memcpy(&value, bytes, 8);
            return value;
        };
        const size_t n = c.points;
        for (const size_t i : {size_t(0), size_t(1), size_t(2), n / 2, n - 1}) {
            ASSERT_EQ(g.XData()[i], expected(8 * i)) << i;
            ASSERT_EQ(g.YData()[i].m_re, expected(8 * n + 16 * i)) << i;
            ASSERT_EQ(g.YData()[i].m_im, expected(8 * n + 16 * i + 8)) << i;
        }
    }
}
