// Texts written as UTF-8 reach the game as cp949 bytes and back.
#include <gtest/gtest.h>

#include <cstring>

#include "core/text.h"

TEST(Text, ConvertsHangulBothWays)
{
    const char* none = T("없음");
    ASSERT_EQ(std::strlen(none), 4u);  // two syllables, two bytes each
    EXPECT_EQ(static_cast<unsigned char>(none[0]), 0xBEu);
    EXPECT_EQ(toUtf8(none), "없음");
    EXPECT_EQ(T("없음"), none);  // cached
    EXPECT_STREQ(T("ab 12"), "ab 12");
}
