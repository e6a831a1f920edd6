// The platform layer: window, messages, presentation, message boxes, time.
// Game code talks only to these functions; a backend (SDL or headless)
// is installed once at start by the program or by the test.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>

namespace plat {

// ---- messages -----------------------------------------------------------

// Message kinds delivered to the shell's window procedure.
enum MsgId : uint32_t {
    MSG_NONE = 0,
    MSG_QUIT,          // the loop ends
    MSG_DESTROY,       // the window is gone
    MSG_CLOSE,         // close request (posted or default of SYSCOMMAND close)
    MSG_SIZE,          // wparam: SIZE_RESTORED or SIZE_MINIMIZED
    MSG_ACTIVATE,      // wparam: ACTIVE_NO, ACTIVE_YES or ACTIVE_CLICK
    MSG_SYSCOMMAND,    // wparam: SC_CLOSE_CMD
    MSG_SETCURSOR,     // wparam: HIT_CLIENT or HIT_OTHER
    MSG_NCMOUSEMOVE,   // the mouse left the client area
    MSG_MOUSEMOVE,     // x, y
    MSG_KEYDOWN,       // wparam: virtual key; lparam bit 30: key was down
    MSG_KEYUP,         // wparam: virtual key
    MSG_SYSKEYDOWN,    // key with Alt, or F10
    MSG_SYSKEYUP,
    MSG_CHAR,   // wparam: one byte of cp949 text
    MSG_LBUTTONDOWN,
    MSG_LBUTTONUP,
    MSG_LBUTTONDBLCLK,
    MSG_RBUTTONDOWN,
    MSG_RBUTTONUP,
    MSG_RBUTTONDBLCLK,
    MSG_MBUTTONDOWN,
    MSG_MOUSEWHEEL,   // wheel: 120 per notch, positive away from the user
    MSG_IME_STARTCOMPOSITION,
    MSG_IME_ENDCOMPOSITION,
    MSG_IME_COMPOSITION,   // lparam: change flags
    MSG_IME_NOTIFY,
};

enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1 };
enum : uint32_t { ACTIVE_NO = 0, ACTIVE_YES = 1, ACTIVE_CLICK = 2 };
enum : uint32_t { SC_CLOSE_CMD = 0xF060 };
enum : uint32_t { HIT_OTHER = 0, HIT_CLIENT = 1 };
constexpr uint32_t KEY_PREV_DOWN = 1u << 30;   // lparam bit of a repeated key-down

struct Msg {
    uint32_t id = MSG_NONE;
    uint32_t wparam = 0;
    int32_t lparam = 0;
    int32_t x = 0;   // mouse position in client pixels (640x480)
    int32_t y = 0;
    int32_t wheel = 0;   // MSG_MOUSEWHEEL delta
};

// ---- message boxes ------------------------------------------------------

enum MsgBoxFlags : uint32_t {
    MB_OK_ONLY = 0x00,
    MB_OK_CANCEL = 0x01,
    MB_ICON_STOP = 0x10,
    MB_ICON_INFO = 0x40,
};
enum MsgBoxResult : int { ID_OK = 1, ID_CANCEL = 2 };

enum class Codepage { CP949, GBK, UTF8 };

// ---- the backend --------------------------------------------------------

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

// What the display layer offers (surface.h, raster.h). The defaults are the
// real backend's: a 16-bit picture, every device kind, no texture limits.
struct DisplayCaps {
    int desktopDepth = 16;                 // bits per pixel the window mode sees
    bool deviceObject = true;              // the device interface can be had at all
    bool device[3] = {true, true, true};   // RGB, HAL, T&L HAL
    uint32_t deviceCaps = 0x400;           // 0x400: draws pre-transformed vertices
    uint32_t textureCaps = 0;              // 0x2 power of two, 0x20 square only
    bool deviceStateFails = false;         // render-state set-up refused
    int textureProbeMisses = 0;            // read-backs of a bound texture that fail
    bool surfacesLost = false;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Window. x, y: position of a windowed window's client area.
    virtual bool createWindow(const char* title, int x, int y, bool windowed) = 0;
    virtual void restyleWindow(bool windowed, int x, int y) = 0;
    virtual void destroyWindow() = 0;
    virtual void setWindowTitle(const char* titleUtf8) = 0;
    virtual bool hasWindow() const = 0;

    // Takes one host event translated into a message; false when none waits.
    virtual bool pollHostMessage(Msg& out) = 0;

    // Shows a 640x480 RGB565 picture; pitch in bytes.
    virtual void present(const uint16_t* pixels, int pitchBytes) = 0;
    virtual bool vsyncActive() const = 0;

    // Modal box; texts are already UTF-8. Returns ID_OK or ID_CANCEL.
    virtual int messageBox(const char* textUtf8, const char* captionUtf8, uint32_t flags) = 0;

    // Monotonic milliseconds since an arbitrary start.
    virtual uint64_t ticks64() = 0;
    virtual void sleepMs(uint32_t ms) = 0;

    virtual void showSystemCursor(bool show) = 0;
    // Colour cursors: pixels 0xAARRGGBB, top row first; the backend keeps
    // them for its lifetime. Returns a handle above 0, or 0 on failure.
    virtual int createCursor(const uint32_t* argb, int w, int h, int hotX, int hotY) = 0;
    // Handle 0 puts back the system arrow.
    virtual void setCursor(int handle) = 0;
    // True while the pointer lies inside the client area.
    virtual bool pointerInClient() const = 0;
    // True when a real display exists (a help page can be opened).
    virtual bool hasDisplay() const = 0;
    virtual void openUrl(const char* url) = 0;

    virtual void startTextInput() = 0;
    virtual void stopTextInput() = 0;
    virtual bool textInputActive() const { return false; }
    // Screen rectangle of the game's text cursor (textinput.h).
    virtual void setTextInputRect(int, int, int, int) { }
    // UTF-8; empty when the clipboard holds no text.
    virtual std::string clipboardText() { return {}; }

    virtual DisplayCaps displayCaps() const { return {}; }
};

// Installs the backend for the run (not owned). Null uninstalls.
void setBackend(Backend* backend);
Backend* backend();

// ---- what game code calls -----------------------------------------------

bool createWindow(const char* title, int x, int y, bool windowed);
void restyleWindow(bool windowed, int x, int y);
void destroyWindow();
bool hasWindow();
// The title bar's text, in the code page given.
void setWindowTitle(const char* title, Codepage cp);

// Non-blocking: posted messages first, then host events. False when empty.
bool peekMessage(Msg& out);
void postMessage(const Msg& msg);
void postMessage(uint32_t id, uint32_t wparam = 0, int32_t lparam = 0);
void postQuitMessage();
// Drops every posted message (tests and shutdown).
void clearPostedMessages();

void present(const uint16_t* pixels, int pitchBytes);
bool vsyncActive();

// Texts in the given code page, converted for the host.
int messageBox(const char* text, const char* caption, uint32_t flags, Codepage cp = Codepage::CP949);
// Text and caption in code pages of their own (a Korean text under a
// Chinese caption).
int messageBox(const char* text, Codepage textCp, const char* caption, Codepage captionCp, uint32_t flags);

// The 32-bit millisecond count the game stores, and the 64-bit one it paces by.
uint32_t getTickCount();
uint64_t getTick64();
void sleepMs(uint32_t ms);

// Counts shows and hides as the system's display count does: the cursor is
// visible while the count is 0 or more. Returns the new count.
int showSystemCursor(bool show);
// A colour cursor from 32-bit pixels (0xAARRGGBB) or 16-bit RGB565 pixels
// (0 is transparent); top row first, pitch = w. 0 when it cannot be made.
int createColorCursor(const uint32_t* argb, int w, int h, int hotX, int hotY);
int createColorCursor(const uint16_t* rgb565, int w, int h, int hotX, int hotY);
// Shows cursor handle (0 the system arrow) while the pointer is inside.
void setCursor(int handle);
bool pointerInClient();
bool hasDisplay();
void openUrl(const char* url);
void startTextInput();
void stopTextInput();
// The installed backend's display capabilities (the defaults without one).
DisplayCaps displayCaps();

}   // namespace plat
