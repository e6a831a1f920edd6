// The headless backend: no window, no display, a clock and input that the
// test drives. Message boxes log their text and answer from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform.h"
#include "textinput.h"

namespace plat {

class HeadlessBackend final : public Backend {
public:
    struct BoxRecord {
        std::string text;      // UTF-8
        std::string caption;   // UTF-8
        uint32_t flags;
    };

    HeadlessBackend();

    // ---- what the test drives ----
    void setTime(uint64_t ms) { now_ = ms; }
    void advance(uint64_t ms) { now_ += ms; }
    // Extra milliseconds each sleepMs(1) costs beyond its own (a slow machine).
    void setSleepCost(uint32_t ms) { sleepCost_ = ms; }
    void inject(const Msg& msg) { input_.push_back(msg); }
    // Answers for the next message boxes, in order; ID_OK when the script is empty.
    void scriptBoxAnswer(int answer) { boxAnswers_.push_back(answer); }
    const std::vector<BoxRecord>& boxes() const { return boxes_; }
    void clearBoxes() { boxes_.clear(); }

    int presentCount() const { return presentCount_; }
    // The last presented picture, 640x480 RGB565, tightly packed.
    const std::vector<uint16_t>& lastFrame() const { return frame_; }
    int sleepCalls() const { return sleepCalls_; }
    bool windowed() const { return windowed_; }
    bool cursorShown() const { return cursorShown_; }
    // The colour cursors made so far (handle = index + 1) and the one set.
    struct CursorRecord {
        int w, h, hotX, hotY;
        std::vector<uint32_t> argb;
    };
    const std::vector<CursorRecord>& cursors() const { return cursors_; }
    int currentCursor() const { return cursor_; }
    int cursorSetCount() const { return cursorSets_; }
    void setPointerInClient(bool inside) { pointerInside_ = inside; }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    bool textInputOn() const { return textInput_; }
    // Host text events as the SDL backend turns them into messages: a
    // composition (UTF-8; cursor and selection in characters; an empty text
    // ends it) and finished text.
    void injectComposition(const char* utf8, int start, int length, const std::vector<std::string>& candidates = {},
                           int selection = 0)
    {
        hostTextEditing(input_, utf8, start, length, candidates, selection);
    }
    void injectText(const char* utf8) { hostTextInput(input_, utf8); }
    void setClipboard(const std::string& utf8) { clipboard_ = utf8; }
    // The last rectangle set for the host's candidate window.
    const int* textInputRect() const { return rect_; }

    // ---- Backend ----
    bool createWindow(const char* title, int x, int y, bool windowed) override;
    void setWindowTitle(const char* t) override { title = t ? t : ""; }
    void restyleWindow(bool windowed, int x, int y) override;
    void destroyWindow() override;
    bool hasWindow() const override { return window_; }
    bool pollHostMessage(Msg& out) override;
    void present(const uint16_t* pixels, int pitchBytes) override;
    bool vsyncActive() const override { return false; }
    int messageBox(const char* textUtf8, const char* captionUtf8, uint32_t flags) override;
    uint64_t ticks64() override { return now_; }
    void sleepMs(uint32_t ms) override;
    void showSystemCursor(bool show) override { cursorShown_ = show; }
    int createCursor(const uint32_t* argb, int w, int h, int hotX, int hotY) override;
    void setCursor(int handle) override;
    bool pointerInClient() const override { return pointerInside_; }
    bool hasDisplay() const override { return false; }
    void openUrl(const char* url) override { urls_.emplace_back(url); }
    void startTextInput() override { textInput_ = true; }
    void stopTextInput() override { textInput_ = false; }
    bool textInputActive() const override { return textInput_; }
    void setTextInputRect(int x, int y, int w, int h) override
    {
        rect_[0] = x;
        rect_[1] = y;
        rect_[2] = w;
        rect_[3] = h;
    }
    std::string clipboardText() override { return clipboard_; }

    DisplayCaps displayCaps() const override { return caps; }

    std::string title;
    int windowX = 0, windowY = 0;
    // What the display layer reports; a test sets any of it.
    DisplayCaps caps;

private:
    uint64_t now_ = 1000;
    uint32_t sleepCost_ = 0;
    bool window_ = false;
    bool windowed_ = false;
    bool cursorShown_ = true;
    bool pointerInside_ = true;
    int cursor_ = 0;
    int cursorSets_ = 0;
    std::vector<CursorRecord> cursors_;
    bool textInput_ = false;
    int rect_[4] = {};
    std::string clipboard_;
    int presentCount_ = 0;
    int sleepCalls_ = 0;
    std::deque<Msg> input_;
    std::deque<int> boxAnswers_;
    std::vector<BoxRecord> boxes_;
    std::vector<uint16_t> frame_;
    std::vector<std::string> urls_;
};

}   // namespace plat
