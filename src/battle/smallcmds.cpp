/*
 * Runs the short commands of the battle text, each in two stages kept in the task's MOVIE_ACTION.
 * In the first, runSmallCommand finds the command's row and its queue function reads the fields,
 * pushes action codes on the figures and starts them. Later calls go to waitOver until the row's
 * wait is met, and then the command ends. The read position in MW_READ is shared by all steps and
 * has to stand behind the fields read. flushActionLines instead goes through what is left of the
 * action without playing it, applying only chat and rebirth-time lines.
 */
#include "battle/smallcmds.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "battle/actiontask.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/numbers.h"
#include "battle/playback_seam.h"
#include "battle/ridepair.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "graphics/anim.h"
#include "graphics/graphicnumber.h"
#include "graphics/palette.h"
#include "graphics/sprmgr.h"
#include "platform/random.h"
#include "sound/sound.h"
#include "ui/chatlog.h"

namespace {

constexpr int LIST_LIMIT = 64;   // the scanner lets no longer list through
constexpr int SE_CHAT = 74;
constexpr int CHAT_MARK = 22335;
constexpr int CHAT_MARK_DX = -30;
constexpr int CHAT_SPEAKERS = 20;   // positions 0-19 get the mark
constexpr int SIDE_MARKER_KIND = 2;
constexpr int FORMATION_RECORDS = 20;
constexpr uint8_t ALPHA_BYTE = 3;
constexpr uint8_t MOVE_ALPHA = 100;
constexpr float MOVE_SPEED = 3.0f;
constexpr uint32_t PSN_FALLS = 0x20;
constexpr uint32_t REB_TARGET = 0x80000;

// Codes these commands queue that have no name elsewhere.
enum SmallCode : int {
    C_EFFECT = 66,   // shows the effect graphic
    C_SOUND = 78,    // plays the sound
    C_PARTNER_OFF = 50,
    C_DOWN_POSE = 48,
};

// What ends stage 1 of a command.
enum Wait : int {
    // The waits up to WAIT_ROW rest on sendTargetsHome; they differ in its second argument and in
    // who is turned to the front afterwards.
    WAIT_PLAIN,
    WAIT_PLAIN_KEY1,
    WAIT_FACE_ACTOR,
    WAIT_ROW,    // the row change turns both to the field
    WAIT_CHAT,   // the chat line's frames
    WAIT_NONE,   // the command ends at once
};

// Codes go in by list order. Arguments and values are pushed by separate calls, so a new code that
// takes some needs its own push beside this one.
void push(ACTION* task, ACTION* t, std::initializer_list<int> codes)
{
    for (int code : codes)
        pushActionCode(task, t, code);
}

// There is one effect slot a figure, not a queue: a second call before the code has played
// replaces the first graphic. The figure must have its COMBATANT, as in the two setters below.
void setEffect(ACTION* t, int graphic) { combatantOf(t)->effectGraphic = graphic; }

void setSound(ACTION* t, int sound) { combatantOf(t)->sound1 = sound; }

void setNumber(ACTION* t, int value, int style)
{
    COMBATANT* c = combatantOf(t);
    c->numberValue = value;
    c->numberStyle = style;
}

// The figure a command names, or null (then the command has nothing to
// play on).
ACTION* figureAt(int p, const MovieReader& r, int command)
{
    // Bad text and the list end give null silently; only a well-read position without a figure is
    // logged.
    ACTION* t = r.bad ? nullptr : combatantAt(p);
    if (!t && !r.bad && p != POS_LIST_END)
        logOnce("battle: %s for position %d, which holds nobody", battleCmdName[command], p);
    return t;
}

// The command's first position: the actor.
ACTION* readActor(MOVIE_ACTION* m, MovieReader& r, int command)
{
    int p = readMoviePosition(r);
    // Stored even when nobody stands there; the waits look the figure up again by this position.
    m->w[MW_ACTOR] = p;
    return figureAt(p, r, command);
}

// Returns 1 so that a queue function can end with it and go on to the wait.
int start(ACTION* t)
{
    startActionCodes(t);
    return 1;
}

// A stage 0 queues and starts; 1 goes on to the wait, 0 ends the command.
using Queue = int (*)(ACTION* task, MOVIE_ACTION* m, MovieReader& r);

int queueEscape(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, CMD_ESC);
    // Read before the test for a figure, so that the reader stands behind the whole command even
    // when it has nothing to play on.
    int success = readMovieNumber(r);
    if (!t)
        return 0;
    setEffect(t, 22320);
    push(task, t, {C_EFFECT, CODE_FLEE_TRY});
    if (success == 1) {
        setSound(t, 211);
        push(task, t, {C_SOUND, C_PARTNER_OFF, CODE_FLEE_OFF});
        // The own figure leaves by a code of its own; the others just leave.
        pushActionCode(task, t, m->w[MW_ACTOR] == ownBattlePosition ? CODE_LEAVE_BATTLE : CODE_LEAVE);
    } else {
        push(task, t, {C_DOWN_POSE, CODE_WAIT_60, CODE_FACE_FRONT});
    }
    return start(t);
}

// Each listed position that holds a figure; the stage goes on in any case.
template <typename Each> int eachListed(MovieReader& r, Each each)
{
    // An empty position is passed over and the list goes on; only the list end, bad text or the
    // 64th entry stops it.
    for (int i = 0; i < LIST_LIMIT; i++) {
        int p = readMoviePosition(r);
        if (r.bad || p == POS_LIST_END)
            break;
        if (ACTION* t = combatantAt(p)) {
            each(t);
            startActionCodes(t);
        }
    }
    return 1;
}

// Like a successful escape for every listed figure, but without a sound, and the own figure gets
// the ordinary leave code too.
int queueClear(ACTION* task, MOVIE_ACTION*, MovieReader& r)
{
    return eachListed(r, [task](ACTION* t) {
        setEffect(t, 22320);
        push(task, t, {C_EFFECT, CODE_FLEE_TRY, CODE_FLEE_OFF, CODE_LEAVE});
    });
}

int queueSupport(ACTION* task, MOVIE_ACTION*, MovieReader& r)
{
    return eachListed(r, [task](ACTION* t) {
        setEffect(t, 22323);
        setSound(t, 206);
        push(task, t, {C_EFFECT, C_SOUND, 55, 62});
    });
}

// swapRowPlaces comes first, so that the home the figure walks to is its new place.
void moveOff(ACTION* task, ACTION* t)
{
    pushActionCode(task, t, CODE_RETURN_HOME);
    startActionCodes(t);
    speedOf(t) = MOVE_SPEED;
    t->colorOverride[ALPHA_BYTE] = MOVE_ALPHA;
}

// The row change: the figure and the one in front of or behind it swap.
int queueRow(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* mt = readActor(m, r, CMD_POS);
    int p = m->w[MW_ACTOR];
    int q = toCombatantIndex(getFrontBackPosition(p));
    if (!mt || q < 0)
        return 0;
    if (p == ownBattlePosition)
        ownBattlePosition = q;
    // Taken before the swap, because slot q holds the acting figure afterwards.
    ACTION* o = pCombatant[q];
    bool oMoves = swapRowPlaces(p, q);
    setSound(mt, 210);
    pushActionCode(task, mt, C_SOUND);
    moveOff(task, mt);
    if (oMoves)
        moveOff(task, o);
    // The actor now stands at q, and waitOver finds both figures from this position; the old one
    // would name the partner.
    m->w[MW_ACTOR] = q;
    return 1;
}

int queueEquip(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, CMD_EQU);
    int weapon = readMovieNumber(r);
    int second = readMovieNumber(r);
    if (!t)
        return 0;
    COMBATANT* c = combatantOf(t);
    // Both numbers go through replaceSpriteNo before they are kept, as do the graphics in
    // queueChange and queueRebirth.
    c->weaponGraphic = replaceSpriteNo(weapon);
    c->savedGraphic = replaceSpriteNo(second);
    setEffect(t, 22321);
    setSound(t, 209);
    push(task, t, {C_EFFECT, C_SOUND, 64});
    return start(t);
}

// Kind 0: an item used on targets.
int useItem(ACTION* task, MOVIE_ACTION* m, MovieReader& r, ACTION* actor)
{
    // This number is read only to get past it; the target list starts behind it.
    readMovieNumber(r);
    push(task, actor, {CODE_WAIT_TARGET, CODE_FACE_FRONT, 134, 69});
    for (int i = 0; i < LIST_LIMIT; i++) {
        int p = readMoviePosition(r);
        ACTION* t = r.bad ? nullptr : combatantAt(p);
        // Unlike eachListed, the first position without a figure ends the list, and no value is
        // read for it.
        if (!t)
            break;
        int value = readMovieNumber(r);
        m->w[MW_TARGET] = p;
        // Each target adds one argument set to the actor's queue and the set with -1 below closes
        // them: targets 12 and 13 give 12, 13, -1. The targets' own codes are only queued here;
        // the actor is the one started.
        pushActionArgs(actor, p, 0, 0);
        combatantOf(t)->kindDigit = 0;
        setNumber(t, value, 5);
        push(task, t, {146, 155});
    }
    pushActionArgs(actor, -1, 0, 0);
    return start(actor);
}

// Kind 6: a capture, caught (result 1) or not.
int capture(ACTION* task, MOVIE_ACTION* m, MovieReader& r, ACTION* actor)
{
    int p = readMoviePosition(r);
    int result = readMovieNumber(r);
    ACTION* t = figureAt(p, r, CMD_ITM);
    if (!t)
        return 0;
    m->w[MW_TARGET] = p;
    push(task, actor, {CODE_WAIT_TARGET, CODE_FACE_FRONT, 134, 71, CODE_IDLE});
    // The result is passed to the target through its number slot, so no damage number may be set
    // on it here.
    combatantOf(t)->numberValue = result;
    pushActionArgs(actor, p, 0, 0);
    push(task, t, {CODE_IDLE, 150, 151, 152});
    pushActionArgs(t, m->w[MW_ACTOR], 0, 0);
    push(task, t, {71, 72});
    if (result == 1) {
        setEffect(actor, 28880);
        push(task, actor, {C_EFFECT, 55, 55, 55});
        pushActionCode(task, t, CODE_LEAVE);
    } else {
        setEffect(actor, 22333);
        push(task, actor, {C_EFFECT, 56, 56});
    }
    // Common to both outcomes, and pushed last so that it comes behind the effect codes of either
    // branch.
    pushActionCode(task, actor, 72);
    return start(actor);
}

int queueItem(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    int kind = readMovieNumber(r);
    m->w[MW_ITEM_KIND] = kind;
    // Other kinds end the command before an actor is read.
    if (kind != 0 && kind != 6 && kind != 7)
        return 0;
    ACTION* actor = readActor(m, r, CMD_ITM);
    if (!actor)
        return 0;
    if (kind == 0)
        return useItem(task, m, r, actor);
    if (kind == 6)
        return capture(task, m, r, actor);
    setSound(actor, 438);
    push(task, actor, {C_SOUND, 199, CODE_WAIT_120, CODE_WAIT_60});
    return start(actor);
}

// Damage of a status effect: poison, recovery, FP loss.
int queueStatusDamage(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    int kind = readMovieNumber(r);
    int digit = readMovieNumber(r);
    // The actor is the third field here, behind kind and digit, so those two must be read first.
    ACTION* t = readActor(m, r, CMD_PSN);
    uint32_t flags = (uint32_t)readMovieNumber(r);
    int value = readMovieNumber(r);
    if (!t)
        return 0;
    m->w[MW_KIND_DIGIT] = digit;
    combatantOf(t)->kindDigit = digit;
    // Kind 0 with flag 0x20 queues 78, 154, 30, then the fall and the fallen mark; without the
    // flag it stops at 30. A kind other than 0, 1 or 2 adds no codes, but the figure is still
    // started.
    if (kind == 0) {
        setSound(t, 273);
        setNumber(t, value, 6);
        push(task, t, {C_SOUND, 154, 30});
        if (flags & PSN_FALLS)
            push(task, t, {CODE_FALL, CODE_SET_FALLEN});
    } else if (kind == 1) {
        setNumber(t, value, 5);
        push(task, t, {129, 155});
    } else if (kind == 2) {
        setSound(t, 274);
        setNumber(t, value, 3);
        push(task, t, {C_SOUND, 155});
    }
    return start(t);
}

// One position, a few codes on it.
template <int Command, int Effect, int... Codes> int queueOn(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, Command);
    if (!t)
        return 0;
    // Effect 0 stands for no effect graphic and leaves the slot as it is.
    if (Effect)
        setEffect(t, Effect);
    push(task, t, {Codes...});
    return start(t);
}

int queueDown(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, CMD_PDN);
    if (!t)
        return 0;
    setSound(t, 205);
    push(task, t, {C_SOUND, 82});
    return start(t);
}

// Leaves the field towards an entry point the position number picks, the
// same on every client.
int queueLeave(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, CMD_PLV);
    if (!t)
        return 0;
    COMBATANT* c = combatantOf(t);
    // Seeding with the position makes the two draws below repeatable. They are separate, so x and
    // y may come from different formation records, and changing their order would change the
    // point.
    plat::seedRandom((uint32_t)m->w[MW_ACTOR]);
    c->entryX = battleFormation[getRandom(0, FORMATION_RECORDS - 1)].entryX;
    c->entryY = battleFormation[getRandom(0, FORMATION_RECORDS - 1)].entryY;
    setEffect(t, 22324);
    setSound(t, 211);
    push(task, t, {CODE_FLEE_TRY, C_EFFECT, C_SOUND, CODE_FLEE_OFF, CODE_LEAVE});
    return start(t);
}

int queueMarker(ACTION*, MOVIE_ACTION* m, MovieReader& r)
{
    if (ACTION* t = readActor(m, r, CMD_ACT))
        attachSideMarker(t, SIDE_MARKER_KIND);
    // The marker is attached at once and nothing is queued, so the command ends here.
    return 0;
}

int queueFpCost(ACTION*, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, CMD_CFP);
    int cost = readMovieNumber(r);
    if (!t)
        return 0;
    if (cost < 0) {
        logOnce("battle: FP cost %d dropped", cost);
        return 0;
    }
    // Stops at zero: 10 FP less a cost of 15 leaves 0, not -5.
    t->fp = t->fp > cost ? t->fp - cost : 0;
    return 0;
}

// A new look and new values of a figure.
int queueChange(ACTION*, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, CMD_CBC);
    int v[7];
    // All seven numbers are read before the figure is tested, as the reader must pass them in any
    // case.
    for (int& x : v)
        x = readMovieNumber(r);
    if (!t)
        return 0;
    int graphic = replaceSpriteNo(v[0]);
    t->animNo = graphic;
    t->lp = v[1];
    t->maxLp = v[2];
    t->fp = v[3];
    t->maxFp = v[4];
    if (combatantOf(t)->riderSprite && v[5] != 0)
        setRiderSprite(t, graphic, v[5]);   // the body becomes the mount
    // Zero and negative numbers both become -1.
    setSecondSprite(t, v[6] > 0 ? v[6] : -1);
    return 0;
}

int queueRebirth(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, CMD_REB);
    uint32_t flags = (uint32_t)readMovieNumber(r);
    int graphic = readMovieNumber(r);
    // The target field stands in the text only with this flag; reading it without the flag would
    // swallow whatever comes next.
    if (flags & REB_TARGET) {
        int target = toCombatantIndex(readMovieNumber(r));
        if (target < 0) {
            logOnce("battle: rebirth target out of range");
            return 0;
        }
        m->w[MW_TARGET] = target;
    }
    if (!t)
        return 0;
    push(task, t, {CODE_WAIT_TARGET, CODE_FACE_FRONT});
    pushActionArgs4(t, m->w[MW_TARGET], (int)flags, 0, replaceSpriteNo(graphic));
    push(task, t, {158, 62});
    return start(t);
}

// 1 while the figure of the rebirth-time line is still playing.
bool rebirthLineWaits(const MOVIE_ACTION* m)
{
    // Reads through a reader of its own, so MW_READ stays put and the real read starts at the same
    // field. An empty position does not wait.
    MovieReader peek{battleMovieText, m->w[MW_READ], false};
    ACTION* t = combatantAt(readMoviePosition(peek));
    return t && (combatantOf(t)->busy || t->state != CODE_IDLE);
}

int queueRebirthTime(ACTION* task, MOVIE_ACTION* m, MovieReader& r)
{
    ACTION* t = readActor(m, r, CMD_BST);
    int seconds = readMovieNumber(r);
    if (!t)
        return 0;
    // The seconds are queued as a value of the figure, ahead of the code pushed next.
    pushCombatantValue(t, seconds);
    pushActionCode(task, t, CODE_REBIRTH_TIME);
    return start(t);
}

int queueChat(ACTION*, MOVIE_ACTION* m, MovieReader& r)
{
    MOVIE_CHAT_LINE line;
    if (!writeChatLine(r, &line))
        return 0;
    m->w[MW_ACTOR] = line.position;
    // waitOver counts this down, so the command lasts as long as the line's frames even when no
    // figure gets the mark.
    m->w[MW_RUNNING] = line.frames;
    ACTION* t = line.position >= 0 && line.position < CHAT_SPEAKERS ? pCombatant[line.position] : nullptr;
    if (t) {
        int16_t w = 0, h = 0;
        getGraphicSize(t->graphicNo, &w, &h);
        // The offset -h lifts the mark by the height of the figure's current graphic.
        showTimedSprite(t, CHAT_MARK_DX, -h, line.frames, CHAT_MARK);
    }
    return 1;
}

// A row ties a command index to its first stage and its wait. A new command needs only a row in
// the table below, in any order, as smallRow is built from it.
struct SmallCommand {
    int index;
    Queue queue;
    Wait wait;
};

constexpr SmallCommand smallCommands[] = {
    {CMD_ESC, queueEscape, WAIT_PLAIN},
    {CMD_CLR, queueClear, WAIT_PLAIN_KEY1},
    {CMD_SUP, queueSupport, WAIT_PLAIN},
    {CMD_POS, queueRow, WAIT_ROW},
    {CMD_EQU, queueEquip, WAIT_FACE_ACTOR},
    {CMD_ITM, queueItem, WAIT_FACE_ACTOR},
    {CMD_PSN, queueStatusDamage, WAIT_FACE_ACTOR},
    {CMD_ANR, queueOn<CMD_ANR, 0, 139>, WAIT_FACE_ACTOR},
    {CMD_PUE, queueOn<CMD_PUE, 0, 141>, WAIT_FACE_ACTOR},
    {CMD_ACT, queueMarker, WAIT_NONE},
    {CMD_CFP, queueFpCost, WAIT_NONE},
    {CMD_CHT, queueChat, WAIT_CHAT},
    {CMD_PNO, queueOn<CMD_PNO, 22334, C_EFFECT, 63>, WAIT_FACE_ACTOR},
    {CMD_PLV, queueLeave, WAIT_FACE_ACTOR},
    {CMD_CBC, queueChange, WAIT_NONE},
    {CMD_PDN, queueDown, WAIT_PLAIN},
    {CMD_REB, queueRebirth, WAIT_FACE_ACTOR},
    {CMD_BST, queueRebirthTime, WAIT_FACE_ACTOR},
};

// The row of each command index in smallCommands, -1 for the others.
constexpr std::array<int8_t, CMD_COUNT> smallRow = [] {
    std::array<int8_t, CMD_COUNT> t{};
    // Filled with -1 first, because 0 is a valid row.
    t.fill(-1);
    for (size_t i = 0; i < std::size(smallCommands); i++)
        t[(size_t)smallCommands[i].index] = (int8_t)i;
    return t;
}();

const SmallCommand* findSmall(int index)
{
    if (index < 0 || index >= CMD_COUNT || smallRow[(size_t)index] < 0)
        return nullptr;
    return &smallCommands[smallRow[(size_t)index]];
}

void faceActor(const MOVIE_ACTION* m)
{
    // Looked up anew, since the figure may have gone while its codes played.
    if (ACTION* t = combatantAt(m->w[MW_ACTOR]))
        faceFront(t);
}

// Stage 1: 1 when the command is over.
int waitOver(ACTION* task, MOVIE_ACTION* m, Wait wait)
{
    switch (wait) {
    case WAIT_PLAIN: return sendTargetsHome(task, 0);
    case WAIT_PLAIN_KEY1: return sendTargetsHome(task, 1);
    case WAIT_FACE_ACTOR:
        if (!sendTargetsHome(task, 0))
            return 0;
        faceActor(m);
        return 1;
    case WAIT_ROW: {
        if (!sendTargetsHome(task, 0))
            return 0;
        faceActor(m);
        // After the swap the partner is the one in front of or behind the actor's new position. A
        // fallen or blown-away partner keeps its pose.
        ACTION* o = combatantAt(getFrontBackPosition(m->w[MW_ACTOR]));
        if (o && o->action != MOTION_FALLEN && o->state != CODE_BLOWN_AWAY)
            faceFront(o);
        return 1;
    }
    // Three frames end on the third call, as the count goes 2, 1, 0; a count of zero or less ends
    // on the first.
    case WAIT_CHAT: m->w[MW_RUNNING] -= 1; return m->w[MW_RUNNING] < 1;
    case WAIT_NONE: break;
    }
    return 1;
}

}   // namespace

// Needs a figure at p, but q may be empty; then one figure moves alone. The result tells whether
// the partner has to walk as well, so 0 does not mean that nothing was swapped.
int swapRowPlaces(int p, int q)
{
    ACTION* m = combatantAt(p);
    ACTION* o = combatantAt(q);
    if (!m || toCombatantIndex(q) < 0)
        return 0;
    COMBATANT* mc = combatantOf(m);
    takeFormationPlace(mc, q);
    mc->position = q;
    // A blown-away partner changes position number and slot but takes no new formation place, and
    // it is not sent walking.
    bool oMoves = o && o->state != CODE_BLOWN_AWAY;
    if (o) {
        combatantOf(o)->position = p;
        if (oMoves)
            takeFormationPlace(combatantOf(o), p);
    }
    std::swap(pCombatant[p], pCombatant[q]);
    // Runs after the table swap, because the overlays must be given the figure that now stands in
    // each slot, along with its new position.
    for (int at : {p, q}) {
        if (COMBATANT* c = combatantOf(pCombatant[at])) {
            if (c->riderSprite)
                setOverlayOwner(c->riderSprite, pCombatant[at], at);
            if (c->secondSprite)
                setOverlayOwner(c->secondSprite, pCombatant[at], at);
        }
    }
    return oMoves ? 1 : 0;
}

int isSmallCommand(int index) { return findSmall(index) ? 1 : 0; }

void runSmallCommand(ACTION* task, MOVIE_ACTION* m)
{
    const SmallCommand* s = findSmall(task->state);
    if (!s) {
        endActionCommand(task);
        return;
    }
    if (m->w[MW_STAGE] != STAGE_READ) {
        if (waitOver(task, m, s->wait))
            endActionCommand(task);
        return;
    }
    // Nothing has been read yet, so the command is simply tried again on the next call until the
    // figure is idle.
    if (s->index == CMD_BST && rebirthLineWaits(m))
        return;
    // Kept apart because MW_READ moves on below, while takeRidingPairs needs the start of the
    // fields.
    int fields = m->w[MW_READ];
    MovieReader r{battleMovieText, fields, false};
    int goesOn = s->queue(task, m, r);
    m->w[MW_READ] = r.pos;
    if (!goesOn || r.bad || s->wait == WAIT_NONE) {
        endActionCommand(task);
        return;
    }
    // Has to follow both the queue and the store to MW_READ: the pairs' codes go behind the damage
    // codes, and the call moves MW_READ on past the pairs.
    if (s->index == CMD_PSN)
        takeRidingPairs(task, fields);   // the fallen pairs behind the damage
    m->w[MW_STAGE] = STAGE_WAIT;
}

int writeChatLine(MovieReader& r, MOVIE_CHAT_LINE* line)
{
    MOVIE_CHAT_LINE l;
    l.position = readMoviePosition(r);
    l.color = readMovieNumber(r);
    l.size = readMovieNumber(r);
    l.frames = readMovieNumber(r);
    readMovieText(r, l.text, sizeof l.text);
    // Tested before the sound and the chat line, so malformed text leaves no trace and *line stays
    // untouched.
    if (r.bad)
        return 0;
    if (chatSoundOn)
        playSe(SE_CHAT, 320);
    addChatLine(l.text, l.color, l.size);
    if (line)
        *line = l;
    return 1;
}

void applyRebirthLine(MovieReader& r)
{
    int position = readMoviePosition(r);
    int seconds = readMovieNumber(r);
    if (r.bad || position != ownBattlePosition)
        return;
    // The time left is in milliseconds: 90000 less 30 seconds leaves 60000, and less 120 seconds
    // gives 0. The product is taken in 64 bits, as it passes the 32-bit range from 2147484 seconds
    // on.
    int64_t left = (int64_t)playerStatus.rebirthTimeLeft - (int64_t)seconds * 1000;
    playerStatus.rebirthTimeLeft = left < 0 ? 0 : (int32_t)left;
}

namespace {

// Commands other than these two are dropped without effect, so no figure is touched.
void flushLine(int index, int fields)
{
    MovieReader r{battleMovieText, fields, false};
    if (index == CMD_CHT)
        writeChatLine(r, nullptr);
    else if (index == CMD_BST)
        applyRebirthLine(r);
}

}   // namespace

void flushActionLines(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    if (!m)
        return;
    // Past this stage a chat line has already been written, and flushing it again would show it
    // twice.
    if (m->w[MW_STAGE] == STAGE_READ)
        flushLine(task->state, m->w[MW_READ]);
    int pos = m->w[MW_COMMAND_END];
    // The count includes the current command, hence the -1: with 3 left, the two behind it are
    // gone through. Each scan starts at the end of the one before.
    for (int left = m->w[MW_COMMANDS_LEFT] - 1; left > 0; left--) {
        COMMAND_SCAN s{};
        int fields = 0;
        if (!nextPlayableCommand(battleMovieText, pos, &s, &fields))
            break;
        flushLine(s.index, fields);
        pos = s.end;
    }
}
