/*
 * Stands in for a real window system by storing what it is told and replaying what a test has
 * queued. Input and box answers leave their queues in the order they were added, and the clock
 * moves only when the test sets it or something sleeps, so runs are repeatable.
 */
#include "headless.h"

#include <cstdio>
#include <cstring>

namespace plat {

HeadlessBackend::HeadlessBackend()
    : frame_(SCREEN_W * SCREEN_H, 0)
{
}

bool HeadlessBackend::createWindow(const char* t, int x, int y, bool windowed)
{
    title = t ? t : "";
    windowX = x;
    windowY = y;
    windowed_ = windowed;
    window_ = true;
    return true;
}

void HeadlessBackend::restyleWindow(bool windowed, int x, int y)
{
    windowed_ = windowed;
    windowX = x;
    windowY = y;
}

void HeadlessBackend::destroyWindow() { window_ = false; }

int HeadlessBackend::createCursor(const uint32_t* argb, int w, int h, int hotX, int hotY)
{
    cursors_.push_back({w, h, hotX, hotY, std::vector<uint32_t>(argb, argb + (size_t)w * h)});
    // Handles start at 1, so the initial cursor_ of 0 matches no created cursor.
    return (int)cursors_.size();
}

void HeadlessBackend::setCursor(int handle)
{
    cursor_ = handle;
    cursorSets_++;
}

bool HeadlessBackend::pollHostMessage(Msg& out)
{
    if (input_.empty())
        return false;
    out = input_.front();
    input_.pop_front();
    return true;
}

void HeadlessBackend::present(const uint16_t* pixels, int pitchBytes)
{
    // A null picture still counts as a present, but the last frame is kept.
    ++presentCount_;
    if (!pixels)
        return;
    const auto* src = reinterpret_cast<const uint8_t*>(pixels);
    for (int y = 0; y < SCREEN_H; ++y)
        std::memcpy(&frame_[static_cast<size_t>(y) * SCREEN_W], src + static_cast<ptrdiff_t>(y) * pitchBytes,
                    SCREEN_W * sizeof(uint16_t));
}

int HeadlessBackend::messageBox(const char* textUtf8, const char* captionUtf8, uint32_t flags)
{
    BoxRecord rec{textUtf8 ? textUtf8 : "", captionUtf8 ? captionUtf8 : "", flags};
    std::fprintf(stderr, "[box] %s: %s\n", rec.caption.c_str(), rec.text.c_str());
    boxes_.push_back(std::move(rec));
    if (boxAnswers_.empty())
        return ID_OK;
    int answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
}

void HeadlessBackend::sleepMs(uint32_t ms)
{
    ++sleepCalls_;
    // Returns at once: with a sleep cost of 5, sleepMs(1) moves the clock from 1000 to 1006.
    now_ += static_cast<uint64_t>(ms) + sleepCost_;
}

}   // namespace plat
