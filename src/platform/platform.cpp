/*
 * Passes window, message, cursor, clock and text-input calls to one replaceable Backend. Without
 * one, queries answer false or 0 and actions do nothing or print to stderr. Messages posted by the
 * program wait in a separate queue, which peekMessage empties before it asks the backend for host
 * messages. The backend is held as a bare pointer and not deleted here, so its owner must keep it
 * alive while it is set.
 */
#include "platform.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "codepage.h"
#include "platform/hooks.h"
#include "textinput.h"

namespace plat {

namespace {

Backend* g_backend = nullptr;

// Guards g_posted, so one thread can post while another takes messages out.
std::mutex g_postLock;
std::deque<Msg> g_posted;

bool takePosted(Msg& out)
{
    std::lock_guard<std::mutex> lock(g_postLock);
    if (g_posted.empty())
        return false;
    out = g_posted.front();
    g_posted.pop_front();
    return true;
}

// Needs n of at least 1. For n = 32, -5 becomes 0 and 40 becomes 31.
int clampTo(int v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; }

}   // namespace

// The system cursor's display count: shown while it is 0 or more.
static int g_cursorCount = 0;

void setBackend(Backend* b)
{
    g_backend = b;
    // A new backend starts with the cursor counted as shown and no text-input state from the
    // previous one.
    g_cursorCount = 0;
    resetTextInput();
}
Backend* backend() { return g_backend; }

void setWindowTitle(const char* title, Codepage cp)
{
    if (g_backend)
        g_backend->setWindowTitle(toUtf8(title, cp).c_str());
}

bool createWindow(const char* title, int x, int y, bool windowed)
{
    return g_backend && g_backend->createWindow(title, x, y, windowed);
}

void restyleWindow(bool windowed, int x, int y)
{
    if (g_backend)
        g_backend->restyleWindow(windowed, x, y);
}

void destroyWindow()
{
    if (g_backend)
        g_backend->destroyWindow();
}

bool hasWindow() { return g_backend && g_backend->hasWindow(); }

bool peekMessage(Msg& out)
{
    if (takePosted(out))
        return true;
    if (!g_backend || !g_backend->pollHostMessage(out))
        return false;
    // Done only for messages from the host, and before the caller sees them; a posted message has
    // already returned above.
    if (out.id == MSG_IME_COMPOSITION)
        takeImeComposition();
    return true;
}

void postMessage(const Msg& msg)
{
    std::lock_guard<std::mutex> lock(g_postLock);
    g_posted.push_back(msg);
}

void postMessage(uint32_t id, uint32_t wparam, int32_t lparam)
{
    Msg m;
    m.id = id;
    m.wparam = wparam;
    m.lparam = lparam;
    postMessage(m);
}

// The quit message joins the back of the queue, so messages posted earlier come out first;
// clearPostedMessages drops it too.
void postQuitMessage() { postMessage(MSG_QUIT); }

void clearPostedMessages()
{
    std::lock_guard<std::mutex> lock(g_postLock);
    g_posted.clear();
}

void present(const uint16_t* pixels, int pitchBytes)
{
    if (g_backend)
        g_backend->present(pixels, pitchBytes);
}

bool vsyncActive() { return g_backend && g_backend->vsyncActive(); }

PLATFORM_HOOKS platformHooks;

int messageBox(const char* text, const char* caption, uint32_t flags, Codepage cp)
{
    return messageBox(text, cp, caption, cp, flags);
}

int messageBox(const char* text, Codepage textCp, const char* caption, Codepage captionCp, uint32_t flags)
{
    std::string t = toUtf8(text, textCp);
    std::string c = toUtf8(caption, captionCp);
    // The text goes to stderr and counts as answered with OK, so a run without a backend does not
    // wait for a click.
    if (!g_backend) {
        std::fprintf(stderr, "[box] %s: %s\n", c.c_str(), t.c_str());
        return ID_OK;
    }
    return g_backend->messageBox(t.c_str(), c.c_str(), flags);
}

// Keeps the low 32 bits, so the count wraps; an unsigned difference of two readings stays right
// across one wrap.
uint32_t getTickCount() { return static_cast<uint32_t>(getTick64()); }
uint64_t getTick64() { return g_backend ? g_backend->ticks64() : 0; }

void sleepMs(uint32_t ms)
{
    if (g_backend)
        g_backend->sleepMs(ms);
}

int showSystemCursor(bool show)
{
    // Calls nest: after two hides the count is -2, and the cursor shows again only after two
    // shows.
    g_cursorCount += show ? 1 : -1;
    if (g_backend)
        g_backend->showSystemCursor(g_cursorCount >= 0);
    return g_cursorCount;
}

int createColorCursor(const uint32_t* argb, int w, int h, int hotX, int hotY)
{
    if (!g_backend || !argb || w <= 0 || h <= 0 || w > 256 || h > 256)
        return 0;
    return g_backend->createCursor(argb, w, h, clampTo(hotX, w), clampTo(hotY, h));
}

int createColorCursor(const uint16_t* rgb565, int w, int h, int hotX, int hotY)
{
    // Checked here as well as in the other overload, because the vector is sized from w and h
    // before that one is reached.
    if (!rgb565 || w <= 0 || h <= 0 || w > 256 || h > 256)
        return 0;
    std::vector<uint32_t> argb((size_t)w * h);
    for (size_t i = 0; i < argb.size(); i++) {
        uint32_t c = rgb565[i];
        // Pure black is the transparent colour; its entry keeps the vector's initial 0, alpha
        // included.
        if (c == 0)
            continue;
        uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        // The top bits are repeated in the low ones, so full scale stays full: red 31 becomes 248
        // | 7 = 255, red 16 becomes 128 | 4 = 132.
        argb[i] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }
    return createColorCursor(argb.data(), w, h, hotX, hotY);
}

void setCursor(int handle)
{
    if (g_backend)
        g_backend->setCursor(handle);
}

bool pointerInClient() { return g_backend && g_backend->pointerInClient(); }

bool hasDisplay() { return g_backend && g_backend->hasDisplay(); }

void openUrl(const char* url)
{
    if (g_backend)
        g_backend->openUrl(url ? url : "");
    else
        std::fprintf(stderr, "help page: %s\n", url ? url : "");
}

void startTextInput()
{
    if (g_backend)
        g_backend->startTextInput();
}

void stopTextInput()
{
    if (g_backend)
        g_backend->stopTextInput();
}

}   // namespace plat
