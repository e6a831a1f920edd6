/*
 * Translates host text events into IME and character messages, and holds the texts that belong to
 * them. Each MSG_IME_COMPOSITION pushed has one entry in g_queued, in the same order;
 * takeImeComposition moves the front entry to g_current as the message is handed out, and
 * imeComposition then shows it. One take per message keeps the two in step. g_composing decides
 * whether start and end messages are due, and g_allowed whether host compositions are accepted.
 */
#include "textinput.h"

#include <mutex>

#include "codepage.h"

namespace plat {

namespace {

// Host events and the game's reads share the main thread; the lock keeps a
// test's injecting thread safe all the same.
std::mutex g_lock;
// Several updates can be translated before the first is read, so a single slot would lose texts.
std::deque<ImeComposition> g_queued;   // one per queued MSG_IME_COMPOSITION
ImeComposition g_current;
bool g_composing = false;   // a composition is shown
bool g_allowed = true;
int g_mode = IME_MODE_ALPHANUMERIC;
// The negative size makes the first real rectangle differ, so it reaches the backend.
int g_rect[4] = {-1, -1, -1, -1};

// ASCII and stray continuation bytes count as 1, so a scan always moves forward.
size_t utf8Length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

bool isAscii(const char* s)
{
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80)
            return false;
    return true;
}

// Cuts cp949 text to IME_TEXT_MAX bytes without splitting a character.
void cutText(std::string& s)
{
    // After 254 single bytes a two-byte character would reach 256, so the text is cut to 254. A
    // lone lead byte at the end is dropped too.
    size_t n = 0;
    while (n < s.size()) {
        size_t w = static_cast<unsigned char>(s[n]) >= 0x80 ? 2 : 1;
        if (n + w > IME_TEXT_MAX || n + w > s.size())
            break;
        n += w;
    }
    s.resize(n);
}

Msg message(uint32_t id, int32_t lparam = 0)
{
    Msg m;
    m.id = id;
    m.lparam = lparam;
    return m;
}

// Like endComposition, expects the caller to hold g_lock; std::mutex is not recursive, so locking
// here would hang.
void setMode(std::deque<Msg>& out, int mode)
{
    if (mode == g_mode)
        return;
    g_mode = mode;
    out.push_back(message(MSG_IME_NOTIFY));
}

void endComposition(std::deque<Msg>& out)
{
    if (!g_composing)
        return;
    g_composing = false;
    out.push_back(message(MSG_IME_ENDCOMPOSITION));
}

}   // namespace

void hostTextEditing(std::deque<Msg>& out, const char* utf8, int start, int length,
                     const std::vector<std::string>& candidatesUtf8, int selection)
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (!utf8 || !*utf8 || !g_allowed) {
        endComposition(out);
        return;
    }
    ImeComposition c;
    // Character by character, so that the cursor and the selection can be
    // placed on cp949 bytes.
    int ch = 0;
    // For one ASCII letter and one Hangul syllable the text takes 1 + 2 bytes: start 1 puts the
    // cursor at byte 1, start 2 at byte 3.
    for (const char* p = utf8; *p; ++ch) {
        size_t n = utf8Length(static_cast<unsigned char>(*p));
        std::string one;
        for (size_t i = 0; i < n && p[i]; ++i)
            one += p[i];
        p += one.size();
        std::string bytes = fromUtf8(one.c_str(), Codepage::CP949);
        if (c.text.size() + bytes.size() > IME_TEXT_MAX)
            break;
        if (ch == start)
            c.cursor = static_cast<int>(c.text.size());
        // With a selection the selected characters are the clause being
        // converted and the others converted ones; without, all are input.
        char a = IME_ATTR_INPUT;
        // With start 1 and length 2, four characters become converted, target, target, converted.
        if (length > 0)
            a = ch >= start && ch < start + length ? IME_ATTR_TARGET_CONVERTED : IME_ATTR_CONVERTED;
        c.text += bytes;
        c.attr.append(bytes.size(), a);
    }
    // Covers a cursor after the last character, and one in the part dropped for length.
    if (start >= ch)
        c.cursor = static_cast<int>(c.text.size());
    for (const auto& cand : candidatesUtf8) {
        c.candidates.push_back(fromUtf8(cand.c_str(), Codepage::CP949));
        cutText(c.candidates.back());
    }
    c.selection = selection;
    if (!g_composing) {
        g_composing = true;
        out.push_back(message(MSG_IME_STARTCOMPOSITION));
    }
    g_queued.push_back(std::move(c));
    out.push_back(message(MSG_IME_COMPOSITION, IME_CHANGE_COMPSTR | IME_CHANGE_COMPATTR | IME_CHANGE_CURSORPOS));
    if (!isAscii(utf8))
        setMode(out, IME_MODE_NATIVE);
}

void hostTextInput(std::deque<Msg>& out, const char* utf8)
{
    if (!utf8 || !*utf8)
        return;
    std::lock_guard<std::mutex> lock(g_lock);
    std::string bytes = fromUtf8(utf8, Codepage::CP949);
    // The result goes out before the end message, and the mode notice, if the mode changes, comes
    // last.
    if (g_composing && g_allowed) {
        ImeComposition c;
        c.result = bytes;
        cutText(c.result);
        g_queued.push_back(std::move(c));
        out.push_back(message(MSG_IME_COMPOSITION, IME_CHANGE_RESULTSTR));
        endComposition(out);
        setMode(out, IME_MODE_NATIVE);
        return;
    }
    endComposition(out);
    // A two-byte character becomes two messages, lead byte first. The cast keeps bytes from 0x80
    // up from turning negative in wparam.
    for (char b : bytes) {
        Msg m = message(MSG_CHAR);
        m.wparam = static_cast<uint8_t>(b);
        out.push_back(m);
    }
    setMode(out, isAscii(utf8) ? IME_MODE_ALPHANUMERIC : IME_MODE_NATIVE);
}

void takeImeComposition()
{
    std::lock_guard<std::mutex> lock(g_lock);
    // An unmatched take clears the texts instead of showing the previous ones again.
    if (g_queued.empty()) {
        g_current = ImeComposition{};
        return;
    }
    g_current = std::move(g_queued.front());
    g_queued.pop_front();
}

void resetTextInput()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_queued.clear();
    g_current = ImeComposition{};
    g_composing = false;
    g_allowed = true;
    g_mode = IME_MODE_ALPHANUMERIC;
    for (int& v : g_rect)
        v = -1;
}

// The reference shows whatever is current, so copy the texts to keep them past the next take or
// cancel.
const ImeComposition& imeComposition() { return g_current; }

void setImeComposing(bool on)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_allowed = on;
    // Entries in g_queued stay, since their messages are already out and will each take one. No
    // end message is sent from here.
    if (!on) {
        g_composing = false;
        g_current = ImeComposition{};
    }
}

bool imeComposing() { return g_allowed; }

bool textInputActive() { return backend() && backend()->textInputActive(); }

bool imeOpen() { return g_allowed && textInputActive(); }

int imeConversionMode() { return g_mode; }

void cancelImeComposition()
{
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_composing = false;
        g_current = ImeComposition{};
    }
    // Stopping and starting the host's text input drops its composition.
    if (textInputActive()) {
        // Called with the lock released, so a backend that reports text from within these calls
        // can take it.
        backend()->stopTextInput();
        backend()->startTextInput();
    }
}

void setTextInputRect(int x, int y, int w, int h)
{
    {
        std::lock_guard<std::mutex> lock(g_lock);
        // An unchanged rectangle is not sent to the host again.
        if (g_rect[0] == x && g_rect[1] == y && g_rect[2] == w && g_rect[3] == h)
            return;
        g_rect[0] = x;
        g_rect[1] = y;
        g_rect[2] = w;
        g_rect[3] = h;
    }
    if (backend())
        backend()->setTextInputRect(x, y, w, h);
}

std::string getClipboardText()
{
    if (!backend())
        return {};
    std::string utf8 = backend()->clipboardText();
    return utf8.empty() ? std::string() : fromUtf8(utf8.c_str(), Codepage::CP949);
}

}   // namespace plat
