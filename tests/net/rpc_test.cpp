// The line format: frames, base 62, the 64-letter text, scrambling, escapes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "net/rpc.h"

namespace {

// Filled by captureHook and cleared in SetUp, so a test can feed a line it sent back into
// decodeRecvLine.
std::string lastSent;

int captureHook(int, const char* bytes, int length)
{
    lastSent.assign(bytes, (size_t)length);
    return 0;
}

class RpcTest : public ::testing::Test {
protected:
    // The state is reset before initRpc, because a reset afterwards could undo the set-up.
    // TearDown frees the buffers made here.
    void SetUp() override
    {
        resetAllState();
        ASSERT_EQ(initRpc(captureHook, RPC_WORK_SIZE, 0), 0);
        lastSent.clear();
    }
    void TearDown() override { freeRpcBuffers(); }

    // The frame behind a coded text (letters only).
    static std::vector<uint8_t> frameOf(const std::string& coded)
    {
        // Four letters carry three bytes, so the coded length plus a little spare is ample for
        // both buffers.
        std::vector<uint8_t> bytes(coded.size() + 4), frame(coded.size() + 4);
        int m = decodeText64(coded.c_str(), bytes.data());
        int len = 0;
        // Unscrambling takes out the checksum byte, so len is one less than m and the frame is cut
        // to it.
        unscrambleLine(bytes.data(), m, rpcScrambleKey, frame.data(), &len);
        frame.resize((size_t)len);
        return frame;
    }

    // A failed encoding comes back as an empty string. The count n leaves out the closing NUL.
    static std::string encode(const std::string& message)
    {
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(message.c_str(), out.data(), (int)out.size());
        return n < 0 ? std::string() : std::string(out.data(), (size_t)n);
    }
};

TEST_F(RpcTest, HeaderByteByMessageLength)
{
    // With its NUL, a message of n bytes below 100 has an even header, n rounded up: 2 gives 2, 3
    // gives 4, 99 gives 100. From 100 on the header is odd: 100 gives 101, and 300 has the low
    // byte 44, which gives 45.
    struct Case {
        size_t chars;
        int header;
    } cases[] = {{98, 100}, {99, 101}, {299, 45}, {1, 2}, {2, 4}};
    for (const auto& c : cases) {
        std::string msg(c.chars, 'a');
        auto frame = frameOf(encode(msg));
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(frame[0], c.header) << c.chars;
    }
}

TEST_F(RpcTest, LinesWorkedOutByHand)
{
    // Header, message with its NUL, scrambled with the default key, letters.
    struct Case {
        std::string message;
        const char* coded;
    } cases[] = {
        {"CharList ", "CgCsRCaC92nQm2eI"},
        {"Echo nr ", "CqletekTiG42g1E"},
        {"W 1 a  ", "CBmRzpEPIHFQww"},
        {"XYD 1 2 3 ", "DL5wuzflIBfkO-pOWw"},
        // Compressed (n >= 100): header, 9-bit codes, scrambled, letters.
        {("STK " + std::string(100, 'x') + " ").c_str(), "awL+01fUp1a1lii0RICjHqdN6NBFGdNYow"},
    };
    // Fixed texts catch a change made to encoder and decoder alike, which a round trip would miss.
    // The lengths can be checked too: "CharList " is 9 characters, plus NUL, header and checksum
    // makes 12 bytes, hence 16 letters.
    for (const auto& c : cases)
        EXPECT_EQ(encode(c.message), c.coded) << c.message;
}

TEST_F(RpcTest, Base62)
{
    // Digits run 0-9, a-z, A-Z, so 61 is Z. A minus sign goes before the magnitude: -3844 is -(62
    // * 62), written -100.
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {61, "Z"}, {62, "10"}, {-1, "-1"}, {2147483647, "2lkCB1"}, {-3844, "-100"}};
    char buf[64];
    for (const auto& c : cases) {
        EXPECT_STREQ(encodeBase62(c.value, buf, sizeof buf), c.text);
        EXPECT_EQ(decodeBase62(c.text), c.value);
    }
    // One bad character makes the whole value 0; "1-2" does not yield the 1 before it.
    for (const char* zero : {"", "-", "1-2", "1_", "a b"})
        EXPECT_EQ(decodeBase62(zero), 0) << zero;
    // -100 is written "-1C", which needs four bytes with its NUL, so a buffer of three is refused.
    EXPECT_EQ(encodeBase62(-100, buf, 3), nullptr);
    EXPECT_STREQ(encodeIntArg(62), "10 ");
}

TEST_F(RpcTest, Text64TailsAndNoPadding)
{
    char out[16];
    const uint8_t bytes[] = {0xff, 0x00, 0x7f};
    // One byte fills two letters: 0xff gives 63, "-", then its last two bits padded with zeros
    // give 48, "w". No "=" follows, so the decoder goes by the letter count.
    encodeText64(bytes, 1, out);
    EXPECT_STREQ(out, "-w");
    encodeText64(bytes, 2, out);
    EXPECT_STREQ(out, "-wA");
    encodeText64(bytes, 3, out);
    EXPECT_STREQ(out, "-wB-");
    uint8_t back[4];
    EXPECT_EQ(decodeText64("-wA", back), 2);
    EXPECT_EQ(back[0], 0xff);
    EXPECT_EQ(back[1], 0x00);
    // A lone last letter is ignored.
    EXPECT_EQ(decodeText64("-wB-A", back), 3);
}

TEST_F(RpcTest, ScrambleRoundTripAndSumPosition)
{
    std::mt19937 rng(7);
    for (int len : {1, 2, 5, 7, 99, 300, 4000, 50000}) {
        std::vector<uint8_t> frame((size_t)len), out((size_t)len + 1), back((size_t)len);
        int sum = 0;
        for (auto& b : frame) {
            b = (uint8_t)rng();
            sum += b;
        }
        int outLen = 0, backLen = 0;
        scrambleLine(frame.data(), len, rpcScrambleKey, out.data(), &outLen, len + 1);
        ASSERT_EQ(outLen, len + 1);
        // The checksum is the low byte of the sum of the plain bytes. Its place is the key modulo
        // the frame length, not the output length, so a one-byte frame has it at index 0.
        EXPECT_EQ(out[(size_t)(rpcScrambleKey % len)], (uint8_t)sum) << len;
        unscrambleLine(out.data(), outLen, rpcScrambleKey, back.data(), &backLen);
        ASSERT_EQ(backLen, len);
        EXPECT_EQ(back, frame) << len;
    }
}

TEST_F(RpcTest, Escapes)
{
    // A space separates arguments, so one inside a string must be escaped.
    EXPECT_STREQ(escapeRpcString(" "), "\\S");
    EXPECT_STREQ(escapeRpcString("a\\b\nc\r"), "a\\\\b\\nc\\r");
    // A two-byte character whose second byte is a backslash stays as it is.
    EXPECT_STREQ(escapeRpcString("\x81\\ x"), "\x81\\\\Sx");
    // A lead byte at the very end has no second byte; it is kept and the NUL still ends the text.
    EXPECT_STREQ(escapeRpcString("\x81"), "\x81");
    // An unknown escape turns into a lone backslash and its letter is lost, while a backslash at
    // the end of the text stays.
    EXPECT_STREQ(unescapeRpcString("\\x"), "\\");
    EXPECT_STREQ(unescapeRpcString("a\\Sb\\\\\\n"), "a b\\\n");
    EXPECT_STREQ(unescapeRpcString("end\\"), "end\\");
    // The empty string still takes up an argument place, so later arguments keep their index.
    EXPECT_STREQ(encodeStrArg(""), " ");
}

TEST_F(RpcTest, DecodeIgnoresCrLfAndShortFrames)
{
    std::string coded = encode("XYD 1 2 3 ");
    char** argv = decodeRecvLine((coded + "\r\n").c_str());
    ASSERT_NE(argv[0], nullptr);
    EXPECT_STREQ(argv[0], "XYD");
    EXPECT_STREQ(argv[3], "3");
    // The message ends in a space, so an empty argument follows the last value before the null
    // pointer that ends the list.
    EXPECT_STREQ(argv[4], "");
    EXPECT_EQ(argv[5], nullptr);
    // A line that decodes to a single byte is the empty message.
    char one[4];
    const uint8_t b = 0x41;
    encodeText64(&b, 1, one);
    EXPECT_EQ(decodeRecvLine(one)[0], nullptr);
    EXPECT_EQ(decodeRecvLine("")[0], nullptr);
}

TEST_F(RpcTest, LzwRoundTripAndFailures)
{
    // The repeated pairs split into a, b, ab, aba, where LZW uses a code right after defining it,
    // before the expander has completed that entry.
    const char* text = "abababababcabc";
    uint8_t code[64], back[64];
    int n = compressLine(code, sizeof code, (const uint8_t*)text, (int)std::strlen(text));
    ASSERT_GT(n, 0);
    EXPECT_EQ(expandLine(back, sizeof back, code, n), (int)std::strlen(text));
    EXPECT_EQ(std::memcmp(back, text, std::strlen(text)), 0);
    // "ab": codes 97, 98 and the end code 256, least significant bit first.
    n = compressLine(code, sizeof code, (const uint8_t*)"ab", 2);
    // Three 9-bit codes are 27 bits, so four bytes. The first code's top bit takes bit 0 of the
    // second byte, which is why 98 appears there shifted by one.
    ASSERT_EQ(n, 4);
    EXPECT_EQ(code[0], 97);
    EXPECT_EQ(code[1], (98 << 1) & 0xff);
    EXPECT_EQ(compressLine(code, 2, (const uint8_t*)"ab", 2), -1);
    EXPECT_EQ(compressLine(code, sizeof code, (const uint8_t*)"", 0), -1);
    EXPECT_EQ(expandLine(back, 1, code, 4), -1);
}

TEST_F(RpcTest, RandomRoundTripThroughTheLine)
{
    std::mt19937 rng(42);
    for (int round = 0; round < 60; round++) {
        // Round 0 forces the empty string; later rounds aim for 0 to 5000 bytes and may overshoot
        // by two, as some picks add several bytes.
        int len = round == 0 ? 0 : (int)(rng() % 5001);
        std::string text;
        while ((int)text.size() < len) {
            int pick = (int)(rng() % 10);
            if (pick == 0)
                text += ' ';
            else if (pick == 1)
                text += "\xb0\\";   // a two-byte character ending in a backslash
            else if (pick == 2)
                text += "\\\n\r";
            else
                text += (char)('!' + rng() % 90);
        }
        beginRpcLine(pRpcLine, "T");
        appendBounded(pRpcLine, encodeIntArg((int)rng()), rpcWorkLen);
        // Escaping keeps the text a single argument despite its spaces and line ends, so it comes
        // back whole as argv[2], after the command and the number.
        appendBounded(pRpcLine, encodeStrArg(text.c_str()), rpcWorkLen);
        std::string message = pRpcLine;
        ASSERT_EQ(sendRpcLine(0, pRpcLine), 0);
        ASSERT_FALSE(lastSent.empty());
        ASSERT_EQ(lastSent.back(), '\n');
        char** argv = decodeRecvLine(lastSent.c_str());
        ASSERT_NE(argv[0], nullptr) << len;
        EXPECT_STREQ(argv[0], "T");
        EXPECT_STREQ(decodeStrArg(argv[2]), text.c_str()) << len;
    }
}

TEST_F(RpcTest, BoundedCopies)
{
    char buf[6] = "ab";
    // The size is that of the whole buffer, not the room left: "ab" leaves space for three more
    // characters and the NUL.
    appendBounded(buf, "cdefgh", sizeof buf);
    EXPECT_STREQ(buf, "abcde");
    copyBounded(buf, "xyz123456", sizeof buf);
    EXPECT_STREQ(buf, "xyz12");
    // A null argument reads as an empty string or 0, so reading the null entry that ends an
    // argument list gives a default.
    EXPECT_STREQ(decodeStrArg(nullptr), "");
    EXPECT_EQ(decodeIntArg(nullptr), 0);
}

// A separate fixture because its SetUp leaves out initRpc.
class RpcRuntime : public ::testing::Test {
protected:
    void SetUp() override { resetAllState(); }
};

TEST_F(RpcRuntime, SendersRefuseWithoutRuntime)
{
    freeRpcBuffers();
    EXPECT_EQ(sendRpcLine(0, "x "), -100);
    // Without buffers the result is an empty string and not null, so it can still be appended to a
    // line.
    EXPECT_STREQ(encodeIntArg(5), "");
}

}   // namespace
