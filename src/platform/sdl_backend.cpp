/*
 * Runs the game's window, input, cursors and message boxes on SDL. Host events are translated into
 * messages in a queue, which pollHostMessage hands out one at a time. Pictures go the other way:
 * present uploads a 640x480 frame to a streaming texture that the renderer scales to the window,
 * and skips frames equal to the last one unless the window needs repainting. The factory sets
 * hints and starts SDL before the object exists, and the destructor shuts SDL down, so the backend
 * must outlive its users.
 */
#include "sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "keymap.h"
#include "keys.h"
#include "platform/hooks.h"
#include "textinput.h"

extern char** environ;

namespace plat {

namespace {

// hi is exclusive: clampTo(640, 640) gives 639.
int clampTo(int v, int hi) { return v < 0 ? 0 : v >= hi ? hi - 1 : v; }

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override
    {
        destroyWindow();
        // The default cursor is put back first, so that no cursor is freed while it is the active
        // one.
        SDL_SetCursor(SDL_GetDefaultCursor());
        cursors_.clear();   // before SDL goes
        SDL_Quit();
    }

    void setWindowTitle(const char* title) override
    {
        if (window_)
            SDL_SetWindowTitle(window_, title ? title : "");
    }

    bool createWindow(const char* title, int x, int y, bool windowed) override
    {
        // A second call replaces the window; cursors and queued messages survive it.
        destroyWindow();
        // A negative coordinate asks for a centred window.
        bool placed = windowed && x >= 0 && y >= 0;
        Uint32 flags = SDL_WINDOW_SHOWN | (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Full screen starts at the desktop's size, so that it covers the
        // screen even where no window manager resizes it.
        int w = SCREEN_W, h = SCREEN_H;
        SDL_DisplayMode desk;
        // When the desktop size cannot be read, the window is still made full screen, starting
        // from 640x480.
        if (!windowed && SDL_GetDesktopDisplayMode(0, &desk) == 0) {
            w = desk.w;
            h = desk.h;
            x = y = 0;
            placed = true;
        }
        window_ = SDL_CreateWindow(title ? title : "", placed ? x : SDL_WINDOWPOS_CENTERED,
                                   placed ? y : SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Falls back to software drawing, without asking for vsync, where no accelerated renderer
        // can be had.
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_)
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
        // A null texture covers a failed renderer as well, and destroyWindow undoes whatever part
        // was made.
        if (!texture_) {
            std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
            destroyWindow();
            return false;
        }
        // Besides scaling with the aspect ratio kept, this makes SDL report mouse events in
        // 640x480 coordinates, which the translation below relies on.
        SDL_RenderSetLogicalSize(renderer_, SCREEN_W, SCREEN_H);
        // The kept frame may come from an earlier window, and a new window must be painted even if
        // the next picture equals it.
        stale_ = true;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RendererInfo info;
        // Asks the renderer that was really made, since the request for vsync may not have been
        // met.
        vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        return true;
    }

    void restyleWindow(bool windowed, int x, int y) override
    {
        if (!window_)
            return;
        SDL_DisplayMode desk;
        if (!windowed && SDL_GetDesktopDisplayMode(0, &desk) == 0) {
            SDL_SetWindowPosition(window_, 0, 0);
            SDL_SetWindowSize(window_, desk.w, desk.h);
        }
        SDL_SetWindowFullscreen(window_, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        stale_ = true;
        if (windowed) {
            // The game size is set after leaving full screen, so that it replaces the desktop size
            // given when full screen was entered.
            SDL_SetWindowSize(window_, SCREEN_W, SCREEN_H);
            if (x >= 0 && y >= 0)
                SDL_SetWindowPosition(window_, x, y);
        }
    }

    void destroyWindow() override
    {
        // Children go before parents: destroying a renderer also frees its textures, so the
        // texture could not be destroyed after it. The tests and the nulling allow calls on a
        // half-made or absent window.
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        vsync_ = false;
    }

    bool hasWindow() const override { return window_ != nullptr; }

    bool pollHostMessage(Msg& out) override
    {
        SDL_Event ev;
        // One host event may yield no message or several, so polling goes on until something is
        // queued or SDL has nothing left. Return in a text field queues a key-down and a
        // character; the character is handed out by the next call, ahead of newer events.
        while (pending_.empty() && SDL_PollEvent(&ev))
            translate(ev);
        if (pending_.empty())
            return false;
        out = pending_.front();
        pending_.pop_front();
        return true;
    }

    void present(const uint16_t* pixels, int pitchBytes) override
    {
        if (!texture_ || !pixels)
            return;
        // A frame equal to the one on screen is not sent again: an idle
        // screen then costs no rendering. Exposure and restyling resend.
        if (sameAsShown(pixels, pitchBytes) && !stale_)
            return;
        // Cleared only when a frame is really sent, so a repaint request waits until the next
        // present.
        stale_ = false;
        SDL_UpdateTexture(texture_, nullptr, pixels, pitchBytes);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // Compares with the frame on screen and keeps the new one.
    bool sameAsShown(const uint16_t* pixels, int pitchBytes)
    {
        const size_t rowBytes = SCREEN_W * sizeof(uint16_t);
        // Allocates on the first call alone and starts as zeros. A black first frame would compare
        // equal, but stale_ forces it out.
        shown_.resize(SCREEN_W * SCREEN_H);
        bool same = true;
        for (int y = 0; y < SCREEN_H; y++) {
            // The source pitch may exceed 1280 bytes; the kept copy is packed, and row padding is
            // not compared.
            const auto* row = reinterpret_cast<const uint8_t*>(pixels) + (size_t)y * pitchBytes;
            uint16_t* kept = &shown_[(size_t)y * SCREEN_W];
            // present calls this before it tests stale_, so the copy follows stale frames too.
            // Were the tests swapped, a forced frame would not be kept and a later one would be
            // compared with an outdated picture.
            if (std::memcmp(kept, row, rowBytes) != 0) {
                std::memcpy(kept, row, rowBytes);
                same = false;
            }
        }
        return same;
    }

    bool vsyncActive() const override { return vsync_; }

    int messageBox(const char* textUtf8, const char* captionUtf8, uint32_t flags) override
    {
        bool cancel = (flags & MB_OK_CANCEL) != 0;
        Uint32 okFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // With a single button, Escape has to press OK too.
        if (!cancel)
            okFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        SDL_MessageBoxButtonData buttons[2] = {
            {okFlags, ID_OK, "OK"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ID_CANCEL, "Cancel"},
        };
        SDL_MessageBoxData data{};
        data.flags = 0;
        if (flags & MB_ICON_STOP)
            data.flags = SDL_MESSAGEBOX_ERROR;
        else if (flags & MB_ICON_INFO)
            data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = window_;
        data.title = captionUtf8 ? captionUtf8 : "";
        data.message = textUtf8 ? textUtf8 : "";
        // The array holds both buttons at all times; the count hides Cancel when it is not
        // offered.
        data.numbuttons = cancel ? 2 : 1;
        data.buttons = buttons;
        // Stays -1 when the box is closed without a button. The result is then Cancel if that was
        // offered, otherwise OK.
        int pressed = -1;
        // Without a display a helper SDL may start instead would fail as if
        // the box were closed; no box is tried then.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* error = nullptr;
        if (!(x11 && *x11) && !(wayland && *wayland))
            error = "no display";
        else if (SDL_ShowMessageBox(&data, &pressed) != 0)
            error = SDL_GetError();
        if (error) {
            // No box (no display, or X without its core fonts): the default
            // button, OK, is taken.
            std::string line =
                std::string("message box not shown (") + error + "), OK taken: " + data.title + ": " + data.message;
            std::fprintf(stderr, "%s\n", line.c_str());
            // The hook is optional; stderr gets the line either way.
            if (plat::platformHooks.boxNotShownLog)
                plat::platformHooks.boxNotShownLog(line.c_str());
            return ID_OK;
        }
        if (pressed == ID_OK || pressed == ID_CANCEL)
            return pressed;
        return cancel ? ID_CANCEL : ID_OK;
    }

    uint64_t ticks64() override { return SDL_GetTicks64(); }
    void sleepMs(uint32_t ms) override { SDL_Delay(ms); }

    void showSystemCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    int createCursor(const uint32_t* argb, int w, int h, int hotX, int hotY) override
    {
        // The surface borrows the caller's pixels, four bytes each, and is freed on return. The
        // const_cast is there for SDL's signature; the pixels are only read.
        SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888));
        if (!surface)
            return 0;
        CursorPtr cursor(SDL_CreateColorCursor(surface.get(), hotX, hotY));
        if (!cursor) {
            std::fprintf(stderr, "SDL_CreateColorCursor: %s\n", SDL_GetError());
            return 0;
        }
        cursors_.push_back(std::move(cursor));
        // The handle is the index plus one, which keeps 0 free for failure and the system arrow.
        // Entries are not removed before the destructor, so handles stay valid when the window is
        // recreated.
        return (int)cursors_.size();
    }

    // SDL shows the set cursor only over the window, as the class cursor.
    void setCursor(int handle) override
    {
        if (handle > 0 && handle <= (int)cursors_.size())
            SDL_SetCursor(cursors_[handle - 1].get());
        else
            SDL_SetCursor(SDL_GetDefaultCursor());
    }

    // SDL reports no focus window once the pointer leaves, so the comparison fails then.
    bool pointerInClient() const override { return window_ && SDL_GetMouseFocus() == window_; }

    bool hasDisplay() const override
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        // These drivers run without a screen, even where the environment variables name one.
        if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"))
            return false;
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return (x11 && *x11) || (wayland && *wayland);
    }

    void openUrl(const char* url) override
    {
        if (hasDisplay()) {
            // A copy, because argv needs writable text. No shell is involved, so the address
            // reaches the program as one argument.
            std::string arg = url ? url : "";
            char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
            pid_t pid;
            if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
                // The child must be waited for or it stays a zombie. A detached thread does that,
                // so the game loop does not stop while the child runs; pid is captured by value
                // because this function returns first.
                std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
                return;
            }
        }
        // Without a display, or when the program cannot be started, the user can still read the
        // address here.
        std::fprintf(stderr, "help page: %s\n", url ? url : "");
    }

    void startTextInput() override { SDL_StartTextInput(); }
    void stopTextInput() override { SDL_StopTextInput(); }
    bool textInputActive() const override { return SDL_IsTextInputActive(); }

    // The game's 640x480 rectangle in window pixels.
    void setTextInputRect(int x, int y, int w, int h) override
    {
        SDL_Rect r{x, y, w, h};
        if (renderer_) {
            int x1, y1, x2, y2;
            SDL_RenderLogicalToWindow(renderer_, float(x), float(y), &x1, &y1);
            SDL_RenderLogicalToWindow(renderer_, float(x + w), float(y + h), &x2, &y2);
            // Converting both corners scales the size as well: in a 1280x960 window, a 10x16
            // rectangle at (100,50) becomes 20x32 at (200,100).
            r = SDL_Rect{x1, y1, x2 - x1, y2 - y1};
        }
        SDL_SetTextInputRect(&r);
    }

    std::string clipboardText() override
    {
        if (!SDL_HasClipboardText())
            return {};
        // SDL hands over memory that must go back through SDL_free, so the text is copied first.
        char* t = SDL_GetClipboardText();
        std::string out = t ? t : "";
        SDL_free(t);
        return out;
    }

private:
    // Stamps the last known mouse position on the message, keys and window events included.
    // Callers that get a new position must store it before they push.
    void push(uint32_t id, uint32_t wparam = 0, int32_t lparam = 0)
    {
        Msg m;
        m.id = id;
        m.wparam = wparam;
        m.lparam = lparam;
        m.x = mouseX_;
        m.y = mouseY_;
        pending_.push_back(m);
    }

    void setMouse(int x, int y)
    {
        // Positions over the black borders of a scaled window fall outside the picture, so they
        // are pulled to its edge.
        mouseX_ = clampTo(x, SCREEN_W);
        mouseY_ = clampTo(y, SCREEN_H);
    }

    void translate(const SDL_Event& ev)
    {
        switch (ev.type) {
        // Queued as a close command, not as a quit, so the shell decides what closing means.
        case SDL_QUIT: push(MSG_SYSCOMMAND, SC_CLOSE_CMD); break;
        case SDL_WINDOWEVENT: translateWindow(ev.window.event); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: translateKey(ev.key); break;
        case SDL_TEXTEDITING: hostTextEditing(pending_, ev.edit.text, ev.edit.start, ev.edit.length); break;
        case SDL_TEXTEDITING_EXT:
            hostTextEditing(pending_, ev.editExt.text, ev.editExt.start, ev.editExt.length);
            // The extended event carries heap text that the receiver must free; the plain editing
            // event holds its text inline.
            SDL_free(ev.editExt.text);
            break;
        case SDL_TEXTINPUT: hostTextInput(pending_, ev.text.text); break;
        case SDL_MOUSEMOTION:
            setMouse(ev.motion.x, ev.motion.y);
            push(MSG_MOUSEMOVE);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: translateButton(ev.button); break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports the opposite sign, so it is turned back to positive away
            // from the user. Purely horizontal scrolling gives 0 and is dropped.
            int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
            if (notches == 0)
                break;
            push(MSG_MOUSEWHEEL);
            // push has just appended the message, so back() is the one that gets the delta; one
            // notch towards the user gives -120.
            pending_.back().wheel = notches * 120;
            break;
        }
        default: break;
        }
    }

    void translateWindow(Uint8 what)
    {
        switch (what) {
        case SDL_WINDOWEVENT_CLOSE: push(MSG_SYSCOMMAND, SC_CLOSE_CMD); break;
        // The window's content may be lost, so the next frame is sent even if unchanged. The game
        // gets no message for this.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: stale_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: push(MSG_SIZE, SIZE_MINIMIZED); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: push(MSG_SIZE, SIZE_RESTORED); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: push(MSG_ACTIVATE, ACTIVE_YES); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: push(MSG_ACTIVATE, ACTIVE_NO); break;
        case SDL_WINDOWEVENT_LEAVE: push(MSG_NCMOUSEMOVE); break;
        case SDL_WINDOWEVENT_ENTER: push(MSG_SETCURSOR, HIT_CLIENT); break;
        default: break;
        }
    }

    void translateKey(const SDL_KeyboardEvent& key)
    {
        // Looked up by scancode, the key's physical place, so the keyboard layout does not alter
        // it. Keys without a mapping give 0 and are dropped.
        uint8_t vk = virtualKeyFor(key.keysym.scancode);
        if (!vk)
            return;
        // Alt itself is tested by key, because the modifier may already be cleared when its own
        // release arrives.
        bool sys = (key.keysym.mod & KMOD_ALT) != 0 || vk == VKEY_MENU || vk == VKEY_F10;
        if (key.type == SDL_KEYUP) {
            push(sys ? MSG_SYSKEYUP : MSG_KEYUP, vk);
            return;
        }
        // Auto-repeat sets bit 30, letting the receiver tell a held key from a new press.
        push(sys ? MSG_SYSKEYDOWN : MSG_KEYDOWN, vk, key.repeat ? int32_t(KEY_PREV_DOWN) : 0);
        // Control characters that a text field reads as characters.
        if (!sys && SDL_IsTextInputActive() &&
            (vk == VKEY_BACK || vk == VKEY_TAB || vk == VKEY_RETURN || vk == VKEY_ESCAPE))
            push(MSG_CHAR, vk);
    }

    void translateButton(const SDL_MouseButtonEvent& b)
    {
        // Stored first, so the button message carries the place of the click and not that of the
        // last motion.
        setMouse(b.x, b.y);
        // Click counts 1, 2, 3, 4 give down, double, down, double; the second press sends the
        // double message instead of a plain down, not after it.
        bool down = b.type == SDL_MOUSEBUTTONDOWN;
        // Every second click of a series is a double click.
        bool dbl = down && b.clicks >= 2 && b.clicks % 2 == 0;
        switch (b.button) {
        case SDL_BUTTON_LEFT: push(!down ? MSG_LBUTTONUP : dbl ? MSG_LBUTTONDBLCLK : MSG_LBUTTONDOWN); break;
        case SDL_BUTTON_RIGHT: push(!down ? MSG_RBUTTONUP : dbl ? MSG_RBUTTONDBLCLK : MSG_RBUTTONDOWN); break;
        case SDL_BUTTON_MIDDLE:
            // There is no message for releasing the middle button.
            if (down)
                push(MSG_MBUTTONDOWN);
            break;
        default: break;
        }
    }

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct CursorFree {
        void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
    using CursorPtr = std::unique_ptr<SDL_Cursor, CursorFree>;

    std::vector<CursorPtr> cursors_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool vsync_ = false;
    // True when the window may not show the kept frame; starts true so the first frame is sent.
    bool stale_ = true;
    std::vector<uint16_t> shown_;
    int mouseX_ = 0, mouseY_ = 0;
    // Messages translated but not yet handed out, oldest first.
    std::deque<Msg> pending_;
};

}   // namespace

std::unique_ptr<Backend> makeSdlBackend()
{
    // Hints are set ahead of SDL_Init and window creation, since SDL reads several of them just
    // once, at those points. Nearest sampling keeps the game's pixels sharp when enlarged.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A closed window asks the game first; SDL_QUIT only for signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Interrupt and terminate signals end the program as usual.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The game draws the composition at its own text cursor: compositions
    // come as events, whole, and the system's own windows stay hidden.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return nullptr;
    }
    // SDL may switch text input on when video starts; it is turned off so that keys make no text
    // until a field calls startTextInput.
    SDL_StopTextInput();
    return std::make_unique<SdlBackend>();
}

}   // namespace plat
