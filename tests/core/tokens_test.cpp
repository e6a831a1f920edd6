/*
 * Runs the text and byte helpers over tables of input and expected output: field splitting, number
 * reading, escaping, cutting and the save data scrambler. The tests share no state. Many cases sit
 * right at a size limit or on a two-byte character, because the helpers differ in whether the size
 * includes the terminator and in what they do with half a character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tokens.h"

// Fields count from 1, and 0 reads like 1. Result 0 means a separator ended the field; 1 means it
// was the last one or lies past the end. The size excludes the terminator, so 3 yields "abc".
TEST(Tokens, StringFields)
{
    struct Case {
        const char* text;
        int n, size;
        const char* out;
        int result;
    };
    const Case cases[] = {
        {"a|b|c", 1, 127, "a", 0},
        {"a|b|c", 3, 127, "c", 1},
        {"a|b|c", 4, 127, "", 1},
        {"a|b|c", 0, 127, "a", 0},
        {"abcdef", 1, 3, "abc", 1},
        // 0xB0 0x7C: the trail byte equals '|' and does not split the field.
        {"x\xb0|y|z", 1, 127, "x\xb0|y", 0},
        {"x\xb0|y|z", 2, 127, "z", 1},
        // A cut after a lead byte keeps the lone lead byte.
        {"ab\xb0\xa1", 1, 3, "ab\xb0", 1},
        {"a|", 2, 127, "", 1},
    };
    for (const Case& c : cases) {
        char out[128];
        // The fill leaves no stray zero byte, so a missing terminator fails the comparison.
        std::memset(out, 'Q', sizeof out);
        EXPECT_EQ(getStringToken(c.text, '|', c.n, c.size, out), c.result) << c.text << " " << c.n;
        EXPECT_STREQ(out, c.out) << c.text << " " << c.n;
    }
}

TEST(Tokens, Numbers)
{
    EXPECT_EQ(getIntegerToken("12|-4|", '|', 1), 12);
    EXPECT_EQ(getIntegerToken("12|-4|", '|', 2), -4);
    // An empty or absent field gives -1, the same as a field that really holds -1.
    EXPECT_EQ(getIntegerToken("12|-4|", '|', 3), -1);
    EXPECT_EQ(getIntegerToken("12|-4|", '|', 9), -1);
    int v = 7;
    // This variant can tell them apart: an empty field returns 2 and leaves v untouched.
    EXPECT_EQ(getIntegerTokenEx("5||", '|', 2, &v), 2);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(getIntegerTokenEx("5||", '|', 1, &v), 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(getInteger62Token("1|Z", '|', 2), 61);
    EXPECT_EQ(getInteger62Token("1|Z", '|', 3), -1);
}

// Digits run 0-9, a-z (10 to 35), A-Z (36 to 61). A minus negates wherever it stands and fills a
// digit place: "1-" is 1 * 62 + 0, negated. The "." makes the whole result 0.
TEST(Tokens, Base62)
{
    struct Case {
        const char* text;
        int value;
    };
    // "1x" follows the digit table ('x' is 33): 62 + 33.
    const Case cases[] = {{"z", 35},  {"Z", 61}, {"10", 62}, {"-1", -1}, {"1-", -62},
                          {"1x", 95}, {"", 0},   {"1.", 0},  {"9", 9}};
    for (const Case& c : cases)
        EXPECT_EQ(a62toi(c.text), c.value) << c.text;
}

// The size includes the terminator. "a|b" needs 5 bytes; with 3 the escape does not fit, and
// output stops there instead of going on to the "b".
TEST(Tokens, EscapeAtBufferEdge)
{
    struct Case {
        const char* source;
        int size;
        const char* out;
    };
    const Case cases[] = {
        {"a|b", 5, "a\\zb"},           {"a|b", 4, "a\\z"},    {"a|b", 3, "a"},
        {"\n,|\\", 9, "\\n\\c\\z\\y"}, {"a\xb0\xa1", 3, "a"},   // the pair would not fit
        {"a\xb0\xa1", 4, "a\xb0\xa1"}, {"ab\xb0", 16, "ab"},    // a lone lead byte at the end stops
    };
    for (const Case& c : cases) {
        char out[32];
        std::memset(out, 'Q', sizeof out);
        escapeString(c.source, out, c.size);
        EXPECT_STREQ(out, c.out) << c.source << " " << c.size;
        EXPECT_LT(static_cast<int>(std::strlen(out)), c.size);
    }
}

TEST(Tokens, Unescape)
{
    // An array, since the text is rewritten in place. The unknown escape \q loses its backslash
    // and keeps the q.
    char a[] = "x\\ny\\qz\\y\\c\\z";
    EXPECT_STREQ(unescapeString(a), "x\nyqz\\,|");
    // A backslash at the very end does not walk past the terminator.
    char b[] = {'a', '\\', '\0', 'Z', 'Z', '\0'};
    EXPECT_STREQ(unescapeString(b), "a");
    // The literal is split because a directly following "c" would be read as part of the hex
    // escape.
    char c[] = "a b\xa1\xa1"
               "c";
    EXPECT_STREQ(removeChars(c, " \xa1"), "abc");
}

TEST(Tokens, CutsKeepCharacters)
{
    // Three bytes remain beside the terminator, so the pair that would be split is dropped whole.
    char out[4];
    copyTextCut(out, "ab\xb0\xa1", sizeof out);
    EXPECT_STREQ(out, "ab");
    copyTextCut(out, "\xb0\xa1z", sizeof out);
    EXPECT_STREQ(out, "\xb0\xa1z");
}

TEST(Tokens, ScramblerRoundTrip)
{
    for (int length : {1024, 81932}) {
        for (int key : {-20613, -1, 0, 7, 20613}) {
            std::vector<uint8_t> original(static_cast<size_t>(length));
            for (int i = 0; i < length; i++)
                original[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 31 + 7 + i / 251);
            // Encoding alters its input, so it gets a copy and the original stays for the
            // comparison.
            std::vector<uint8_t> source = original;
            std::vector<uint8_t> coded(static_cast<size_t>(length) * 2);
            int codedLen = 0;
            encodeSaveData(source.data(), length, key, coded.data(), &codedLen, static_cast<int>(coded.size()));
            ASSERT_EQ(codedLen, length + 1);
            // The caller's buffer is inverted in place (a negative key inverts nothing).
            if (key >= 0) {
                EXPECT_NE(source, original);
            }
            std::vector<uint8_t> back(static_cast<size_t>(length) + 1);
            int backLen = 0;
            decodeSaveData(coded.data(), codedLen, key, back.data(), &backLen);
            ASSERT_EQ(backLen, length);
            back.resize(static_cast<size_t>(length));
            EXPECT_EQ(back, original) << length << " " << key;
        }
    }
}

TEST(Tokens, ScramblerSmallDestinationCopies)
{
    uint8_t src[4] = {1, 2, 3, 4};
    uint8_t dst[4] = {};
    int len = 0;
    // Encoded data would take five bytes; with room for four the bytes are copied and the length
    // stays 4.
    encodeSaveData(src, 4, 5, dst, &len, 4);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(std::memcmp(src, dst, 4), 0);
}
