// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for tests that run once per locale. A program starts in the "C"
// locale whatever LC_ALL says, so the locale the run is started under is
// taken for the whole run here; KV_TEST_LOCALE names the locale the run is
// meant to have, and the test below fails when the process does not have it
// (for example when de_DE.UTF-8 is not generated: scripts/deps makes it).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

TEST(ProcessLocale, IsTheOneTheRunNames)
{
    const char* wanted = std::getenv("KV_TEST_LOCALE");
    if (!wanted)
        GTEST_SKIP() << "started without KV_TEST_LOCALE (not through ctest)";
    const char* current = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(std::string(current).rfind(wanted, 0), 0u) << "process locale is " << current;
    if (std::strncmp(wanted, "de_DE", 5) == 0) {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
}

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
