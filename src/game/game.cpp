/*
 * Wires the layers of the client together from above, so that lower floors can reach higher ones
 * without including them. resetAllState puts each floor back to its start state and then calls
 * installGame, which registers message handlers first, windows second and hooks last. The
 * functions and lambdas stored in the hooks run later, when a lower floor calls them. They act on
 * shared globals such as returnTownFlag, frameMode and newTransition, which the field's state
 * machine in process.cpp also works with.
 */
#include "game/game.h"

#include "battle/commandmenu.h"
#include "battle/handlers.h"
#include "battle/hooks.h"
#include "battle/itemwin.h"
#include "battle/noticeboxes.h"
#include "battle/petwin.h"
#include "battle/resultwin.h"
#include "battle/state.h"
#include "core/hooks.h"
#include "core/profiles.h"
#include "core/socialdata.h"
#include "core/state.h"
#include "field/handlers.h"
#include "field/hooks.h"
#include "field/state.h"
#include "game/mainloop.h"
#include "game/process.h"
#include "game/state.h"
#include "game/transition.h"
#include "graphics/hooks.h"
#include "graphics/state.h"
#include "net/dispatcher.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "net/state.h"
#include "sound/sound.h"
#include "sound/state.h"
#include "ui/actionmenu.h"
#include "ui/dialogs.h"
#include "ui/hooks.h"
#include "ui/hotkey.h"
#include "ui/hud.h"
#include "ui/locbar.h"
#include "ui/notices.h"
#include "ui/state.h"
#include "ui/sysmenu.h"
#include "windows/character/albumwin.h"
#include "windows/character/amount.h"
#include "windows/character/gather.h"
#include "windows/character/items.h"
#include "windows/character/itemslots.h"
#include "windows/character/itemuse.h"
#include "windows/character/petlist.h"
#include "windows/character/petpages.h"
#include "windows/character/petpanel.h"
#include "windows/character/produce.h"
#include "windows/character/profile.h"
#include "windows/character/profilecategory.h"
#include "windows/character/profilesearch.h"
#include "windows/character/profileview.h"
#include "windows/character/skills.h"
#include "windows/character/skilltargets.h"
#include "windows/character/status.h"
#include "windows/character/targetskill.h"
#include "windows/character/titles.h"
#include "windows/character/workresult.h"
#include "windows/service/bank.h"
#include "windows/service/faceedit.h"
#include "windows/service/feedbox.h"
#include "windows/service/hooks.h"
#include "windows/service/msgbox.h"
#include "windows/service/npcmenu.h"
#include "windows/service/shop.h"
#include "windows/service/skillshop.h"
#include "windows/service/state.h"
#include "windows/service/trade.h"
#include "windows/social/addressbook.h"
#include "windows/social/board.h"
#include "windows/social/chat.h"
#include "windows/social/groupmail.h"
#include "windows/social/guilddetail.h"
#include "windows/social/guildmonster.h"
#include "windows/social/guildtitle.h"
#include "windows/social/mailread.h"
#include "windows/social/mailwrite.h"

namespace {

// Entering the world: the states the windows of the floors above keep
// between their openings.
void resetWindowOwnedStates()
{
    // A window that keeps state between openings needs its line here, because the ui floor reaches
    // all of them through the one hook resetWindowOwnedStates.
    resetTitleWindowState();
    loadProfilesAtEntry();
    resetPetWindows();
    resetAlbumWindows();
    resetChatView();
    clearBoardPages();
    resetMailSelection();
}

}   // namespace

// The lambdas capture nothing and read the globals when they are called, so a hook sees the flag's
// value at that moment and not the value at installation.
void installGameHooks()
{
    // sound may not reach the graphics floor: the game joins them
    graphicsHooks.animSoundCue = playSe;
    fieldHooks.startWarpHook = startWarp;
    // Only the value 1 counts as pending; the comparison turns every other value into 0.
    fieldHooks.returnTownPending = [] { return returnTownFlag == 1 ? 1 : 0; };
    uiHooks.resultWindowOpened = [] { backFromBattle = 0; };
    uiHooks.resetWindowOwnedStates = resetWindowOwnedStates;
    // The guild monster's food and the mail each keep track of item slots on their own, so a swap
    // of slots a and b is passed on to both.
    uiHooks.itemSlotsSwapped = [](int a, int b) {
        moveGuildMonsterFoodSlot(a, b);
        moveMailItemSlot(a, b);
    };
    // The request is sent, then the flag is raised. While it is 1 the field leaves with transition
    // 14 and arrives with 15 instead of 16 and 17, and startWarp does not start a flight. The
    // field clears it once the arrival is done.
    uiHooks.returnToTown = [] {
        sendCharLoginGate(netSocket);
        returnTownFlag = 1;
    };
    // The back buffer is copied first. Frame mode 2 then keeps drawBackBuffer from clearing or
    // shaking the background under the transition.
    netHooks.beginLogoutTransition = [] {
        captureTransitionScreen();
        frameMode = 2;
        newTransition = 1;
    };
    // Meant to be called again each frame: 0 means the transition is still running. Frame mode 0,
    // and with it the clearing of each frame, comes back only when it has ended.
    netHooks.playLogoutTransition = [] {
        if (playTransition(14, 8, 2.0f) != 1)
            return 0;
        frameMode = 0;
        return 1;
    };
    netHooks.removeWorldObjects = dropWorldObjects;
    netHooks.markNewTransition = [] { newTransition = 1; };
    netHooks.returnTownPending = [] { return returnTownFlag == 1 ? 1 : 0; };
    battleHooks.setBattleFrameMode = [](int mode) { frameMode = mode; };
    // The battle chooses only the kind; the other two arguments are the ones the field uses for
    // its own battle transitions, 12 and 13.
    battleHooks.playBattleTransition = [](int kind) { return playTransition(kind, 8, 2.0f); };
}

void installGame()
{
    // server messages, by the floor that handles them
    registerNetHandlers();
    registerFieldHandlers();
    registerBattleHandlers();

    // windows of the ui floor
    installHudWindows();
    installActionMenu();
    installSystemMenu();
    installHotkeyWindow();
    installLocationBars();
    installPlaceNoticeWindow();
    installDialogWindows();

    // windows of the battle
    installBattleMenuWindow();
    installBattleNoticeBoxes();
    installBattleResultWindows();
    installBattleItemWindow();
    installBattlePetWindow();

    // windows of the character, social and service floors
    installItemSlots();
    installPetListWindow();
    installPetPages();
    installPetPanels();
    installAlbumWindows();
    installCharStatusWindows();
    installTitleWindow();
    installProfileWindow();
    installProfileCategoryWindow();
    installProfileSearchWindows();
    installProfileViewWindows();
    installItemWindow();
    installAmountWindow();
    installItemUse();
    installWorkResults();
    installSkillTargets();
    installGatherWindow();
    installTargetSkillWindow();
    installSkillWindow();
    installProduceWindow();
    installChatWindow();
    installMailReadWindow();
    installAddressBookWindow();
    installGuildTitleWindow();
    installGuildDetailWindow();
    installGuildMonsterWindow();
    installBoardWindow();
    installMailWriteWindows();
    installGroupMailWindow();
    installDialogBoxWindow();
    installServerMenuWindow();
    installFaceEditorWindow();
    installShopWindow();
    installBankWindow();
    installFeedBoxWindow();
    installTradeWindow();
    installSkillShopWindow();

    // the hooks each floor answers for the floors below it
    installCoreHooks();
    installUiHooks();
    installNetHooks();
    installFieldHooks();
    installBattleHooks();
    installServiceHooks();
    // Runs after the other hook installers, so an assignment made here wins if one of them has set
    // the same hook.
    installGameHooks();
}

// The floors are reset from core upward, with the game's own state last.
void resetAllState()
{
    resetCoreState();
    resetGraphicsState();
    resetSoundState();
    resetUiState();
    resetNetState();
    resetFieldState();
    resetBattleState();
    resetServiceWindowsState();
    resetGameState();
    // Has to stay behind the resets, so that none of them can wipe a handler, window or hook that
    // was just registered.
    installGame();
}
