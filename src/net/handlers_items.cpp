/*
 * Applies the server's item, pet, title, skill and recipe messages to the game data and then
 * brings the open views into line. The fill functions and swapItems change the data; netHooks
 * carries the result to windows, and a hook that is not set is skipped. Many handlers ignore their
 * message while loggingOut is set, and the target lists and "TU" results are also ignored in
 * battle.
 */
#include "net/handlers_items.h"

#include "core/chardata.h"
#include "core/gamedata.h"
#include "core/records.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/chatlog.h"

namespace {

// The trade and bank views keep the own bag as side 1.
constexpr int OWN_SIDE = 1;
// "IR" asks for the rebirth recipes with this added to the skill index.
constexpr int REBIRTH_RECIPES = 100;

// "TU" result kinds.
enum SkillResultKind : int {
    TU_CRAFT = 1,
    TU_ITEM_SKILL = 2,
    TU_TARGET_SKILL = 3,
    TU_GATHER = 4,
};

// "PS": success 0 writes the failure line.
constexpr int PS_FAILED = 0;
// 실패했습니다!
constexpr char FAILED_TEXT[] = "\xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! ";
constexpr int FAILED_COLOR = 4;
constexpr int FAILED_SIZE = 3;

void cancelChoice(int slot)
{
    if (netHooks.cancelItemChoiceIfSlot)
        netHooks.cancelItemChoiceIfSlot(slot);
}

// Item slots count the equipment first, while the views count from the first bag slot. Slot
// EQUIP_SLOT_COUNT thus becomes 0 in the view, and equipment slots are not copied.
void copyToTradeView(int slot)
{
    if (slot >= EQUIP_SLOT_COUNT && netHooks.copyItemToTradeView)
        netHooks.copyItemToTradeView(OWN_SIDE, slot - EQUIP_SLOT_COUNT);
}

void copyToViews(int slot)
{
    copyToTradeView(slot);
    if (slot >= EQUIP_SLOT_COUNT && netHooks.copyItemToBankView)
        netHooks.copyItemToBankView(OWN_SIDE, slot - EQUIP_SLOT_COUNT);
}

// With rebirthOn set, skill 3 is asked for as 103.
void askRecipes(int skill) { sendIR(netSocket, skill + (rebirthOn ? REBIRTH_RECIPES : 0)); }

// After "KP" and "KP2" filled pet slot: the count, the order, the pet list
// windows and the trade's copy.
void petsChanged(int slot)
{
    if (netHooks.copyPetToTradeView)
        netHooks.copyPetToTradeView(OWN_SIDE, slot);
    countPets();
    makePetOrder(petTable, petOrder, PET_SLOT_COUNT);
    if (netHooks.markPetListChanged)
        netHooks.markPetListChanged();
}

// The target lists are not taken in battle.
void passTargetList(void (*parse)(const char*), const char* record)
{
    // parse is null when the hook is not set.
    if (inBattle || !parse || !record)
        return;
    parse(record);
}

}   // namespace

void recvIA(int, const char* a1)
{
    if (loggingOut || !a1)
        return;
    // The callbacks let the filling code report slots. "IA" refreshes only the trade view, while
    // "I" below also refreshes the bank view.
    fillItemsIA(a1, {cancelChoice, copyToTradeView});
}

void recvI(int, const char* a1)
{
    if (loggingOut || !a1)
        return;
    fillItemsI(a1, {cancelChoice, copyToViews});
}

void recvSI(int, int a1, int a2)
{
    // swapItems does the exchange inside this condition. When it answers false, the references,
    // choices and views must stay as they are, or they would point at the wrong slots.
    if (loggingOut || !swapItems(a1, a2))
        return;
    if (netHooks.swapItemSlotRefs)
        netHooks.swapItemSlotRefs(a1, a2);
    cancelChoice(a1);
    cancelChoice(a2);
    if (netHooks.swapTradeViewSlots)
        netHooks.swapTradeViewSlots(OWN_SIDE, a1, a2);
    if (netHooks.swapBankViewSlots)
        netHooks.swapBankViewSlots(OWN_SIDE, a1, a2);
}

void recvIR(int, int a1, const char* a2)
{
    if (loggingOut || !a2)
        return;
    fillRecipes(a1, a2);
}

void recvKP(int, int a1, const char* a2)
{
    // The follow-up runs only if the fill reports success, so a rejected record leaves the count
    // and order alone.
    if (fillPetKP(a1, a2))
        petsChanged(a1);
}

void recvKP2(int, int a1, const char* a2)
{
    if (fillPetKP2(a1, a2))
        petsChanged(a1);
}

void recvTITLE(int, const char* a1)
{
    if (loggingOut || !a1)
        return;
    fillTitles(a1);
}

void recvCS(int, const char* a1)
{
    if (loggingOut || !a1)
        return;
    // askRecipes is handed over so that the filling code can request a skill's recipes.
    fillSkillsCS(a1, askRecipes);
}

void recvCT(int, int a1, const char* a2)
{
    if (loggingOut || !a2)
        return;
    fillSkillTechs(a1, a2);
}

void recvPT(int, int a1, const char* a2)
{
    if (loggingOut || !a2)
        return;
    fillPetTechs(a1, a2);
}

void recvGFL(int, const char* a1) { passTargetList(netHooks.parseSkillTargetList, a1); }
void recvGPD(int, const char* a1) { passTargetList(netHooks.parseSkillTargetDetail, a1); }
void recvGFLI(int, const char* a1) { passTargetList(netHooks.parseItemTargetList, a1); }
void recvGPDI(int, const char* a1) { passTargetList(netHooks.parseItemTargetDetail, a1); }

void recvTU(int, int a1, int a2, const char* a3)
{
    if (loggingOut || inBattle || !a3)
        return;
    void (*show)(int, const char*) = nullptr;
    // The kind only picks the hook; a1 and the text go to it unchanged, and an unknown kind is
    // ignored.
    switch (a2) {
    case TU_CRAFT: show = netHooks.showCraftResult; break;
    case TU_ITEM_SKILL: show = netHooks.showItemSkillResult; break;
    case TU_TARGET_SKILL: show = netHooks.showTargetSkillResult; break;
    case TU_GATHER: show = netHooks.showGatherResult; break;
    default: return;
    }
    if (show)
        show(a1, a3);
}

void recvPS(int, int a1, int, int, int)
{
    // Any other value writes nothing here.
    if (a1 == PS_FAILED)
        addChatLine(FAILED_TEXT, FAILED_COLOR, FAILED_SIZE);
}
