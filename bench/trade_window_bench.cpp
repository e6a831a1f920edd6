// The trade window over the field with full offers on both sides: twenty
// items and five pets each, the partner's from his trade lines dispatched as
// the game registered them, the player's through the offer tables. Two
// frames, each drawn to the back buffer in mode 1 over the busy field and
// against a plain copy of the pixels it writes: the editing frame with the
// bag pane's items beside the own offer's pets, the mouse on a pet row and
// its detail panel shown; and the frame after the offer was shown, the own
// items beside the partner's pets with his pet's detail panel. Then the
// field alone with the window closed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/action.h"
#include "core/records.h"
#include "core/tradedata.h"
#include "field_scene.h"
#include "graphics/displist.h"
#include "plain_copy.h"
#include "server_lines.h"
#include "platform/headless.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/service/trade.h"

namespace {

plat::HeadlessBackend host;

constexpr int MAP_NO = 7;
constexpr int DETAIL_PANEL_GRAPHIC = 244373;
constexpr int BAG_FIRST_SLOT = 8;
constexpr int OPENING_FRAMES = 60;
constexpr int SLIDE_FRAMES = 60;
// The pane's first pet row: its place in the pane and its middle.
constexpr int PANE_X = 15, PANE_Y = 28, ROW_DX = 11, ROW_DY = 26, ROW_MIDDLE_X = 120, ROW_MIDDLE_Y = 34;
constexpr int PANE_RIGHT_X = 287;
using scene::fastest;

// The player as a script declares it: twenty tradeable bag items, stacks
// with their counts, and five pets.
std::vector<std::string> declarations()
{
    std::vector<std::string> d = {
        "status 40|64|20|32|12|10|8|10|5|9|11|7|1250|2000|12|45|30|25|18|12|40|0|30|20|60|0|2500|0|Arin|Wanderer",
    };
    for (int slot = BAG_FIRST_SLOT; slot < ITEM_SLOT_COUNT; slot++) {
        int count = slot % 3 == 0 ? 0 : slot * 3;
        d.push_back("item " + std::to_string(slot) + " Item " + std::to_string(slot) + "|" + std::to_string(count) +
                    "|A thing of the harbour.|" + std::to_string(26560 + slot % 16) + "|1|30|1|0|1|30|30|" +
                    std::to_string(count) + "|");
    }
    const char* names[] = {"Pochi", "Tama", "Kiki", "Momo", "Rin"};
    for (int pet = 0; pet < PET_SLOT_COUNT; pet++)
        d.push_back("pet " + std::to_string(pet) + " " + std::to_string(100510 + pet % 2) + "|" +
                    std::to_string(pet < 3 ? 1 : 0) + "|60|60|20|20|340|500|5|12|9|14|7|11|100|40|0|70|10|3|6|" +
                    names[pet] + "||0|0");
    return d;
}

ts::Line textLine(const char* name, std::vector<int> ints, const std::string& text)
{
    return {name, std::move(ints), true, text};
}

// The partner's offer as Ivo's lines code it, filled to twenty items and
// five pets.
std::vector<ts::Line> partnerOffer()
{
    std::string items;
    for (int p = 0; p < TRADE_ITEM_COUNT; p++)
        items += std::to_string(p) + "|Pearl " + std::to_string(p) + "|0|Shiny.|" + std::to_string(26560 + p % 16) +
                 "|0|0|0|0|1|0|0|" + std::to_string(1 + p % 4) + "||";
    std::vector<ts::Line> l = {textLine("TRLI", {}, items), {"TRLG", {300}, false, ""}};
    const char* names[] = {"Kiki", "Lulu", "Popo", "Nana", "Coco"};
    for (int n = 0; n < TRADE_PET_COUNT; n++) {
        std::string name = names[n];
        l.push_back(textLine("TRLP", {n},
                             name + "|7|2|120|60|10|11|12|13|14|15|3|" + name + "|" + std::to_string(100513 + n % 2) +
                                 "|20|21|22|23|24|40|50|60|70"));
        l.push_back(textLine("TRLPS", {n}, "Peck|Dive|"));
    }
    l.push_back({"TROP", {}, false, ""});
    return l;
}

void openingFrame()
{
    runAction();
    scene::drawFieldFrame(nullptr);
}

void tradeFrame() { scene::drawFieldFrame(nullptr); }

WINDOW* trade() { return findOpenWindow(WINDOW_TRADE); }

// The mouse on the first pet row of the pane at x in the window.
void onPetRow(int paneX)
{
    const WINDOW* w = trade();
    mouse.x = w->x + paneX + ROW_DX + ROW_MIDDLE_X;
    mouse.y = w->y + PANE_Y + ROW_DY + ROW_MIDDLE_Y;
}

bool prepared = false;
bool preparedOk = false;

// The busy field, the player sent, the trade started by the server's "TRS",
// both offers full, the bag pane on its items and the offer on its pets.
bool prepare()
{
    if (prepared)
        return preparedOk;
    prepared = true;
    if (!scene::prepareField(&host, "vellorin-bench-trade", MAP_NO))
        return false;
    if (!lines::sendCharacter(declarations()))
        return false;
    lines::dispatchCoded(std::string("TRS ") + encodeStrArg("Ivo") + encodeIntArg(0));
    for (int f = 0; f < OPENING_FRAMES && !trade(); f++)
        openingFrame();
    if (!trade())
        return false;
    openingFrame();
    for (const ts::Line& l : partnerOffer())
        lines::dispatch(l);
    int offered = 0;
    for (int p = 0; p < TRADE_ITEM_COUNT; p++)
        offered += addTradeOfferItem(p, BAG_FIRST_SLOT + p);
    for (int p = 0; p < TRADE_PET_COUNT; p++)
        offered += addTradeOfferPet(p, p);
    tradeState.tradeBagTab = TRADE_TAB_ITEMS;
    tradeState.tradeOfferTab = TRADE_TAB_PETS;
    tradeState.tradePartnerTab = TRADE_TAB_PETS;
    int partnerPets = 0;
    for (const TRADE_PET& p : tradeData.tradePets[PARTNER_SIDE])
        partnerPets += p.used;
    preparedOk = offered == TRADE_ITEM_COUNT + TRADE_PET_COUNT && partnerPets == TRADE_PET_COUNT &&
                 tradeData.tradeItems[PARTNER_SIDE][TRADE_ITEM_COUNT - 1].used &&
                 tradeData.tradePartnerState == TRADE_SHOWN;
    return preparedOk;
}

// The editing frame: the mouse on the own offer's first pet.
bool prepareEditing()
{
    if (!prepare() || tradeState.tradeSlideState != TRADE_SLIDE_EDITING)
        return false;
    onPetRow(PANE_X);
    openingFrame();   // the detail panel's figure started
    return true;
}

// The own offer shown: the offer pane slid right over the bag, the
// partner's pane in its place; the mouse on his first pet.
bool prepareShown()
{
    if (!prepare())
        return false;
    if (tradeState.tradeSlideState != TRADE_SLIDE_SHOWN) {
        tradeData.tradeOwnState = TRADE_SHOWN;
        for (int f = 0; f < SLIDE_FRAMES && tradeState.tradeSlideState != TRADE_SLIDE_SHOWN; f++)
            openingFrame();
        tradeState.tradeOfferTab = TRADE_TAB_ITEMS;
    }
    onPetRow(PANE_X);
    openingFrame();   // the detail panel's figure started
    const WINDOW* w = trade();
    return tradeState.tradeSlideState == TRADE_SLIDE_SHOWN && w->controls[TRW_OFFER_PANE].x == PANE_RIGHT_X;
}

long pixelsEditing = 0, pixelsShown = 0;

void tradeWindowOverTheField(benchmark::State& state)
{
    pixelsEditing = scene::measureFrames(state, prepareEditing, tradeFrame, DETAIL_PANEL_GRAPHIC);
}
BENCHMARK(tradeWindowOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The reference: a plain copy of as many pixels as the frame writes.
void plainCopy(benchmark::State& state)
{
    if (pixelsEditing == 0)
        pixelsEditing = scene::framePixels(prepareEditing, tradeFrame);
    runPlainCopy(state, pixelsEditing);
}
BENCHMARK(plainCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

void shownTradeOverTheField(benchmark::State& state)
{
    pixelsShown = scene::measureFrames(state, prepareShown, tradeFrame, DETAIL_PANEL_GRAPHIC);
}
BENCHMARK(shownTradeOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

void plainCopyShown(benchmark::State& state)
{
    if (pixelsShown == 0)
        pixelsShown = scene::framePixels(prepareShown, tradeFrame);
    runPlainCopy(state, pixelsShown);
}
BENCHMARK(plainCopyShown)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The same field and HUD with the trade window closed: what the frames
// above spend on the field itself.
bool prepareFieldAlone()
{
    if (!prepare())
        return false;
    closeWindowGroup(WG_OWN | WG_DIALOG);
    if (WINDOW* w = trade())
        w->flags |= WF_CLOSE;
    tradeFrame();
    return !trade();
}

void fieldUnderTheWindow(benchmark::State& state) { scene::measureFrames(state, prepareFieldAlone, tradeFrame, 0); }
BENCHMARK(fieldUnderTheWindow)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

}   // namespace

#include "bench_main.h"
