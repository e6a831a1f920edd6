/*
 * Checks getWrappedLine, which copies one numbered line of a text wrapped at a column width. In
 * the table a $ with a digit takes no column, $$ takes one, and a double-byte character takes two
 * and is not split. The later tests cover refused arguments and the byte limit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/wrap.h"

namespace {

struct WrapCase {
    const char* text;
    int width;
    int lineNo;
    const char* line;
};

// \xb0\xa1 is one double-byte character (cp949 "가").
const WrapCase wrapCases[] = {
    {"abcdef", 4, 0, "abcd"},
    {"abcdef", 4, 1, "ef"},
    {"abcdef", 4, 2, ""},
    {"abc\xb0\xa1", 4, 0, "abc"},
    {"abc\xb0\xa1", 4, 1, "\xb0\xa1"},
    {"$3reds", 3, 0, "$3red"},
    {"$3reds", 3, 1, "s"},
    {"a$$b", 2, 0, "a$$"},
    {"a$$b", 2, 1, "b"},
    {"ab\r\ncd", 10, 0, "ab"},
    {"ab\r\ncd", 10, 1, ""},
    {"ab\r\ncd", 10, 2, "cd"},
    {"ab$", 10, 0, "ab"},
    {"ab\xb0", 10, 0, "ab"},
    {"\xb0\xa1\xb0\xa1", 1, 0, ""},
    {"\xb0\xa1\xb0\xa1", 1, 5, ""},
};

TEST(Wrap, LinesOfTheText)
{
    for (const WrapCase& c : wrapCases) {
        char out[32];
        // The filler makes a missing terminator show up in the comparison.
        std::memset(out, 'x', sizeof out);
        ASSERT_EQ(getWrappedLine(out, sizeof out, c.text, c.lineNo, c.width), 1) << c.text;
        EXPECT_STREQ(out, c.line) << c.text << " line " << c.lineNo;
    }
}

TEST(Wrap, RefusedArgumentsLeaveTheBufferAlone)
{
    struct Bad {
        // In the last row 4 columns and the terminator do not fit in 4 bytes.
        int outSize, lineNo, width;
    } bad[] = {{8, -1, 4}, {8, 0, 0}, {4, 0, 4}};
    for (const Bad& b : bad) {
        char out[8] = "keep";
        EXPECT_EQ(getWrappedLine(out, b.outSize, "abc", b.lineNo, b.width), 0);
        EXPECT_STREQ(out, "keep");
    }
}

// Escapes add bytes without columns: the line stops at outSize - 1 bytes,
// never inside an escape or a character.
TEST(Wrap, LineStopsAtTheBufferEnd)
{
    char out[8];
    std::memset(out, 'x', sizeof out);
    const char guard = '#';
    char buf[9];
    std::memset(buf, guard, sizeof buf);
    // Seven bytes are usable: "$1a$2b" takes 6, and "$3" would make 8.
    ASSERT_EQ(getWrappedLine(buf, 8, "$1a$2b$3c$4d", 0, 6), 1);
    EXPECT_STREQ(buf, "$1a$2b");
    EXPECT_EQ(buf[8], guard);
    ASSERT_EQ(getWrappedLine(out, 8, "$1$2$3\xb0\xa1", 0, 7), 1);
    EXPECT_STREQ(out, "$1$2$3");
}

}   // namespace
