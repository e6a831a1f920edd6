/*
 * Converts short byte strings between the CP949 and GBK code pages and Unicode, and compares the
 * results byte for byte. Both directions share one case type, with the roles of input and expected
 * value swapped. Broken input is never dropped silently: decoding puts U+FFFD in its place,
 * encoding puts a question mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace {

using plat::Codepage;

struct ToCase {
    Codepage cp;
    std::string bytes;
    std::string utf8;
};

TEST(Codepage, ToUtf8)
{
    const ToCase cases[] = {
        {Codepage::CP949, "\xC7\xD1", "\xED\x95\x9C"},                             // 한
        {Codepage::CP949, "a\xC7\xD1\xB1\xDB b", "a\xED\x95\x9C\xEA\xB8\x80 b"},   // a한글 b
        {Codepage::CP949, "ab\xC7", "ab\xEF\xBF\xBD"},                             // lone lead byte
        {Codepage::CP949,
         "\xFF"
         "x",
         "\xEF\xBF\xBDx"},                                                     // bad byte
        {Codepage::GBK, "\xC4\xE3", "\xE4\xBD\xA0"},                           // 你
        {Codepage::GBK, "1\xC4\xE3\xBA\xC3!", "1\xE4\xBD\xA0\xE5\xA5\xBD!"},   // 1你好!
        {Codepage::GBK, "\xC4", "\xEF\xBF\xBD"},
        {Codepage::UTF8, "\xE4\xBD\xA0", "\xE4\xBD\xA0"},
        {Codepage::CP949, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::toUtf8(c.bytes.data(), c.bytes.size(), c.cp), c.utf8) << c.bytes;
}

TEST(Codepage, ToUtf32)
{
    // The last byte is a lead byte with nothing after it, so the five bytes of input give three
    // code points: A, one Hangul syllable and U+FFFD.
    const std::string bytes = "A\xC7\xD1\xC7";
    EXPECT_EQ(plat::toUtf32(bytes.data(), bytes.size(), Codepage::CP949), std::u32string(U"A\uD55C\uFFFD"));
    const std::string gbk = "\xC4\xE3z";
    EXPECT_EQ(plat::toUtf32(gbk.data(), gbk.size(), Codepage::GBK), std::u32string(U"\u4F60z"));
}

TEST(Codepage, FromUtf8)
{
    // Here utf8 is the input and bytes the expected result. One question mark stands for a whole
    // character, so the four bytes of the emoji give a single one, and a letter after a broken
    // sequence is kept.
    const ToCase cases[] = {
        {Codepage::CP949, "\xC7\xD1 1", "\xED\x95\x9C 1"},
        {Codepage::GBK, "\xC4\xE3", "\xE4\xBD\xA0"},
        {Codepage::CP949, "a?b",
         "a\xF0\x9F\x98\x80"
         "b"},                                    // emoji has no cp949 form
        {Codepage::GBK, "?x", "\xED\x95\x9Cx"},   // Hangul has no GBK form
        {Codepage::CP949, "?x", "\xE4x"},         // broken UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::fromUtf8(c.utf8.c_str(), c.cp), c.bytes) << c.utf8;
}

}   // namespace
