// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVLittleEndian.h"
#include "platform/KVPackedDib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace KVLittleEndian;

// A packed bitmap with a 40-byte header, the given colour table and rows.
std::vector<uint8_t> MakeDib(int32_t width, int32_t height, uint16_t bits, uint32_t coloursUsed,
                             const std::vector<uint32_t>& table, const std::vector<uint8_t>& rows,
                             uint32_t compression = 0)
{
    std::vector<uint8_t> out;
    PutU32(out, 40);
    PutI32(out, width);
    PutI32(out, height);
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, compression);
    PutU32(out, static_cast<uint32_t>(rows.size()));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, coloursUsed);
    PutU32(out, 0);
    for (uint32_t entry : table)
        PutU32(out, entry);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

TEST(PackedDibTest, WrittenSizesFollowBitCount)
{
    std::vector<uint32_t> table(256);
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = i * 0x010101;
    const auto eight =
        KVPackedDib::Parse(MakeDib(10, 10, 8, 0, table, std::vector<uint8_t>(120, 7)).data(), 40 + 1024 + 120);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->Stride(), 12u);
    EXPECT_EQ(eight->Write().size(), 40u + 1024 + 120);
    EXPECT_EQ(eight->WrittenSize(), 40u + 1024 + 120);

    std::vector<uint8_t> rgb(10 * 10 * 3, 200);
    const KVPackedDib truecolour = KVPackedDib::FromRgb(10, 10, rgb.data());
    EXPECT_EQ(truecolour.Stride(), 32u);
    EXPECT_EQ(truecolour.Write().size(), 40u + 320);
}

TEST(PackedDibTest, RoundTripKeepsDepthTableAndRows)
{
    // 4-bit, 3 x 2: rows of 4 bytes, bottom-up.
    std::vector<uint32_t> table(16, 0);
    table[1] = 0x0000FF; // blue, green, red, 0: this is blue = 0xFF
    table[2] = 0xFF0000; // red
    const std::vector<uint8_t> rows = {0x12, 0x00, 0, 0, 0x21, 0x10, 0, 0};
    const std::vector<uint8_t> bytes = MakeDib(3, 2, 4, 0, table, rows);
    const auto dib = KVPackedDib::Parse(bytes.data(), bytes.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->BitCount(), 4);
    EXPECT_EQ(dib->Write(), bytes);
    // Top row first in RGB: stored row 1 = indexes 2, 1, 1.
    const std::vector<uint8_t> rgb = dib->ToRgb();
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(rgb, expected);
}

TEST(PackedDibTest, ColoursUsedShortensTheTable)
{
    // Bit count 8 with 16 colours used: the rows begin at byte 40 + 64 = 104.
    std::vector<uint32_t> table(16, 0);
    table[15] = 0x00FF00; // green
    std::vector<uint8_t> rows(4, 15);
    std::vector<uint8_t> bytes = MakeDib(1, 1, 8, 16, table, rows);
    ASSERT_EQ(bytes.size(), 108u);
    const auto dib = KVPackedDib::Parse(bytes.data(), bytes.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->ToRgb(), (std::vector<uint8_t>{0, 255, 0}));
    // Written back with the full table of the bit count.
    EXPECT_EQ(dib->Write().size(), 40u + 1024 + 4);
    // An index beyond the table gives black, not a read past it.
    bytes[104] = 200;
    EXPECT_EQ(KVPackedDib::Parse(bytes.data(), bytes.size())->ToRgb(), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(PackedDibTest, TopDownAndBitfields)
{
    // 24-bit, 1 x 2, top-down: first stored row is the top one.
    const std::vector<uint8_t> rows = {0, 0, 255, 0, 255, 0, 0, 0};
    const std::vector<uint8_t> topDown = MakeDib(1, -2, 24, 0, {}, rows);
    const auto dib = KVPackedDib::Parse(topDown.data(), topDown.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->ToRgb(), (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
    const std::vector<uint8_t> written = dib->Write();
    EXPECT_EQ(I32(written.data(), 8), 2);

    // 16-bit 5-6-5 masks after a 40-byte header.
    std::vector<uint8_t> bitfields = MakeDib(1, 1, 16, 0, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0, 0}, 3);
    const auto red = KVPackedDib::Parse(bitfields.data(), bitfields.size());
    ASSERT_TRUE(red);
    EXPECT_EQ(red->ToRgb(), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(red->Write().size(), 40u + 4); // written as plain 24-bit
}

TEST(PackedDibTest, MalformedGivesNothing)
{
    std::vector<uint32_t> table(2, 0xFFFFFF);
    const std::vector<uint8_t> good = MakeDib(8, 2, 1, 0, table, std::vector<uint8_t>(8, 0xAA));
    ASSERT_TRUE(KVPackedDib::Parse(good.data(), good.size()));
    // Every truncation fails without reading past the end.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(KVPackedDib::Parse(good.data(), n)) << n;

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool wide;
    };
    const Case cases[] = {
        {"header size", 0, 12, true},
        {"zero width", 4, 0, true},
        {"negative width", 4, 0xFFFFFFFF, true},
        {"zero height", 8, 0, true},
        {"huge height", 8, 0x7FFFFFFF, true},
        {"most negative height", 8, 0x80000000, true},
        {"planes", 12, 2, false},
        {"bit count", 14, 3, false},
        {"run-length", 16, 1, true},
        {"bit fields at 1 bit", 16, 3, true},
        {"too many colours", 32, 3, true},
        {"more colours than bytes", 32, 2, true},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.what == std::string("more colours than bytes"))
            bad.resize(40 + 8 + 4); // table intact, rows cut
        if (c.wide)
            SetU32(bad, c.at, c.value);
        else {
            bad[c.at] = static_cast<uint8_t>(c.value);
            bad[c.at + 1] = static_cast<uint8_t>(c.value >> 8);
        }
        EXPECT_FALSE(KVPackedDib::Parse(bad.data(), bad.size())) << c.what;
    }
    EXPECT_FALSE(KVPackedDib::Parse(nullptr, 100));
}

} // namespace
