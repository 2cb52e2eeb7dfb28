// Texts written as UTF-8 reach the game as cp949 bytes and back.
#include <gtest/gtest.h>

#include <cstring>

#include "core/text.h"

TEST(Text, ConvertsHangulBothWays)
{
    const char* none = T("없음");
    ASSERT_EQ(std::strlen(none), 4u); // two syllables, two bytes each
    EXPECT_EQ(static_cast<unsigned char>(none[0]), 0xBEu);
    EXPECT_EQ(toUtf8(none), "없음");
    EXPECT_EQ(T("없음"), none); // cached
    EXPECT_STREQ(T("ab 12"), "ab 12");
}

// The engine's own texts come out right on a system without a converter:
// the menus are not garbled and the check for the hero "바우" still matches.
TEST(Text, TheEnginesOwnTextsNeedNoSystemConverter)
{
    setSystemConverterForTests(false);
    const struct {
        const char* utf8;
        std::string cp949;
    } cases[] = {
        {"바우", "\xB9\xD9\xBF\xEC"},
        {"없음", "\xBE\xF8\xC0\xBD"},
        {" 갑  옷", " \xB0\xA9  \xBF\xCA"},
        {"숙박료는 5냥입니다",
         "\xBC\xF7\xB9\xDA\xB7\xE1\xB4\xC2 5\xB3\xC9\xC0\xD4\xB4\xCF\xB4\xD9"},
        // made at run time from the engine's characters and a number
        {"불러오기 실패: 데이타 3",
         "\xBA\xD2\xB7\xAF\xBF\xC0\xB1\xE2 \xBD\xC7\xC6\xD0: \xB5\xA5\xC0\xCC\xC5\xB8 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toCp949(c.utf8), c.cp949);
        EXPECT_EQ(toUtf8(c.cp949), c.utf8);
    }
    EXPECT_STREQ(T("바우"), "\xB9\xD9\xBF\xEC");
    setSystemConverterForTests(true);
}
