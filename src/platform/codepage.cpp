/*
 * Converts text between a legacy code page and UTF-8 through iconv, and decodes UTF-8 to UTF-32 by
 * hand. toUtf8 and fromUtf8 share convert and give it the direction, the replacement text and a
 * rule for skipping bad input; toUtf32 goes through toUtf8 first. The iconv descriptors are opened
 * once and shared, so a conversion holds g_lock from start to end. Bad input or a missing
 * converter yields replacement characters, not an error.
 */
#include "codepage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace plat {

namespace {

// Any value but GBK gives CP949; UTF8 does not get here, as both callers of convert return early
// for it.
const char* iconvName(Codepage cp) { return cp == Codepage::GBK ? "GBK" : "CP949"; }

// Guards the shared descriptors and their shift state.
std::mutex g_lock;

// Descriptors opened once: [code page][0 = to UTF-8, 1 = from UTF-8].
iconv_t descriptor(Codepage cp, bool fromUtf8)
{
    // The caller holds g_lock, which guards these tables too.
    static iconv_t cache[2][2] = {{(iconv_t)-1, (iconv_t)-1}, {(iconv_t)-1, (iconv_t)-1}};
    static bool tried[2][2] = {};
    int c = cp == Codepage::GBK ? 1 : 0;
    int d = fromUtf8 ? 1 : 0;
    // Kept apart from the cache, so a failed open is reported once and not tried again.
    if (!tried[c][d]) {
        tried[c][d] = true;
        cache[c][d] = fromUtf8 ? iconv_open(iconvName(cp), "UTF-8") : iconv_open("UTF-8", iconvName(cp));
        if (cache[c][d] == (iconv_t)-1)
            std::fprintf(stderr, "iconv: no %s converter\n", iconvName(cp));
    }
    return cache[c][d];
}

// Length of the UTF-8 sequence starting with lead, 1 for a stray byte.
size_t utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they count as stray, like
    // continuation bytes.
    if (lead >= 0xC2)
        return 2;
    return 1;
}

// Converts with the code page's descriptor; a bad or cut sequence becomes
// bad and skip(pos, left) bytes are passed over.
template <typename Skip>
std::string convert(Codepage cp, bool fromUtf8, const char* in, size_t len, const char* bad, Skip skip)
{
    std::string out;
    std::lock_guard<std::mutex> lock(g_lock);
    iconv_t cd = descriptor(cp, fromUtf8);
    if (cd == (iconv_t)-1) {
        out.reserve(len);
        // Without a converter ASCII still passes, and each other byte becomes one replacement.
        for (size_t i = 0; i < len; ++i)
            if (static_cast<unsigned char>(in[i]) < 0x80)
                out += in[i];
            else
                out += bad;
        return out;
    }
    // Clears shift state that an earlier conversion may have left in the shared descriptor.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buf[1024];
    char* src = const_cast<char*>(in);
    size_t left = len;
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, dst - buf);
        if (r != (size_t)-1)
            break;
        // Only the buffer was full; src and left have moved on, so the loop resumes there.
        if (errno == E2BIG)
            continue;
        out += bad;
        if (errno == EINVAL)
            break;   // cut short at the end
        // Both skip rules return at least 1, which keeps the loop moving.
        size_t n = skip(src, left);
        src += n;
        left -= n;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

const char kReplacement[] = "\xEF\xBF\xBD";

// Decodes UTF-8; bad sequences become U+FFFD.
std::u32string decodeUtf8(const std::string& s)
{
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = s[i];
        size_t n = b < 0x80 ? 1 : utf8Length(b);
        if (n == 1 && b >= 0x80) {
            out += U'\xFFFD';
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: E2 82 AC starts as 0x2, becomes 0x82 and ends
        // as U+20AC.
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) {
            unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Rejects overlong forms, surrogates and values past U+10FFFF. Only one byte is passed
        // over, so the following bytes are tried anew: a cut E2 82 gives two U+FFFD.
        if (!ok || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\xFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += n;
    }
    return out;
}

}   // namespace

std::string toUtf8(const char* text, Codepage cp) { return text ? toUtf8(text, std::strlen(text), cp) : std::string(); }

std::string toUtf8(const char* text, size_t len, Codepage cp)
{
    if (!text || len == 0)
        return {};
    if (cp == Codepage::UTF8)
        return std::string(text, len);
    // One byte only, since the byte after a bad one may start a good character.
    return convert(cp, false, text, len, kReplacement, [](const char*, size_t) { return size_t{1}; });
}

std::u32string toUtf32(const char* text, size_t len, Codepage cp) { return decodeUtf8(toUtf8(text, len, cp)); }

std::string fromUtf8(const char* utf8, Codepage cp)
{
    if (!utf8 || !*utf8)
        return {};
    if (cp == Codepage::UTF8)
        return utf8;
    // Skips one character: its lead byte and the continuation bytes after it.
    auto skipChar = [](const char* p, size_t left) {
        size_t n = utf8Length(static_cast<unsigned char>(p[0]));
        size_t k = 1;
        // Stops at the first byte that is no continuation, so a broken character does not swallow
        // the next. A whole character the code page lacks gives one '?'.
        while (k < n && k < left && (static_cast<unsigned char>(p[k]) & 0xC0) == 0x80)
            ++k;
        return k;
    };
    return convert(cp, true, utf8, std::strlen(utf8), "?", skipChar);
}

}   // namespace plat
