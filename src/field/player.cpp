/*
 * Keeps the player's character in two places: the lasting record in playerStatus and the field
 * task pPlayerChara, which may be absent. Setters for looks, names and direction write the record
 * first and then the task if there is one, so rebuildPlayerChara can restore a lost task from the
 * record. Position takes another path: setPlayerPos changes the player's grid, and syncPlayerTask
 * copies the shared position and step values onto the task. Party slots link to tasks by pointer
 * and must be cleared or relinked when tasks go away.
 */
#include "field/player.h"

#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/records.h"
#include "core/tokens.h"
#include "core/status.h"
#include "field/cursor.h"
#include "field/flight.h"
#include "field/hooks.h"
#include "field/map.h"
#include "field/objects.h"
#include "field/mapdraw.h"
#include "graphics/graphicnumber.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"

namespace {

constexpr int DEFAULT_SPEED = 100;
constexpr int TITLE_TEXT_MAX = 255;

// Zero or a negative percentage counts as unset and gives 100.
int statusSpeed()
{
    int s = playerStatus.speedPercent;
    return s <= 0 ? DEFAULT_SPEED : s;
}

// The bits combine as int and the cast keeps the low 16, which also works for PLAYER_BATTLE3,
// negative as an int16_t.
void orNameFlags(int bits) { playerStatus.nameFlags = (int16_t)(playerStatus.nameFlags | bits); }

// For PLAYER_BATTLE3 the inverted mask is 0x7FFF, so only the top bit is cleared.
void clearNameFlags(int bits) { playerStatus.nameFlags = (int16_t)(playerStatus.nameFlags & ~bits); }

void orState(int bits) { playerStatus.stateFlags = (int16_t)(playerStatus.stateFlags | bits); }

void clearState(int bits) { playerStatus.stateFlags = (int16_t)(playerStatus.stateFlags & ~bits); }

// The limit excludes the terminating zero; null does not fit.
bool fits(const char* text, size_t limit) { return text && std::strlen(text) <= limit; }

// Field n of the title text, unescaped, into out when it fits in size - 1
// bytes; true when stored.
bool titleInto(const char* titleText, int n, char* out, int size)
{
    char f[TITLE_TEXT_MAX + 1];
    f[0] = '\0';
    if (!titleText)
        return false;
    // Unescaping comes before the length check, so the limit applies to the final text.
    getStringToken(titleText, '|', n, TITLE_TEXT_MAX, f);
    makeStringFromEscaped(f);
    // A text that is too long leaves out unchanged and is not cut. An empty one fits and so clears
    // the stored title.
    if (!fits(f, (size_t)size - 1))
        return false;
    std::strcpy(out, f);
    return true;
}

ACTION* createPlayerTask(int graphic, int x, int y, int dir)
{
    ACTION* t = createChara(graphic, x, y, dir);
    if (!t)
        return nullptr;
    t->flags |= CHARA_OWN;
    t->speed = statusSpeed();
    return t;
}

}   // namespace

void setPlayerChara(int graphic, int gridX, int gridY, int dir)
{
    // Recorded before the task is touched, so the values survive a failed creation.
    playerStatus.graphicNo = graphic;
    playerStatus.direction = dir;
    if (!pPlayerChara) {
        pPlayerChara = createPlayerTask(graphic, gridX, gridY, dir);
        return;
    }
    setPlayerGraphic(graphic, dir);
    setPlayerPos(gridX, gridY);
    // Comes last, because it copies the position that setPlayerPos has just changed.
    syncPlayerTask();
}

void deletePlayerChara()
{
    if (pPlayerChara) {
        deleteCharaTask(pPlayerChara);
        pPlayerChara = nullptr;
    }
    // Done even when there was no task.
    playerStatus.nameFlags = (int16_t)(playerStatus.nameFlags & ~PLAYER_LEADER);
    // Ends a running pose on the server too; sendPlayerState then clears the flag.
    if (playerStatus.stateFlags & PLAYER_POSE)
        sendPlayerState(0);
}

void rebuildPlayerChara()
{
    setPlayerChara(playerStatus.graphicNo, playerGridX, playerGridY, playerStatus.direction);
    // The stored titles go back through setPlayerNames escaped, '|' between.
    char e1[2 * sizeof playerStatus.nickname], e2[2 * sizeof playerStatus.titleText2],
        e3[2 * sizeof playerStatus.titleText3];
    // The buffers are twice the field size, leaving room for each byte to become two.
    makeEscapeString(playerStatus.nickname, e1, (int)sizeof e1);
    makeEscapeString(playerStatus.titleText2, e2, (int)sizeof e2);
    makeEscapeString(playerStatus.titleText3, e3, (int)sizeof e3);
    // The extra 3 bytes hold the two separators and the terminating zero.
    char titles[sizeof e1 + sizeof e2 + sizeof e3 + 3];
    std::snprintf(titles, sizeof titles, "%s|%s|%s", e1, e2, e3);
    // setPlayerNames copies into playerStatus.name, and strcpy from a buffer onto itself is
    // undefined, so a local copy is passed.
    char name[sizeof playerStatus.name];
    std::memcpy(name, playerStatus.name, sizeof name);
    name[sizeof name - 1] = '\0';
    // The two flags are only ever set there, so passing the present bits leaves them unchanged.
    setPlayerNames(name, titles, playerStatus.level, playerStatus.nameValue, playerStatus.nameFlags & PLAYER_FLAG_40,
                   playerStatus.nameFlags & PLAYER_FLAG_80);
    if (!pPlayerChara)
        return;
    pPlayerChara->lp = playerStatus.lp;
    pPlayerChara->maxLp = playerStatus.maxLp;
    // Points the player's own party slot at the new task.
    for (PARTY_DATA& p : partyTable)
        if (p.used && p.objectId == playerStatus.objectId)
            p.task = pPlayerChara;
}

void setPlayerGraphic(int graphic, int dir)
{
    playerStatus.graphicNo = graphic;
    playerStatus.direction = dir;
    if (!pPlayerChara)
        return;
    CHARA_WORK* w = charaWork(pPlayerChara);
    // A mounted player is drawn with the riding sprite, while playerStatus keeps the plain graphic
    // number.
    pPlayerChara->animNo = w && w->mount ? getRidingSpriteNo(graphic) : graphic;
    // A value outside 0 to 7 leaves the task facing as it did.
    if (dir >= 0 && dir <= 7)
        pPlayerChara->dir = dir;
}

void setPlayerPos(int gridX, int gridY) { setPlayerGrid(gridX, gridY); }

// Copies one way only, from the shared walk values to the task, so changes made on the task itself
// are overwritten here.
void syncPlayerTask()
{
    if (!pPlayerChara)
        return;
    ACTION* t = pPlayerChara;
    t->mx = playerMapX;
    t->my = playerMapY;
    t->gx = playerGridX;
    t->gy = playerGridY;
    t->vx = stepVX;
    t->vy = stepVY;
    t->destGx = walkTargetX;
    t->destGy = walkTargetY;
}

// Out-of-range directions are ignored for the record as well as the task.
void setPlayerDir(int dir)
{
    if (dir < 0 || dir > 7)
        return;
    playerStatus.direction = dir;
    if (pPlayerChara)
        pPlayerChara->dir = dir;
}

void setPlayerMotion(int action) { setCharaMotion(pPlayerChara, action, action != ACTION_WALK); }

void setPlayerMoving() { setCharaMoving(pPlayerChara, 1); }

void clearPlayerMoving() { setCharaMoving(pPlayerChara, 0); }

int isPlayerMoving() { return isCharaMoving(pPlayerChara); }

ACTION* playerCompanion()
{
    CHARA_WORK* w = charaWork(pPlayerChara);
    return w ? w->companion : nullptr;
}

void endPlayerRide()
{
    CHARA_WORK* w = charaWork(pPlayerChara);
    if (!w)
        return;
    charaSpecialMotion(pPlayerChara) = MOTION_DISMOUNT;
    w->motionCount = 0;
    // The mount walks on if the player is walking and stands otherwise.
    if (w->mount)
        w->mount->action = pPlayerChara->action == ACTION_WALK ? ACTION_WALK : ACTION_STAND;
}

void setPlayerNames(const char* name, const char* titleText, int level, int value, int flag40, int flag80)
{
    ACTION* t = pPlayerChara;
    // A null or overlong name keeps the old one in both record and task.
    if (fits(name, sizeof playerStatus.name - 1)) {
        std::strcpy(playerStatus.name, name);
        if (t)
            std::strcpy(t->charaText + CHARA_NAME, name);
    }
    // titleInto stands before the test of t, so the title is stored even without a task to show
    // it.
    if (titleInto(titleText, 1, playerStatus.nickname, (int)sizeof playerStatus.nickname) && t)
        std::strcpy(t->charaText + CHARA_NICK, playerStatus.nickname);
    if (titleInto(titleText, 2, playerStatus.titleText2, (int)sizeof playerStatus.titleText2) && t)
        std::strcpy(t->charaText + CHARA_TEXT1, playerStatus.titleText2);
    if (titleInto(titleText, 3, playerStatus.titleText3, (int)sizeof playerStatus.titleText3) && t)
        std::strcpy(t->charaText + CHARA_TEXT2, playerStatus.titleText3);
    playerStatus.level = level;
    playerStatus.nameValue = (int16_t)value;
    // A zero argument does not clear the flag; it only leaves it alone.
    if (flag40)
        orNameFlags(PLAYER_FLAG_40);
    if (flag80)
        orNameFlags(PLAYER_FLAG_80);
    if (t) {
        t->level = level;
        charaValue(t) = (int16_t)value;
    }
}

void reapplyPlayerNames()
{
    ACTION* t = pPlayerChara;
    if (!t)
        return;
    copyTextCut(t->charaText + CHARA_NAME, playerStatus.name, (int)sizeof playerStatus.name);
    copyTextCut(t->charaText + CHARA_NICK, playerStatus.nickname, (int)sizeof playerStatus.nickname);
    t->level = playerStatus.level;
    t->lp = playerStatus.lp;
    t->maxLp = playerStatus.maxLp;
}

void setPlayerLeader() { orNameFlags(PLAYER_LEADER); }
void clearPlayerLeader() { clearNameFlags(PLAYER_LEADER); }
void setPlayerInParty() { orNameFlags(PLAYER_IN_PARTY); }
void clearPlayerInParty() { clearNameFlags(PLAYER_IN_PARTY); }
void setPlayerBattleMark2() { orNameFlags(PLAYER_BATTLE2); }
void clearPlayerBattleMark2() { clearNameFlags(PLAYER_BATTLE2); }
void setPlayerBattleMark3() { orNameFlags(PLAYER_BATTLE3); }
void clearPlayerBattleMark3() { clearNameFlags(PLAYER_BATTLE3); }
// This mark and those below go into stateFlags, not nameFlags.
void setPlayerWaitState() { orState(PLAYER_WAIT); }
void clearPlayerWaitState() { clearState(PLAYER_WAIT); }

// Changes only the local record; sendPlayerState is the one that also tells the server.
void setPlayerPoseState(int value)
{
    orState(PLAYER_POSE);
    playerStatus.stateValue = value;
}

void clearPlayerPoseState()
{
    clearState(PLAYER_POSE);
    playerStatus.stateValue = 0;
}

// PLAYER_FLASH covers two bits, 0x20 and 0x04, and both are set.
void setPlayerFlashState() { orState(PLAYER_FLASH); }
void setPlayerCompanionWaitState() { orState(PLAYER_COMPANION_WAIT); }
void clearPlayerCompanionWaitState() { clearState(PLAYER_COMPANION_WAIT); }
// Also two bits: 0x40 and 0x10.
void setPlayerCompanionFlashState() { orState(PLAYER_COMPANION_FLASH); }
void setPlayerCarried() { orState(PLAYER_CARRIED); }

void clearPartySlots()
{
    bool led = (playerStatus.nameFlags & PLAYER_LEADER) != 0;
    for (PARTY_DATA& p : partyTable) {
        if (!p.used)
            continue;
        ACTION* task = static_cast<ACTION*>(p.task);
        // The own slot goes by object id and uses pPlayerChara, not the slot's task link.
        if (p.objectId == playerStatus.objectId) {
            clearCharaSteps(pPlayerChara);
            clearPlayerInParty();
        } else {
            // Other members are halted only if the player led them; otherwise their queued steps
            // go on.
            if (led)
                clearCharaSteps(task);
            // During a warp the object entries keep their marks.
            if (FIELD_OBJECT* o = objectOfTask(task); o && !isWarping())
                o->flags &= (uint16_t)~OBJFLAG_IN_PARTY;
        }
    }
    // Empties unused slots too, and only after the loop above has used the ids and tasks.
    for (PARTY_DATA& p : partyTable) {
        p.used = 0;
        p.objectId = 0;
        p.task = nullptr;
    }
    clearPlayerLeader();
}

// used and objectId stay, so a slot can be linked to a new task later, as rebuildPlayerChara does
// for the own one.
void forgetPartyTasks()
{
    for (PARTY_DATA& p : partyTable)
        p.task = nullptr;
}

void sendFacingObject()
{
    // The hook may be unset, which counts as no window open.
    if (fieldHooks.serverWindowOpen && fieldHooks.serverWindowOpen())
        return;
    int dx = cursorState.cursorCellX - playerGridX, dy = cursorState.cursorCellY - playerGridY;
    // Accepts the eight neighbours and the player's own cell.
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
        return;
    if (!isObjectAt(cursorState.cursorCellX, cursorState.cursorCellY, KIND_OTHER | KIND_ITEM | KIND_GOLD))
        return;
    int dir = getDirection((float)dx, (float)dy);
    uint32_t now = plat::getTickCount();
    // Unsigned subtraction survives the tick counter's wrap: now 100 and last 4294967196 give 200.
    // A last time of 0 means nothing has been sent yet.
    if (now - lastFacingTime <= FACING_INTERVAL_MS && lastFacingTime != 0)
        return;
    sendPI(netSocket, playerGridX, playerGridY, dir);
    // Set only after a send, so refused clicks do not prolong the wait.
    lastFacingTime = now;
}

int playerObjectId() { return playerStatus.objectId; }

void clearPlayerCarried() { clearState(PLAYER_CARRIED); }

void sendPlayerState(int value)
{
    // Repeats of the running pose are not sent. Without a running pose even 0 goes out.
    if ((playerStatus.stateFlags & PLAYER_POSE) && playerStatus.stateValue == value)
        return;
    sendACS(netSocket, walkTargetX, walkTargetY, value);
    // The flag is set for any value and taken back below for 0, so 0 always ends with no pose.
    playerStatus.stateFlags = (int16_t)(playerStatus.stateFlags | PLAYER_POSE);
    playerStatus.stateValue = value;
    if (value == 0)
        playerStatus.stateFlags = (int16_t)(playerStatus.stateFlags & ~PLAYER_POSE);
}

// stateValue counts only while the pose flag is set.
int getPlayerState() { return (playerStatus.stateFlags & PLAYER_POSE) ? playerStatus.stateValue : 0; }
