// A field frame's interface: ten windows open (frames, texts, digits, images
// and a scroll thumb, one edit field with a composition) and a full chat log
// drawn to the back buffer; against a plain copy of the same pixels. And the
// window run of a frame with no window open.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/frame.h"
#include "datamaker.h"
#include "demo_display.h"
#include "game/game.h"
#include "graphics/colortable.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "plain_copy.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/ime.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

plat::HeadlessBackend host;

constexpr int WINDOWS = 10;
constexpr int CHAT_SHOWN = 12;
const int windowIds[WINDOWS] = {
    WINDOW_CHAR_STATUS, WINDOW_ITEMS, WINDOW_SYSTEM_MENU, WINDOW_CHAR_DETAILS, 10, 15, 19, 21, 22, 38};

EDIT_FIELD benchField;
const CTL_IMAGE_DATA closeImage{243000, 0, 0, 0, 0, 0};
const CTL_IMAGE_DATA thumbImage{243004, 0, 0, 0, 0, 0};
const CTL_TEXT_DESC texts[4] = {{0, 0, "\xc0\xcc\xb8\xa7 Vellorin"},   // 이름
                                {4, 0, "Lv 37  HP 1200/1200"},
                                {5, 0, "\xb0\xf1\xb5\xe5 123456"},   // 골드
                                {1, 0, "\xc7\xd1\xb1\xdb\xc0\xbb \xbe\xb2\xb4\xc2 \xc3\xa2"}};
const CTL_DIGITS_DATA digits{"1234567", 0, 1, 0};
const CTL_EDIT_DATA edit{&benchField};

const CONTROL_DESC plainControls[] = {
    {CTL_IMAGE, 290, 8, 11, 11, CTL_ACTIVE, &closeImage, nullptr},
    {CTL_TEXT, 20, 40, 0, 0, CTL_ACTIVE, &texts[0], nullptr},
    {CTL_TEXT, 20, 60, 0, 0, CTL_ACTIVE, &texts[1], nullptr},
    {CTL_TEXT, 20, 80, 0, 0, CTL_ACTIVE, &texts[2], nullptr},
    {CTL_TEXT, 20, 100, 0, 0, CTL_ACTIVE, &texts[3], nullptr},
    {CTL_DIGITS, 20, 120, 0, 0, CTL_ACTIVE, &digits, nullptr},
    {CTL_IMAGE, 290, 60, 14, 14, CTL_ACTIVE, &thumbImage, nullptr},
};
const CONTROL_DESC editControls[] = {
    {CTL_IMAGE, 290, 8, 11, 11, CTL_ACTIVE, &closeImage, nullptr},
    {CTL_TEXT, 20, 40, 0, 0, CTL_ACTIVE, &texts[0], nullptr},
    {CTL_EDIT, 20, 140, 0, 0, CTL_ACTIVE, &edit, nullptr},
};

int drawFramed(int)
{
    drawWindowFrame(245300, pCurWindow->x, pCurWindow->y, pCurWindow->w, pCurWindow->h, 100, -1, -1, 74, 54);
    drawWindowControls();
    return 1;
}

void drawChat(int x, int y)
{
    for (int i = 0; i < CHAT_SHOWN; i++) {
        const CHAT_LINE& l = chatLog[(chatLogPos + CHAT_LOG_LINES - 1 - i) % CHAT_LOG_LINES];
        addTextFont(x, y - 16 * i, 1, 0, l.color, l.text, 0);
    }
}

bool prepared = false;

// The demo set, the display in mode 1, ten windows and a full chat log.
bool prepare()
{
    if (prepared)
        return true;
    if (!startDemoDisplay("vellorin-bench-ui", &host,
                          [](const std::string& dir) { return dm::makeDemoSet(dir, false, nullptr) == 0; }))
        return false;

    for (int i = 0; i < WINDOWS; i++) {
        WINDOW_DESC& d = windowDescs[windowIds[i]];
        d.draw = drawFramed;
        d.controls = i == 0 ? editControls : plainControls;
        d.controlCount = i == 0 ? (int)std::size(editControls) : (int)std::size(plainControls);
        d.w = 320;
        d.h = 170;
        windowSaveTbl[windowIds[i]].x = 10 + 30 * i;
        windowSaveTbl[windowIds[i]].y = 10 + 28 * i;
        if (!openWindow(windowIds[i]))
            return false;
    }
    initEditField(&benchField, 0, 0, 100, 0, 0, "\xc3\xa4\xc6\xc3 ", 1, 40, 0, 0);   // 채팅
    setFocusEdit(&benchField);
    std::snprintf(imeCompStr, sizeof imeCompStr, "\xc7\xd1");   // 한, composing
    std::memset(imeCompAttr, 0, sizeof imeCompAttr);
    imeCompCursor = 2;
    uiHooks.drawChatLog = drawChat;
    char line[200];
    for (int i = 0; i < CHAT_LOG_LINES; i++) {
        std::snprintf(line, sizeof line, "[%03d] \xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4 chat line",
                      i);   // 안녕하세요
        addChatLine(line, i % 10, 0);
    }
    prepared = true;
    return true;
}

long pixelsDrawn = 0;

// The pixels a frame writes: the cleared screen, the windows' areas and the
// chat lines.
long framePixels() { return 640L * 480 + (long)WINDOWS * 320 * 170 + CHAT_SHOWN * 300 * 16; }

void frame()
{
    dispCount = 0;
    textItemCount = 0;
    clearTextQueue();
    runWindows();
    drawChat(10, 460);
    drawImeComposition();
    drawEditCursor();
    sortDispList();
    clearBackBuffer();
    drawDispList();
    drawFrameCount++;
}

void tenWindowsFrame(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display or demo set");
        return;
    }
    frame();   // everything into the caches
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = dispCount;
    state.counters["texts"] = textItemCount;
    pixelsDrawn = framePixels();
    state.counters["pixels"] = (double)pixelsDrawn;
}
BENCHMARK(tenWindowsFrame)->Unit(benchmark::kMicrosecond);

// The reference: a plain copy of as many pixels as the frame covers.
void plainCopy(benchmark::State& state) { runPlainCopy(state, framePixels()); }
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond);

// The window system's per-frame run with nothing open.
void noWindowRun(benchmark::State& state)
{
    plat::setBackend(&host);
    resetAllState();
    initAction();
    for (auto _ : state) {
        runWindowSystem();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(noWindowRun)->Unit(benchmark::kNanosecond);

}   // namespace

#include "bench_main.h"
