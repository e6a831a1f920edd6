// The server's windows over the field: Mara's buy shop of twenty wares with
// the tooltip of the row under the mouse, the chat window at its largest
// over a full log whose ring has wrapped, and the item window with its bag,
// open over the busy field and drawn to the back buffer in mode 1; against
// a plain copy of the pixels each frame writes. The game closes the item
// window when a shop opens: the first frame opens it beside the shop all
// the same, the second is the frame the game shows. Then the opening of
// the shop from its "WN" text: the opener and the window's set-up.
// The character and the shop come as the test server sends them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/action.h"
#include "core/serverwin.h"
#include "field_scene.h"
#include "graphics/displist.h"
#include "graphics/sprmgr.h"
#include "net/hooks.h"
#include "plain_copy.h"
#include "server_lines.h"
#include "platform/headless.h"
#include "ui/chatlog.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/social/chat.h"
#include "windows/service/shop.h"
#include "windows/service/shopdata.h"

namespace {

plat::HeadlessBackend host;

constexpr int MAP_NO = 7;
constexpr int TIP_GRAPHIC = 244317;
constexpr int SHOP_ROWS = 20;
// Mara's buy shop as shop.script opens it from her menu.
constexpr const char* kBuyShop = "11|321|104000|Mara's Goods|Twenty wares, take your time.|"
                                 "You cannot pay for all that.|Your bag has no room for all that.";
// The mouse rests on the second list line's picture.
constexpr int TIP_LINE = 1;
constexpr int CELL_CENTRE = 24;
// More lines than the ring holds, so that it wraps; every fifth too long
// for one row.
constexpr int CHAT_LINES_SENT = CHAT_LOG_LINES + 88;
constexpr int OPENING_FRAMES = 60;
using scene::fastest;

// The shop's "WN" as recvWN hands it to the dispatcher.
struct WN_SEEN {
    int type = -1, buttons = 0, windowNo = 0, objectId = 0;
    std::string text;
};
WN_SEEN shopWn;
void (*gameOpener)(int, int, int, int, const char*) = nullptr;

void seeWn(int type, int buttons, int windowNo, int objectId, const char* text)
{
    shopWn = {type, buttons, windowNo, objectId, text ? text : ""};
    gameOpener(type, buttons, windowNo, objectId, text);
}

void fillChatLog()
{
    const std::string longTail = " and the boats are late again, the harbour master says, with the tide "
                                 "turning early and the wind from the north all week";
    for (int i = 0; i < CHAT_LINES_SENT; i++) {
        std::string line = "Arin: line " + std::to_string(i) + (i % 5 == 0 ? longTail : " meet at the well");
        addChatLine(line.c_str(), i % CHAT_COLOR_COUNT, 0);
    }
}

void windowFrame()
{
    runAction();
    scene::drawFieldFrame(nullptr);
}

bool prepared = false;
bool preparedOk = false;

// The busy field, the demo character and Mara's wares declared and sent,
// the chat log full, the buy shop opened from its "WN" line and the mouse
// on a row's picture.
bool prepare()
{
    if (prepared)
        return preparedOk;
    prepared = true;
    if (!scene::prepareField(&host, "vellorin-bench-service", MAP_NO))
        return false;
    if (initRpc(lines::discardSend, RPC_WORK_SIZE, 0) != 0)
        return false;
    const std::string scripts = VELLORIN_SOURCE_DIR "/tools/testserver/";
    if (!lines::declareFrom(scripts + "character.script") || !lines::declareFrom(scripts + "shop.script"))
        return false;
    for (const ts::Line& l : ts::characterLines())
        lines::dispatch(l);
    // The chat window grown a step a frame, as its buttons grow it.
    while (chatWidth < CHAT_WIDTH_MAX || chatHeight < CHAT_HEIGHT_MAX) {
        if (chatWidth < CHAT_WIDTH_MAX)
            growChatWidth();
        if (chatHeight < CHAT_HEIGHT_MAX)
            growChatHeight();
        windowFrame();
    }
    fillChatLog();
    gameOpener = netHooks.openServerWindow;
    if (!gameOpener)
        return false;
    netHooks.openServerWindow = seeWn;
    for (const ts::Line& l : ts::changeCharacter("buyshop", kBuyShop))
        lines::dispatch(l);
    netHooks.openServerWindow = gameOpener;
    for (int f = 0; f < OPENING_FRAMES && !findOpenWindow(WINDOW_SHOP); f++)
        windowFrame();
    const WINDOW* w = findOpenWindow(WINDOW_SHOP);
    if (!w || shopWn.type != SHOP_TYPE_BUY || shopState.shopRowCount != SHOP_ROWS)
        return false;
    const CONTROL& cell = w->controls[SHW_CELL + TIP_LINE];
    mouse.x = w->x + cell.x + CELL_CENTRE;
    mouse.y = w->y + cell.y + CELL_CENTRE;
    preparedOk = chatLineCount == CHAT_LOG_LINES && findOpenWindow(WINDOW_CHAT_BAR);
    return preparedOk;
}

// The item window beside the shop, which opening it would close.
bool openItemsBesideShop()
{
    int group = windowDescs[WINDOW_ITEMS].group;
    windowDescs[WINDOW_ITEMS].group = WG_NONE;
    bool opened = openWindow(WINDOW_ITEMS) != nullptr;
    windowDescs[WINDOW_ITEMS].group = group;
    return opened && findOpenWindow(WINDOW_SHOP);
}

void serviceWindowsFrame() { scene::drawFieldFrame(nullptr); }

bool prepareWithItems() { return prepare() && (findOpenWindow(WINDOW_ITEMS) || openItemsBesideShop()); }

bool prepareShopAndChat()
{
    if (!prepare())
        return false;
    if (WINDOW* items = findOpenWindow(WINDOW_ITEMS))
        items->flags |= WF_CLOSE;
    serviceWindowsFrame();
    return !findOpenWindow(WINDOW_ITEMS) && findOpenWindow(WINDOW_SHOP);
}

long runFrames(benchmark::State& state, bool (*ready)())
{
    if (!ready()) {
        state.SkipWithError("no display, demo set, map cache, shop or window");
        return 0;
    }
    serviceWindowsFrame();   // the view read, everything into the caches
    serviceWindowsFrame();
    if (scene::spritesDrawn(TIP_GRAPHIC) != 1) {
        state.SkipWithError("no tooltip drawn");
        return 0;
    }
    for (auto _ : state) {
        serviceWindowsFrame();
        benchmark::ClobberMemory();
    }
    return scene::countFrame(state);
}

long pixelsWithItems = 0, pixelsShopAndChat = 0;

void serviceWindowsOverTheField(benchmark::State& state) { pixelsWithItems = runFrames(state, prepareWithItems); }
BENCHMARK(serviceWindowsOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The reference: a plain copy of as many pixels as the frame writes.
void plainCopy(benchmark::State& state)
{
    if (pixelsWithItems == 0)
        pixelsWithItems = scene::framePixels(prepareWithItems, serviceWindowsFrame);
    runPlainCopy(state, pixelsWithItems);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

void shopAndChatOverTheField(benchmark::State& state) { pixelsShopAndChat = runFrames(state, prepareShopAndChat); }
BENCHMARK(shopAndChatOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

void plainCopyShopAndChat(benchmark::State& state)
{
    if (pixelsShopAndChat == 0)
        pixelsShopAndChat = scene::framePixels(prepareShopAndChat, serviceWindowsFrame);
    runPlainCopy(state, pixelsShopAndChat);
}
BENCHMARK(plainCopyShopAndChat)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The same field and HUD with the three windows closed: what the frames
// above spend on the field itself.
bool prepareFieldAlone()
{
    if (!prepare())
        return false;
    closeWindowGroup(WG_OWN | WG_DIALOG);
    if (WINDOW* chat = findOpenWindow(WINDOW_CHAT_BAR))
        chat->flags |= WF_CLOSE;
    serviceWindowsFrame();
    return !findOpenWindow(WINDOW_SHOP) && !findOpenWindow(WINDOW_CHAT_BAR);
}

void fieldUnderTheWindows(benchmark::State& state)
{
    if (!prepareFieldAlone()) {
        state.SkipWithError("the windows did not close");
        return;
    }
    serviceWindowsFrame();
    for (auto _ : state) {
        serviceWindowsFrame();
        benchmark::ClobberMemory();
    }
    scene::countFrame(state);
}
BENCHMARK(fieldUnderTheWindows)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The request as the dispatcher keeps it before it calls the opener.
void keepShopRequest()
{
    serverWindowState.serverWindowType = shopWn.type;
    serverWindowState.serverWindowButtons = shopWn.buttons;
    serverWindowState.serverWindowNo = shopWn.windowNo;
    serverWindowState.serverWindowObj = shopWn.objectId;
}

// The shop closed and its opening effect freed.
void closeOpenedShop(ACTION* effect)
{
    closeWindowGroup(WG_DIALOG);
    deleteAction(effect);
    runAction();
}

// The buy shop opened from its text: the rows read, the opening effect
// started and the window made with its set-up; the state reset between.
void shopOpening(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no display, demo set, map cache, shop or window");
        return;
    }
    closeOpenedShop(nullptr);
    int rows = 0;
    bool made = false;
    for (auto _ : state) {
        state.PauseTiming();
        keepShopRequest();
        state.ResumeTiming();
        ACTION* effect = openBuyShop(shopWn.text.c_str());
        WINDOW* w = openWindow(WINDOW_SHOP);
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        rows = shopState.shopRowCount;
        made = w != nullptr && w->id == WINDOW_SHOP;
        closeOpenedShop(effect);
        state.ResumeTiming();
    }
    if (rows != SHOP_ROWS || !made)
        state.SkipWithError("the shop did not open with its rows");
    state.counters["rows"] = rows;
    state.counters["text bytes"] = (double)shopWn.text.size();
}
BENCHMARK(shopOpening)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

}   // namespace

#include "bench_main.h"
