#include "battle/ridepair.h"

#include <initializer_list>

#include "battle/actiontask.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/combined.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "core/log.h"
#include "core/tokens.h"
#include "graphics/graphicnumber.h"
#include "graphics/sprmgr.h"

namespace {

constexpr int PAIR_TAG = 0x52494450;   // the state word of a pair's link task
constexpr uint8_t PAIR_PRIO = 2;
constexpr uint32_t RID_NEW_RIDER = 0x80000;
constexpr int CODE_EFFECT_LABEL = 66;
constexpr int GET_OFF_GRAPHIC = 22331, MOUNT_LEFT_GRAPHIC = 22334;
constexpr int PAIR_RUN_LIMIT = 32;   // more "RID" in a row than a text holds
constexpr float FALLEN_SPEED = 4.0f, STANDING_SPEED = 5.0f;

struct RID_FIELDS {
    int lead;           // 0: a rider and a mount follow
    int rider, mount;   // positions
    uint32_t flags;
    TEXT_COMBATANT first;    // the rider (or the new rider of a short form)
    int secondGraphic;       // the rider's
    TEXT_COMBATANT second;   // the mount
};

// A graphic outside the table draws nothing.
int checkedGraphic(int g)
{
    g = replaceSpriteNo(g);
    if (g < 0 || g >= MAX_GRAPHICS) {
        logOnce("battle: riding graphic %d dropped", g);
        return 0;
    }
    return g;
}

// A rider: as any figure of the text, with its second graphic behind its
// graphic.
void readRider(MovieReader& r, TEXT_COMBATANT& f, int& secondGraphic)
{
    readMovieText(r, f.name, sizeof f.name);
    f.graphic = checkedGraphic(readMovieNumber(r));
    secondGraphic = checkedGraphic(readMovieNumber(r));
    for (int* v : {&f.level, &f.lp, &f.maxLp, &f.fp, &f.maxFp})
        *v = readMovieNumber(r);
    f.flags = (uint32_t)readMovieNumber(r);
}

// All fields of one "RID"; false when one is missing or a position is bad.
bool readRid(MovieReader& r, RID_FIELDS& f)
{
    f.lead = readMovieNumber(r);
    f.rider = readMoviePosition(r);
    f.mount = readMoviePosition(r);
    f.flags = (uint32_t)readMovieNumber(r);
    if (f.lead == 0) {
        readRider(r, f.first, f.secondGraphic);
        readTextCombatant(r, f.second);
        f.second.graphic = checkedGraphic(f.second.graphic);
    } else if (f.flags & RID_NEW_RIDER) {
        readRider(r, f.first, f.secondGraphic);
    }
    return !r.bad && f.rider != POS_LIST_END && f.mount != POS_LIST_END;
}

// The end of the "RID" standing next from pos when it is a full one with a
// fallen rider or mount; 0 otherwise.
int fallenPairAt(const char* text, int pos, RID_FIELDS& f)
{
    int index = CMD_COUNT, fields = 0;
    if (!findNextCommand(text, pos, &index, &fields) || index != CMD_RID)
        return 0;
    MovieReader r{text, fields, false};
    if (!readRid(r, f) || f.lead != 0 || !((f.first.flags | f.second.flags) & CST_FALLEN))
        return 0;
    return r.pos;
}

// Name, level and gauges of a figure of the text on a task.
void showFigure(ACTION* t, const TEXT_COMBATANT& f)
{
    copyTextCut(t->charaText + CHARA_NAME, f.name, TEXT_NAME_SIZE);
    t->level = f.level;
    t->lp = f.lp;
    t->maxLp = f.maxLp;
    t->fp = f.fp;
    t->maxFp = f.maxFp;
}

bool inTable(const ACTION* t)
{
    for (ACTION* p : pCombatant)
        if (p == t)
            return true;
    return false;
}

// A data figure at its home point: neither drawn nor run by itself.
ACTION* makeHidden(int position, const TEXT_COMBATANT& f)
{
    ACTION* t = createCombatant(position);
    COMBATANT* c = combatantOf(t);
    if (!c)
        return nullptr;
    fillTextCombatant(t, c->position, f);
    setVariantMarks(t, variantMarksOf(f.flags));
    c->args[0].target = -1;
    c->values[0] = -1;
    c->actionKind = c->kindDigit = -1;
    t->scaleX = t->scaleY = 1.0f;
    t->flags |= ACT_NO_SPRITE;
    t->func = nullptr;
    return t;
}

// A link task on the home point of the position; with data, it also
// carries what the body takes from the figure shown.
ACTION* makePair(int position, const RID_FIELDS* shown)
{
    int p = toCombatantIndex(position);
    if (p < 0)
        return nullptr;
    ACTION* t = GetAction(PAIR_PRIO, shown ? sizeof(RIDING_PAIR) : 0);
    if (!t)
        return nullptr;
    t->state = PAIR_TAG;
    t->flags |= ACT_NO_SPRITE;
    const BATTLE_FORMATION& home = battleFormation[battleFormationMap[p]];
    posX(t) = (float)home.homeX;
    posY(t) = (float)home.homeY;
    if (shown) {
        showFigure(t, shown->first);
        t->animNo = shown->first.graphic;
        pairData(t)->flags = shown->first.flags;
        pairData(t)->secondGraphic = shown->secondGraphic;
    }
    return t;
}

// An earlier pair of the body is let go.
void giveLink(ACTION* body, ACTION* pair)
{
    releaseRidingPair(body);
    combatantOf(body)->linkTask = pair;
}

// The hidden rider and mount of a full "RID", linked to the body; the
// body's rider overlay, when it has one, shows the rider.
RIDING_PAIR* pairUp(ACTION* body, const RID_FIELDS& f)
{
    ACTION* pair = makePair(f.rider, &f);
    RIDING_PAIR* p = pairData(pair);
    if (!p)
        return nullptr;
    p->rider = makeHidden(f.rider, f.first);
    p->mount = makeHidden(f.mount, f.second);
    giveLink(body, pair);
    if (ACTION* overlay = combatantOf(body)->riderSprite) {
        showFigure(overlay, f.first);
        overlay->x = body->x + body->offX;
        overlay->y = body->y;
    }
    return p;
}

void pushCodes(ACTION* task, ACTION* t, std::initializer_list<int> codes)
{
    for (int code : codes)
        pushActionCode(task, t, code);
}

void readStage(ACTION* task, MOVIE_ACTION* m)
{
    MovieReader r{battleMovieText, m->w[MW_READ], false};
    RID_FIELDS f{};
    bool ok = readRid(r, f);
    ACTION* body = ok ? combatantAt(f.rider) : nullptr;
    if (!body) {
        if (ok)
            logOnce("battle: riding pair on the empty position %d ended", f.rider);
        else
            logOnce("battle: malformed riding pair skipped");
        endActionCommand(task);
        return;
    }
    m->w[MW_READ] = r.pos;
    m->w[MW_ACTOR] = f.rider;
    m->w[MW_STAGE] = STAGE_WAIT;
    if (f.lead == 0) {
        RIDING_PAIR* p = pairUp(body, f);
        pushActionCode(task, body, CODE_MOUNT);
        pushActionArgs4(body, f.rider, 0, f.rider, f.mount);
        for (ACTION* t : {p ? p->rider : nullptr, p ? p->mount : nullptr})
            if (COMBATANT* c = combatantOf(t); c && (c->statusFlags & CST_FALLEN))
                pushActionCode(task, t, CODE_FALL);
    } else if (f.flags & RID_NEW_RIDER) {
        if (!combatantAt(f.mount))
            return;
        if (ACTION* pair = makePair(f.rider, &f))
            giveLink(body, pair);
        pushActionCode(task, body, CODE_MOUNT);
        pushActionArgs4(body, f.rider, 1, f.rider, f.mount);
        pushActionCode(task, body, CODE_FACE_FRONT);
    } else {
        if (ACTION* pair = makePair(f.rider, nullptr))
            giveLink(body, pair);
        pushActionCode(task, body, CODE_JUMP_TO);
        pushActionArgs4(body, f.rider, 1, f.rider, f.mount);
        combatantOf(body)->effectGraphic = GET_OFF_GRAPHIC;
        pushCodes(task, body, {CODE_EFFECT_LABEL, 56, 56});
        ACTION* left = combatantAt(f.mount);
        if (COMBATANT* c = combatantOf(left); c && left != body && !(c->statusFlags & CST_FALLEN)) {
            c->effectGraphic = MOUNT_LEFT_GRAPHIC;
            pushCodes(task, left, {CODE_EFFECT_LABEL, 63});
            startActionCodes(left);
        }
    }
    startActionCodes(body);
}

}   // namespace

ACTION* ridingPairOf(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    ACTION* t = c ? c->linkTask : nullptr;
    return (t && !t->deleted && !t->func && t->state == PAIR_TAG) ? t : nullptr;
}

void releaseRidingPair(ACTION* combatant)
{
    ACTION* pair = ridingPairOf(combatant);
    if (!pair)
        return;
    if (RIDING_PAIR* p = pairData(pair))
        for (ACTION* t : {p->rider, p->mount})
            if (t && !inTable(t))
                deleteAction(t);
    deleteAction(pair);
    combatantOf(combatant)->linkTask = nullptr;
}

void copyGauges(ACTION* to, const ACTION* from)
{
    copyTextCut(to->charaText + CHARA_NAME, from->charaText + CHARA_NAME, TEXT_NAME_SIZE);
    to->level = from->level;
    to->lp = from->lp;
    to->maxLp = from->maxLp;
    to->fp = from->fp;
    to->maxFp = from->maxFp;
}

void runRidingCommand(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    if (!m)
        return;
    if (m->w[MW_STAGE] == STAGE_READ) {
        readStage(task, m);
        return;
    }
    if (sendTargetsHome(task, 0))
        endActionCommand(task);
}

void takeRidingPairs(ACTION* task, int fieldsStart)
{
    MOVIE_ACTION* m = movieOf(task);
    if (!m)
        return;
    // The scan that started the command knows where its pairs begin.
    int pos = m->w[MW_PAIRS_FROM] > 0 ? m->w[MW_PAIRS_FROM]
                                      : scanCommand(battleMovieText, task->state, fieldsStart).pairsFrom;
    for (int i = 0; i < PAIR_RUN_LIMIT && pos >= 0 && pos < m->w[MW_COMMAND_END]; i++) {
        RID_FIELDS f{};
        int next = fallenPairAt(battleMovieText, pos, f);
        if (!next)
            break;
        pos = next;
        ACTION* body = combatantAt(f.rider);
        if (!body) {
            logOnce("battle: riding pair on the empty position %d skipped", f.rider);
            continue;
        }
        RIDING_PAIR* p = pairUp(body, f);
        pushActionCode(task, body, CODE_DISMOUNT);
        pushActionArgs4(body, f.rider, 0, f.rider, f.mount);
        if (combatantOf(body)->codeWrite == 0)
            startActionCodes(body);   // the command left it alone: nobody else starts it
        for (ACTION* t : {p ? p->rider : nullptr, p ? p->mount : nullptr}) {
            COMBATANT* c = combatantOf(t);
            if (!c)
                continue;
            bool down = (c->statusFlags & CST_FALLEN) != 0;
            speedOf(t) = down ? FALLEN_SPEED : STANDING_SPEED;
            if (down)
                pushCodes(task, t, {CODE_RETURN_HOME, CODE_FACE_FRONT, CODE_FALL});
            else
                pushCodes(task, t, {CODE_FACE_PREPARE, CODE_RETURN_HOME, CODE_RECOVER});
        }
    }
    if (pos >= 0)
        m->w[MW_READ] = pos;
}

int skipFallenPairs(const char* text, int pos, uint32_t* mask)
{
    for (int i = 0; i < PAIR_RUN_LIMIT; i++) {
        int index = CMD_COUNT, fields = 0;
        if (!findNextCommand(text, pos, &index, &fields) || index != CMD_RID)
            break;   // the common case: no pair behind
        RID_FIELDS f{};
        int next = fallenPairAt(text, pos, f);
        if (!next)
            break;
        for (int p : {f.rider, f.mount})
            if (int k = toCombatantIndex(p); k >= 0)
                *mask |= 1u << k;
        pos = next;
    }
    return pos;
}
