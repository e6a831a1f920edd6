/*
 * Turns commands into single text lines for the server and received lines back into argument
 * arrays. Outgoing text is built from a command and encoded arguments, then encodeLine frames it,
 * compresses it when long, scrambles it and writes it as 64-letter text for the send hook;
 * decodeRecvLine takes the reverse path and splits the result at blanks. initRpc must succeed
 * first, since the coding steps work in one set of shared buffers sized from rpcWorkLen. Returned
 * pointers refer to these buffers and last only until the next call that uses the same one.
 */
#include "net/rpc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "net/state.h"

namespace {

constexpr char rpcAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
constexpr char rpcBase62Digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Reverse lookups built at compile time. A byte outside the alphabet reads as 0 in letterValue,
// but as -1 in digitValue, which lets decodeBase62 reject it.
struct LetterTables {
    uint8_t letterValue[256] = {};
    int8_t digitValue[256];
    constexpr LetterTables()
        : digitValue()
    {
        for (int i = 0; i < 256; i++)
            digitValue[i] = -1;
        for (int i = 0; i < 64; i++)
            letterValue[(uint8_t)rpcAlphabet[i]] = (uint8_t)i;
        for (int i = 0; i < 62; i++)
            digitValue[(uint8_t)rpcBase62Digits[i]] = (int8_t)i;
    }
};
constexpr LetterTables tables;

int nullSendHook(int, const char*, int) { return 0; }

// The LZW dictionary of one coding call.
struct LzwEntry {
    // A node of the string tree: child is the newest one-byte extension of this string and next
    // its older sibling. 0 ends a list, which works because extensions get codes from 257 up.
    uint8_t value;
    int prefix;
    int next;
    int child;
};
// Codes keep a fixed width of 9 bits, so the table ends at 511. With 256 reserved as the end mark,
// 255 longer strings can be learned.
constexpr int LZW_CODES = 512;
constexpr int LZW_END = 256;
constexpr int LZW_FIRST = 257;

// 9-bit code stream, least significant bit first.
struct BitWriter {
    uint8_t* out;
    int capacity;
    int bitPos;
    bool put(int code)
    {
        // A code starts at most 7 bits into a byte, and 7 + 9 = 16, so it touches exactly two
        // bytes; both must fit. Code 256 at bit 9 is shifted by 1 to 512, which leaves byte 1 as
        // it is and sets byte 2 to 2.
        int byte = bitPos >> 3;
        if (byte + 1 >= capacity)
            return false;
        // Bytes are cleared as the stream reaches them.
        if ((bitPos & 7) == 0)
            out[byte] = 0;
        out[byte + 1] = 0;
        uint32_t v = (uint32_t)code << (bitPos & 7);
        out[byte] |= (uint8_t)v;
        out[byte + 1] |= (uint8_t)(v >> 8);
        bitPos += 9;
        return true;
    }
};

// Mirror of BitWriter. Bytes past the end read as 0, so the second half of a last code never reads
// outside the input.
struct BitReader {
    const uint8_t* code;
    int length;
    int bitPos;
    int get()
    {
        int byte = bitPos >> 3;
        uint32_t b0 = byte < length ? code[byte] : 0;
        uint32_t b1 = byte + 1 < length ? code[byte + 1] : 0;
        int v = (int)(((b0 | (b1 << 8)) >> (bitPos & 7)) & 511);
        bitPos += 9;
        return v;
    }
};

// Chooses which frame bytes are inverted. j is the index in the frame, not in the scrambled text,
// and both directions must pass the same j. With key 10 the test hits j % 5 == 3 and every even j,
// so of 0 to 5 the bytes 0, 2, 3 and 4 are inverted.
bool invertedAt(int j, int key) { return j % 5 == key % 7 || j % 2 == key % 2; }

// Multiplies unsigned so that large positions wrap instead of overflowing a signed int. From 46341
// on the result can be negative, and so can its remainders; scrambling and unscrambling stay in
// step because both use this function.
int32_t square32(int k) { return (int32_t)((uint32_t)k * (uint32_t)k); }

// Gives an index from 0 to len - 1, also for a negative key: -17 and 5 give -2, then 2. len must
// not be 0.
int absMod(int key, int len)
{
    int q = key % len;
    return q < 0 ? -q : q;
}

}   // namespace

// Can be called again to change the size: the old buffers go first, even when the new size is then
// refused. Returns 0, or -1 for a size under 256 or a failed allocation, in which case nothing
// stays allocated.
int initRpc(RpcSendFunc sendHook, int workSize, int)
{
    freeRpcBuffers();
    if (workSize < 256)
        return -1;
    pRpcSendFunc = sendHook ? sendHook : nullSendHook;
    rpcWorkLen = workSize;
    size_t w = (size_t)workSize;
    pRpcLine = (char*)std::calloc(w, 1);
    rpcWorkBuffers.escapeBuf = (char*)std::calloc(w, 1);
    rpcWorkBuffers.intTextBuf = (char*)std::calloc(w, 1);
    pRpcArgv = (char**)std::calloc(w, sizeof(char*));
    // Three times the work size leaves room for coded text, which grows by a third, and for
    // compressed data that comes out longer than its input.
    rpcWorkBuffers.decodedBuf = (char*)std::calloc(3 * w, 1);
    rpcWorkBuffers.letterBuf = (uint8_t*)std::calloc(3 * w, 1);
    rpcWorkBuffers.scrambledBuf = (uint8_t*)std::calloc(3 * w, 1);
    rpcWorkBuffers.frameBuf = (uint8_t*)std::calloc(3 * w, 1);
    bool ok = pRpcLine && rpcWorkBuffers.escapeBuf && rpcWorkBuffers.intTextBuf && pRpcArgv &&
              rpcWorkBuffers.decodedBuf && rpcWorkBuffers.letterBuf && rpcWorkBuffers.scrambledBuf &&
              rpcWorkBuffers.frameBuf;
    for (int k = 0; k < RPC_ARG_BUFS; k++) {
        pRpcArgBufs[k] = (char*)std::calloc(w, 1);
        ok = ok && pRpcArgBufs[k];
    }
    if (!ok) {
        freeRpcBuffers();
        return -1;
    }
    return 0;
}

// Also cleans up after a partly failed initRpc, as free accepts null. The pointers are reset
// because the other functions test them for null to detect the uninitialised state.
void freeRpcBuffers()
{
    std::free(pRpcLine);
    std::free(rpcWorkBuffers.escapeBuf);
    std::free(rpcWorkBuffers.intTextBuf);
    std::free(pRpcArgv);
    std::free(rpcWorkBuffers.decodedBuf);
    std::free(rpcWorkBuffers.letterBuf);
    std::free(rpcWorkBuffers.scrambledBuf);
    std::free(rpcWorkBuffers.frameBuf);
    pRpcLine = rpcWorkBuffers.escapeBuf = rpcWorkBuffers.intTextBuf = rpcWorkBuffers.decodedBuf = nullptr;
    pRpcArgv = nullptr;
    rpcWorkBuffers.letterBuf = rpcWorkBuffers.scrambledBuf = rpcWorkBuffers.frameBuf = nullptr;
    for (auto& b : pRpcArgBufs) {
        std::free(b);
        b = nullptr;
    }
    rpcWorkLen = 0;
}

// Starts a message in the caller's buffer, which must hold at least rpcWorkLen bytes. The blank
// ends the command, just as each encoded argument brings its own.
void beginRpcLine(char* buffer, const char* command)
{
    if (!buffer || rpcWorkLen <= 0)
        return;
    buffer[0] = 0;
    appendBounded(buffer, command, rpcWorkLen);
    appendBounded(buffer, " ", rpcWorkLen);
}

// Gives the base-62 text and a blank, so 62 becomes "10 ". The next call overwrites it, so append
// the result before encoding another number.
const char* encodeIntArg(int value)
{
    if (!rpcWorkBuffers.intTextBuf)
        return "";
    char base62Buf[64];
    if (!encodeBase62(value, base62Buf, sizeof base62Buf))
        base62Buf[0] = 0;
    std::snprintf(rpcWorkBuffers.intTextBuf, (size_t)rpcWorkLen, "%s ", base62Buf);
    return rpcWorkBuffers.intTextBuf;
}

// escapeRpcString stops at rpcWorkLen - 2 bytes, so the blank and the NUL always fit. The result
// shares escapeBuf with decodeStrArg: encoding a string destroys the last decoded one.
const char* encodeStrArg(const char* text)
{
    if (!rpcWorkBuffers.escapeBuf)
        return "";
    escapeRpcString(text);
    appendBounded(rpcWorkBuffers.escapeBuf, " ", rpcWorkLen);
    return rpcWorkBuffers.escapeBuf;
}

// size is the whole size of dst, not the free part: with size 8, "abcde" plus "xyz" gives
// "abcdexy". If no NUL is found within size - 1 bytes, nothing is added and the last byte becomes
// the NUL.
void appendBounded(char* dst, const char* src, int size)
{
    if (!dst || !src || size <= 0)
        return;
    size_t have = strnlen(dst, (size_t)size - 1);
    size_t room = (size_t)size - 1 - have;
    size_t n = strnlen(src, room);
    std::memcpy(dst + have, src, n);
    dst[have + n] = 0;
}

// Unlike appendBounded it accepts overlapping ranges, through memmove, and a null src gives an
// empty string.
void copyBounded(char* dst, const char* src, int size)
{
    if (!dst || size <= 0)
        return;
    size_t n = src ? strnlen(src, (size_t)size - 1) : 0;
    if (n)
        std::memmove(dst, src, n);
    dst[n] = 0;
}

// Returns -100 before initRpc or for a null message, -1 when coding fails, otherwise the hook's
// result. The line is coded into decodedBuf, where the arguments of the last decodeRecvLine also
// live, so a handler must finish reading them before it sends.
int sendRpcLine(int socket, const char* message)
{
    if (!rpcWorkBuffers.decodedBuf || !message)
        return -100;
    int cap = 3 * rpcWorkLen;
    int len = encodeLine(message, rpcWorkBuffers.decodedBuf, cap);
    if (len < 0) {
        if (pRpcFailFunc)
            pRpcFailFunc("line could not be coded");
        return -1;
    }
    if (len < cap - 1) {
        rpcWorkBuffers.decodedBuf[len++] = '\n';
        rpcWorkBuffers.decodedBuf[len] = 0;
    }
    return pRpcSendFunc(socket, rpcWorkBuffers.decodedBuf, len);
}

// Splits the decoded line in place and returns a null-terminated array of pointers into
// decodedBuf. Blanks inside an argument travel as "\S" and do not split it. Each separator opens
// an entry, so "CMD a " gives "CMD", "a" and an empty string; an empty line gives just the
// nullptr.
char** decodeRecvLine(const char* line)
{
    if (!pRpcArgv)
        return nullptr;
    int len = decodeLine(line, rpcWorkBuffers.decodedBuf);
    // The array has rpcWorkLen slots and the last is kept for the nullptr. Arguments beyond that
    // are dropped.
    int maxEntries = rpcWorkLen - 1;
    int count = 0;
    if (len > 0 && rpcWorkBuffers.decodedBuf[0]) {
        // A raw frame counts its closing NUL in the length and a compressed one does not; this
        // brings both to the text length.
        len = (int)strnlen(rpcWorkBuffers.decodedBuf, (size_t)len);
        pRpcArgv[count++] = rpcWorkBuffers.decodedBuf;
        for (int i = 0; i < len; i++) {
            char c = rpcWorkBuffers.decodedBuf[i];
            if (c == ' ' && count < maxEntries)
                pRpcArgv[count++] = rpcWorkBuffers.decodedBuf + i + 1;
            if (c == ' ' || c == '\n' || c == '\r')
                rpcWorkBuffers.decodedBuf[i] = 0;
        }
    }
    pRpcArgv[count] = nullptr;
    return pRpcArgv;
}

int decodeIntArg(const char* text) { return text ? decodeBase62(text) : 0; }

// Returns the text in escapeBuf, so it holds only until the next string is encoded or decoded. A
// missing argument gives an empty string.
const char* decodeStrArg(const char* text)
{
    if (!rpcWorkBuffers.escapeBuf)
        return "";
    if (!text) {
        rpcWorkBuffers.escapeBuf[0] = 0;
        return rpcWorkBuffers.escapeBuf;
    }
    return unescapeRpcString(text);
}

const char* escapeRpcString(const char* text)
{
    if (!rpcWorkBuffers.escapeBuf)
        return "";
    // Room for the closing blank and NUL: a text that does not fit is cut
    // before the escape or character that would overflow.
    int limit = rpcWorkLen - 2;
    int o = 0;
    const uint8_t* s = (const uint8_t*)(text ? text : "");
    for (int i = 0; s[i];) {
        uint8_t c = s[i];
        // A byte with the high bit set is taken as the first of a pair and its partner is copied
        // unchanged, even if that equals a backslash. Escaping the partner would break the
        // two-byte character.
        if (c & 0x80) {
            int n = s[i + 1] ? 2 : 1;
            if (o + n > limit)
                break;
            std::memcpy(rpcWorkBuffers.escapeBuf + o, s + i, (size_t)n);
            o += n;
            i += n;
            continue;
        }
        const char* esc = nullptr;
        switch (c) {
        case '\\': esc = "\\\\"; break;
        case ' ': esc = "\\S"; break;
        case '\n': esc = "\\n"; break;
        case '\r': esc = "\\r"; break;
        default: break;
        }
        int n = esc ? 2 : 1;
        if (o + n > limit)
            break;
        if (esc) {
            rpcWorkBuffers.escapeBuf[o] = esc[0];
            rpcWorkBuffers.escapeBuf[o + 1] = esc[1];
        } else {
            rpcWorkBuffers.escapeBuf[o] = (char)c;
        }
        o += n;
        i++;
    }
    rpcWorkBuffers.escapeBuf[o] = 0;
    return rpcWorkBuffers.escapeBuf;
}

const char* unescapeRpcString(const char* text)
{
    if (!rpcWorkBuffers.escapeBuf)
        return "";
    int limit = rpcWorkLen - 1;
    int o = 0;
    const uint8_t* s = (const uint8_t*)(text ? text : "");
    for (int i = 0; s[i] && o < limit;) {
        uint8_t c = s[i];
        // Pairs are skipped as in escapeRpcString, so a second byte equal to a backslash does not
        // start an escape.
        if (c & 0x80) {
            rpcWorkBuffers.escapeBuf[o++] = (char)c;
            i++;
            if (s[i] && o < limit)
                rpcWorkBuffers.escapeBuf[o++] = (char)s[i++];
            continue;
        }
        if (c == '\\') {
            uint8_t d = s[i + 1];
            if (!d) {
                rpcWorkBuffers.escapeBuf[o++] = '\\';
                i++;
                continue;
            }
            // Any other letter after a backslash yields one backslash and is itself swallowed.
            // This covers the doubled backslash; a lone one at the end of the text is kept above.
            rpcWorkBuffers.escapeBuf[o++] = d == 'S' ? ' ' : d == 'n' ? '\n' : d == 'r' ? '\r' : '\\';
            i += 2;
            continue;
        }
        rpcWorkBuffers.escapeBuf[o++] = (char)c;
        i++;
    }
    rpcWorkBuffers.escapeBuf[o] = 0;
    return rpcWorkBuffers.escapeBuf;
}

char* encodeBase62(int value, char* out, int size)
{
    char digits[16];
    int n = 0;
    // Negating as unsigned also handles the smallest int, whose positive value does not fit in an
    // int.
    uint32_t mag = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    do {
        digits[n++] = rpcBase62Digits[mag % 62];
        mag /= 62;
    } while (mag);
    // Digits come out lowest first and are reversed below. For -125 they are 1 and 2, giving
    // "-21", and need is 2 + 1 + 1 = 4 bytes with the sign and the NUL.
    int need = n + (value < 0 ? 1 : 0) + 1;
    if (!out || need > size)
        return nullptr;
    int o = 0;
    if (value < 0)
        out[o++] = '-';
    while (n)
        out[o++] = digits[--n];
    out[o] = 0;
    return out;
}

// Inverse of encodeBase62: "-21" gives 2 * 62 + 1 = 125, then -125. One foreign character makes
// the whole result 0, which callers cannot tell from a real 0; too many digits wrap around at 32
// bits.
int decodeBase62(const char* text)
{
    if (!text)
        return 0;
    const uint8_t* s = (const uint8_t*)text;
    bool neg = false;
    if (*s == '-') {
        neg = true;
        s++;
    }
    uint32_t v = 0;
    for (; *s; s++) {
        int d = tables.digitValue[*s];
        if (d < 0)
            return 0;
        v = v * 62u + (uint32_t)d;
    }
    return (int)(neg ? 0u - v : v);
}

// Returns the number of letters without the NUL, or -1; when compression or the output size fails,
// out holds just a newline. message must not be null. For "hello" the frame is a head byte, 5
// letters and a NUL, 7 bytes; scrambling makes it 8, which become 11 letters.
int encodeLine(const char* message, char* out, int outSize)
{
    int w = rpcWorkLen;
    int cap = 3 * w;
    if (!rpcWorkBuffers.frameBuf || !out || outSize < 2)
        return -1;
    // n counts the closing NUL and decides the form: below 100 the text goes raw, from 100 on it
    // is compressed.
    int n = (int)strnlen(message, (size_t)w) + 1;
    if (n > w)   // the senders never build more than W - 1 bytes
        n = w;
    int frameLen;
    if (n < 100) {
        if (n > cap - 2) {
            logError("vuraz: badly configured work buflen");
            std::exit(1);
        }
        // The parity of the head byte tells decodeLine the form: even for raw, odd for compressed.
        // Here n is rounded up to even, so 5 gives 6; below, 100 and 101 both give 101. Cutting to
        // 8 bits keeps the parity.
        rpcWorkBuffers.frameBuf[0] = (uint8_t)(n + (n % 2));
        std::memcpy(rpcWorkBuffers.frameBuf + 1, message, (size_t)n - 1);
        rpcWorkBuffers.frameBuf[n] = 0;
        frameLen = n + 1;
    } else {
        rpcWorkBuffers.frameBuf[0] = (uint8_t)(n + 1 - (n % 2));
        int codeLen = compressLine(rpcWorkBuffers.frameBuf + 1, cap - 1, (const uint8_t*)message, n - 1);
        if (codeLen < 0) {
            out[0] = '\n';
            out[1] = 0;
            return -1;
        }
        frameLen = 1 + codeLen;
    }
    std::memcpy(rpcWorkBuffers.letterBuf, rpcWorkBuffers.frameBuf, (size_t)frameLen);
    int scrambledLen = 0;
    scrambleLine(rpcWorkBuffers.letterBuf, frameLen, rpcScrambleKey, rpcWorkBuffers.scrambledBuf, &scrambledLen,
                 cap - 1);
    // 4 letters per 3 bytes plus the NUL must fit out.
    if ((scrambledLen + 2) / 3 * 4 + 1 > outSize) {
        out[0] = '\n';
        out[1] = 0;
        return -1;
    }
    encodeText64(rpcWorkBuffers.scrambledBuf, scrambledLen, out);
    // Must agree with encodeText64: a rest of 1 byte takes 2 letters and a rest of 2 takes 3.
    return (scrambledLen / 3) * 4 + (scrambledLen % 3 ? scrambledLen % 3 + 1 : 0);
}

// Undoes encodeLine step by step and returns the message length, 0 for anything it cannot decode.
// out needs at least rpcWorkLen + 1 bytes, as expandLine may fill rpcWorkLen and the NUL follows.
int decodeLine(const char* codedText, char* out)
{
    int w = rpcWorkLen;
    if (!rpcWorkBuffers.letterBuf || !out)
        return 0;
    out[0] = 0;
    if (!codedText)
        return 0;
    // A coded line never exceeds the work size; longer input is cut there.
    int len = (int)strnlen(codedText, (size_t)w - 1);
    // Two rounds remove a "\r\n" pair; the letters must not contain line ends, since decodeText64
    // would read them as value 0.
    for (int k = 0; k < 2 && len > 0; k++)
        if (codedText[len - 1] == '\n' || codedText[len - 1] == '\r')
            len--;
    // decodeText64 reads up to the NUL: copy the trimmed letters first.
    char* letters = (char*)rpcWorkBuffers.scrambledBuf;
    std::memcpy(letters, codedText, (size_t)len);
    letters[len] = 0;
    int m = decodeText64(letters, rpcWorkBuffers.letterBuf);
    int frameLen = 0;
    unscrambleLine(rpcWorkBuffers.letterBuf, m, rpcScrambleKey, rpcWorkBuffers.frameBuf, &frameLen);
    int msgLen = 0;
    if (frameLen < 1) {
        if (rpcLogShortLines)
            logError("ZIDEV: too short:[%s]", letters);
    } else if ((rpcWorkBuffers.frameBuf[0] & 1) == 0) {
        msgLen = frameLen - 1;
        std::memcpy(out, rpcWorkBuffers.frameBuf + 1, (size_t)msgLen);
    } else {
        msgLen = expandLine((uint8_t*)out, w, rpcWorkBuffers.frameBuf + 1, frameLen - 1);
        if (msgLen < 0)
            msgLen = 0;
    }
    out[msgLen] = 0;
    return msgLen;
}

// LZW with 9-bit codes; returns the byte count, or -1 for empty input or too little room. "abab"
// gives the codes 97, 98, 257 for the learned "ab", and 256 as the end: 36 bits, so 5 bytes.
int compressLine(uint8_t* out, int outCapacity, const uint8_t* bytes, int length)
{
    if (length <= 0 || !out || outCapacity <= 0)
        return -1;
    LzwEntry dict[LZW_CODES];
    for (int i = 0; i < 256; i++)
        dict[i] = {(uint8_t)i, -1, 0, 0};
    int nextCode = LZW_FIRST;
    BitWriter bw{out, outCapacity, 0};
    int w = bytes[0];
    // Runs one step past the input so that the string still held in w is written.
    for (int pos = 1; pos <= length; pos++) {
        if (pos < length) {
            uint8_t c = bytes[pos];
            int child = dict[w].child;
            while (child && dict[child].value != c)
                child = dict[child].next;
            if (child) {
                w = child;
                continue;
            }
            if (!bw.put(w))
                return -1;
            // Once the table is full, coding goes on with the strings learned so far. expandLine
            // stops learning at the same size, which keeps both tables equal.
            if (nextCode < LZW_CODES) {
                dict[nextCode] = {c, w, dict[w].child, 0};
                dict[w].child = nextCode;
                nextCode++;
            }
            w = c;
        } else {
            if (!bw.put(w))
                return -1;
        }
    }
    if (!bw.put(LZW_END))
        return -1;
    return (bw.bitPos + 7) >> 3;
}

// Rebuilds the table of compressLine from the codes alone and returns the byte count, or -1 if the
// end mark is missing or the output does not fit. No NUL is added, and out may hold partial text
// after a failure.
int expandLine(uint8_t* out, int outCapacity, const uint8_t* code, int codeLength)
{
    if (codeLength <= 0 || !out)
        return -1;
    int prefix[LZW_CODES];
    uint8_t value[LZW_CODES];
    for (int i = 0; i < 256; i++) {
        prefix[i] = -1;
        value[i] = (uint8_t)i;
    }
    int nextCode = LZW_FIRST;
    int count = 0;
    int prev = -1;
    uint8_t stack[LZW_CODES];
    BitReader br{code, codeLength, 0};
    for (;;) {
        // Past the end only codes 0 follow, until the output overflows: the
        // result is the same failure, found at once.
        if (br.bitPos >= codeLength * 8)
            return -1;
        int c = br.get();
        if (c == LZW_END)
            return count;
        int sp = 0;
        int walk;
        // The encoder is one entry ahead and may send a code it has just made. That string is the
        // previous one plus its own first byte: "aaa" arrives as 97, 257, and 257 is still
        // undefined here, so it expands to "a" plus "a".
        bool unknown = c >= nextCode;
        if (unknown) {
            if (prev < 0)
                return -1;
            walk = prev;
        } else {
            walk = c;
        }
        // Following the prefixes yields the string from its last byte to its first, so the stack
        // turns it round.
        while (walk >= 0) {
            if (walk >= LZW_CODES || walk == LZW_END || sp >= LZW_CODES - 1)
                return -1;
            stack[sp++] = value[walk];
            walk = prefix[walk];
        }
        uint8_t first = stack[sp - 1];
        if (count + sp + (unknown ? 1 : 0) > outCapacity)
            return -1;
        while (sp)
            out[count++] = stack[--sp];
        if (unknown)
            out[count++] = first;
        // A new entry is the previous string plus the first byte of this one; the first code has
        // no predecessor and adds none.
        if (count > 1 && prev >= 0 && nextCode < LZW_CODES) {
            prefix[nextCode] = prev;
            value[nextCode] = first;
            nextCode++;
        }
        prev = c;
    }
}

// Inserts the byte sum of the frame at a position taken from the key and shifts every other byte
// by a multiple of that sum. With key 10 the frame 1, 2, 3 has sum 6 at position 1; bytes 0 and 2
// are inverted to 254 and 252, the factors are 0, 4 and 2, and the output is 254, 6, 26, 8.
void scrambleLine(const uint8_t* frame, int length, int key, uint8_t* out, int* resultLength, int outCapacity)
{
    if (length <= 0) {
        *resultLength = 0;
        return;
    }
    if (length + 1 > outCapacity) {
        std::memcpy(out, frame, (size_t)outCapacity);
        *resultLength = outCapacity;
        return;
    }
    uint8_t sum = 0;
    for (int j = 0; j < length; j++)
        sum = (uint8_t)(sum + frame[j]);
    int q = absMod(key, length);
    int s = sum;
    for (int k = 0; k <= length; k++) {
        if (k == q) {
            out[k] = sum;
            continue;
        }
        // Past the sum byte, output positions run one ahead of frame positions.
        int j = k < q ? k : k - 1;
        uint8_t b = invertedAt(j, key) ? (uint8_t)~frame[j] : frame[j];
        int r = k < q ? square32(k) % 3 : square32(k) % 7;
        out[k] = (uint8_t)(b + s * r);
    }
    *resultLength = length + 1;
}

void unscrambleLine(const uint8_t* scrambled, int length, int key, uint8_t* out, int* resultLength)
{
    if (length <= 1) {
        *resultLength = 0;
        return;
    }
    // The position of the sum depends on the frame length, which is one less than the scrambled
    // length. Using length itself would pick the wrong byte as the sum and spoil the rest.
    int frameLen = length - 1;
    int q = absMod(key, frameLen);
    int s = scrambled[q];
    for (int i = 0; i < length; i++) {
        if (i == q)
            continue;
        int j = i < q ? i : i - 1;
        int r = i < q ? square32(i) % 3 : square32(i) % 7;
        // The shift is taken off before the inversion, the reverse of the order in scrambleLine;
        // the cast keeps the result modulo 256.
        uint8_t b = (uint8_t)(scrambled[i] - s * r);
        out[j] = invertedAt(j, key) ? (uint8_t)~b : b;
    }
    *resultLength = frameLen;
}

// Writes 4 letters for 3 bytes without padding characters: 1, 2, 3 gives "AQID" and a single 1
// gives "AQ". The caller must provide room for the letters and the NUL, as nothing is checked
// here.
void encodeText64(const uint8_t* bytes, int length, char* out)
{
    int o = 0;
    int i = 0;
    for (; i + 2 < length; i += 3) {
        uint8_t a = bytes[i], b = bytes[i + 1], c = bytes[i + 2];
        out[o++] = rpcAlphabet[a >> 2];
        out[o++] = rpcAlphabet[((a & 3) << 4) | (b >> 4)];
        out[o++] = rpcAlphabet[((b & 15) << 2) | (c >> 6)];
        out[o++] = rpcAlphabet[c & 63];
    }
    int rest = length - i;
    if (rest > 0) {
        uint8_t a = bytes[i], b = rest > 1 ? bytes[i + 1] : 0;
        out[o++] = rpcAlphabet[a >> 2];
        out[o++] = rpcAlphabet[((a & 3) << 4) | (b >> 4)];
        if (rest > 1)
            out[o++] = rpcAlphabet[(b & 15) << 2];
    }
    out[o] = 0;
}

// Reads groups of four letters up to the NUL and returns the byte count. A short last group of 2
// or 3 letters gives 1 or 2 bytes, a single leftover letter gives none, and foreign characters
// count as 0.
int decodeText64(const char* text, uint8_t* out)
{
    const uint8_t* s = (const uint8_t*)text;
    int n = 0;
    for (;;) {
        int k = 0;
        uint8_t v[4] = {0, 0, 0, 0};
        while (k < 4 && s[k]) {
            v[k] = tables.letterValue[s[k]];
            k++;
        }
        if (k >= 2)
            out[n++] = (uint8_t)((v[0] << 2) | (v[1] >> 4));
        if (k >= 3)
            out[n++] = (uint8_t)((v[1] << 4) | (v[2] >> 2));
        if (k == 4)
            out[n++] = (uint8_t)((v[2] << 6) | v[3]);
        if (k < 4)
            break;
        s += 4;
    }
    return n;
}
