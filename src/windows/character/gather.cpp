/*
 * Runs repeated gathering attempts as a state machine driven by the gathering window's update.
 * startGather stores the skill and opens the window, the first update starts the work, and runWork
 * sends the request once the deadline has passed and then waits. refreshGatherResult shows what
 * gatherResult holds, and after a pause the update starts the next attempt or stops for lack of FP
 * or bag space. beginSkillWork and endSkillWork bracket the working and waiting states, so a
 * change of workState has to keep them paired.
 */
#include "windows/character/gather.h"

#include <array>

#include "core/action.h"
#include "core/chardata.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "field/player.h"
#include "graphics/displist.h"
#include "graphics/graphicnumber.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/skilluse.h"
#include "windows/character/targetskill.h"
#include "windows/character/workresult.h"

GATHER_WINDOW gatherWindow;

namespace {

constexpr int TEXT_COLOR = 127, TEXT_FONT = 12;
constexpr int CHAT_COLOR = 4, CHAT_SIZE = 3;
constexpr int SE_FOUND = 57, SE_NOTHING = 58;
// Negative, because onGatherFound draws any graphic number from 0 up.
constexpr int NO_GRAPHIC = -1;
constexpr int FOUND_FRAME = 243139;
constexpr int FOUND_OFFSET = 24;
constexpr int FOUND_PRIO = 223;
constexpr int FULL_TIME_PERCENT = 100;
constexpr int RESUME = 243051, RESUME_OVER = 243053, RESUME_HELD = 243052;
constexpr int PAUSE = 243045, PAUSE_OVER = 243047, PAUSE_HELD = 243046;

// FP가 부족합니다.
constexpr char kFpShort[] = "FP\xb0\xa1 \xba\xce\xc1\xb7\xc7\xd5\xb4\xcf\xb4\xd9. ";
// 아이템란에 빈 곳이 없습니다.
constexpr char kBagFull[] =
    "\xbe\xc6\xc0\xcc\xc5\xdb\xb6\xf5\xbf\xa1 \xba\xf3 \xb0\xf7\xc0\xcc \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9. ";
// 　(을)를 찾아냈다.
constexpr char kFound[] = "\xa1\xa1(\xc0\xbb)\xb8\xa6 \xc3\xa3\xbe\xc6\xb3\xc2\xb4\xd9. ";
// 아무것도 발견되지 않았다.
constexpr char kNothing[] =
    "\xbe\xc6\xb9\xab\xb0\xcd\xb5\xb5 \xb9\xdf\xb0\xdf\xb5\xc7\xc1\xf6 \xbe\xca\xbe\xd2\xb4\xd9. ";
// 재개합니다.
constexpr char kHintResume[] = "\xc0\xe7\xb0\xb3\xc7\xd5\xb4\xcf\xb4\xd9. ";
// 일시 중단합니다.
constexpr char kHintPause[] = "\xc0\xcf\xbd\xc3 \xc1\xdf\xb4\xdc\xc7\xd5\xb4\xcf\xb4\xd9. ";
// 关闭这个窗口。 (GBK)
constexpr char kHintClose[] = "\xb9\xd8\xb1\xd5\xd5\xe2\xb8\xf6\xb4\xb0\xbf\xda\xa1\xa3";

// What a kind of gathering is: its skill kind codes, pose and sprite offset.
struct GATHER_KIND_ROW {
    int kindCode, otherKindCode;
    int pose;
    int spriteOffset;
};
// The row number is stored as gatherKind, so the order has to match the kind constants. Two codes
// share a row: 227 and 250 both give row 2.
constexpr std::array<GATHER_KIND_ROW, 3> kKinds{{
    {225, 251, POSE_FELLING, -2},
    {226, 253, POSE_HUNTING, -1},
    {227, 250, POSE_MINING, 0},
}};

// An unknown code is logged and treated as felling, so the window still gets a usable pose and
// offset.
uint8_t kindOf(int kindCode)
{
    for (size_t k = 0; k < kKinds.size(); k++)
        if (kKinds[k].kindCode == kindCode || kKinds[k].otherKindCode == kindCode)
            return (uint8_t)k;
    logOnce("startGather: kind code %d", kindCode);
    return GATHER_FELLING;
}

const GATHER_KIND_ROW& kindRow()
{
    return kKinds[gatherWindow.gatherKind < kKinds.size() ? gatherWindow.gatherKind : 0];
}

// The figure's steps while working: the animation and what it waits for
// (the time since the attempt started, the loops of the animation before);
// WORKING stands for the working animation of the player's graphic.
constexpr int WORKING = -1;
// Both waits have to be met before the step's animation is set; a 0 means no wait of that sort.
struct FIGURE_STEP {
    int animation;
    int waitMs;
    int waitLoops;
};
// Ready at once, acting when GATHER_SET_OUT_MS have gone by since the start, and the working
// animation after two loops of the acting one. stepFigure uses these steps for everything but
// mining.
constexpr std::array<FIGURE_STEP, 3> kChopSteps{{{WA_READY, 0, 0}, {WA_ACT, GATHER_SET_OUT_MS, 0}, {WORKING, 0, 2}}};
constexpr std::array<FIGURE_STEP, 2> kMineSteps{{{WA_ACT, 0, 0}, {WORKING, 0, 2}}};

// A skill or row out of range costs 0, so it does not count as a shortage. The row is unsigned and
// needs no test below 0.
int fpCost()
{
    const GATHER_WINDOW& g = gatherWindow;
    if (g.gatherSkill < 0 || g.gatherSkill >= SKILL_COUNT || g.gatherAbility >= SKILL_TECH_COUNT)
        return 0;
    const SKILL_DATA& s = skillTable[g.gatherSkill];
    return skillFpCost(s, techFpCost(s.techs[g.gatherAbility]));
}

// FP equal to the cost is enough.
bool fpShort() { return fpCost() > playerStatus.fp; }
bool bagFull() { return countFreeItemSlots() <= 0; }

void markOrigin()
{
    if (uiHooks.markWalkOriginAt)
        uiHooks.markWalkOriginAt(playerGridX, playerGridY);
}

// The unsigned difference read as signed stays right when the tick counter wraps: now 5 and at
// 0xFFFFFFFB give 10, so the time has passed. It holds for times less than 2^31 ms apart. An equal
// time has not passed here, but counts as reached in the next function.
bool passed(uint32_t now, uint32_t at) { return (int32_t)(now - at) > 0; }
bool reached(uint32_t now, uint32_t from, int ms) { return (int32_t)(now - from) >= ms; }

void clearLines()
{
    for (int k = 0; k < GW_LINES; k++)
        setCurText(GW_LINE + k, "");
}

// Here last is included.
void showRange(int first, int last, bool on)
{
    for (int i = first; i <= last; i++)
        setCurActive(i, on);
}

// The two states in which skill work has begun and not yet ended.
bool holdsWork(uint8_t state) { return state == GS_WORKING || state == GS_WAITING; }

void startWork()
{
    GATHER_WINDOW& g = gatherWindow;
    // Work already running is not begun a second time, which would leave one begin without its
    // end.
    if (g.workState != GS_WORKING)
        beginSkillWork();
    g.workState = GS_WORKING;
    clearLines();
    showRange(GW_LINE, GW_LINE + GW_LINES - 1, false);
    showRange(GW_RESULT, GW_RESUME, false);
    setCurActive(GW_WORKING, true);
    setCurActive(GW_PAUSE, true);
    setWorkAnimation(GW_FIGURE, WA_STAND, false);
    // Forgets the last find, so its picture cannot be drawn during the new attempt.
    gatherResult.itemGraphic = NO_GRAPHIC;
    g.animPhase = 0;
    uint32_t now = plat::getTickCount();
    // repeatTime lengthens the attempts until the first request has been sent, when runWork sets
    // it to 0.
    uint32_t span = (uint32_t)(g.repeatTime + GATHER_ATTEMPT_MS);
    if (rebirthOn)
        span = span * (uint32_t)rebirthTimePercent(playerStatus.rebirthValue) / (uint32_t)FULL_TIME_PERCENT;
    g.workStart = now;
    g.workDeadline = now + span;
}

void setGatherIdle()
{
    GATHER_WINDOW& g = gatherWindow;
    // Has to come before the state is set to idle, because holdsWork reads the old state.
    if (holdsWork(g.workState))
        endSkillWork();
    g.workState = GS_IDLE;
    clearLines();
    showRange(GW_LINE, GW_FOUND, false);
    // Both buttons stay usable when idle: one starts again and the other, as onGatherPause has it,
    // closes the window.
    setCurActive(GW_RESUME, true);
    setCurActive(GW_PAUSE, true);
    setWorkAnimation(GW_FIGURE, WA_STAND, false);
    gatherResult.itemGraphic = NO_GRAPHIC;
}

void stopWith(const char* line)
{
    addChatLine(line, CHAT_COLOR, CHAT_SIZE);
    playSe(WSND_REFUSE, WSND_X);
    playSe(SE_NOTHING, WSND_X);
    setGatherIdle();
}

void stepFigure(uint32_t now)
{
    GATHER_WINDOW& g = gatherWindow;
    const FIGURE_STEP* steps = kChopSteps.data();
    size_t count = kChopSteps.size();
    if (g.gatherKind == GATHER_MINING) {
        steps = kMineSteps.data();
        count = kMineSteps.size();
    }
    if (g.animPhase >= count)
        return;
    const FIGURE_STEP& s = steps[g.animPhase];
    const ACTION* t = workFigureTask(GW_FIGURE);
    // A missing figure task counts as 0 loops, so a step that waits for loops stays pending. At
    // most one step is taken per call.
    if (!reached(now, g.workStart, s.waitMs) || (t ? t->animLoop : 0) < s.waitLoops)
        return;
    int working = usesSecondWorkSet(playerStatus.graphicNo) ? WA_WORK_2 : WA_WORK;
    setWorkAnimation(GW_FIGURE, s.animation == WORKING ? working : s.animation, false);
    g.animPhase++;
}

void runWork(uint32_t now)
{
    GATHER_WINDOW& g = gatherWindow;
    stepFigure(now);
    if (passed(now, g.workDeadline)) {
        sendTU(netSocket, rebirthSkillIndex(g.gatherSkill), g.gatherAbility, -1, "");
        g.repeatTime = 0;
        // Keeps the next update from sending again. The update has no case for this state, so the
        // window stays as it is until a result or a button changes it.
        g.workState = GS_WAITING;
    } else if (uiHooks.walkedAway && uiHooks.walkedAway(1, 1)) {
        setGatherIdle();
    }
}

void showGatherLines()
{
    GATHER_WINDOW& g = gatherWindow;
    const WORK_RESULT& r = gatherResult;
    // Ends the skill work if the attempt still held it; the idle and result states have ended
    // theirs already.
    if (g.workState != GS_IDLE && g.workState != GS_RESULT && g.workState != GS_RESULT_IDLE)
        endSkillWork();
    // A result that arrives after the player has paused is shown too, but GS_RESULT_IDLE leads
    // back to idle and not to another attempt.
    g.workState = g.workState == GS_IDLE ? GS_RESULT_IDLE : GS_RESULT;
    showRange(GW_LINE, GW_LINE + GW_LINES - 1, true);
    showRange(GW_RESULT, GW_FOUND, true);
    setCurActive(GW_PAUSE, true);
    setCurActive(GW_WORKING, false);
    setCurActive(GW_RESUME, false);
    bool found = r.success != 0;
    if (found) {
        setCurText(GW_LINE, r.itemName);
        setCurText(GW_LINE + 1, kFound);
    } else {
        setCurText(GW_LINE, kNothing);
        setCurText(GW_LINE + 1, "");
        gatherResult.itemGraphic = NO_GRAPHIC;
    }
    playSe(found ? SE_FOUND : SE_NOTHING, WSND_X);
    char line[CTL_TEXT_SIZE];
    writeResultExpLine(r, line, sizeof line);
    setCurText(GW_LINE + 2, line);
    writeResultGainLine(r, line, sizeof line);
    setCurText(GW_LINE + 3, line);
    setWorkAnimation(GW_FIGURE, workResultAnimation(found), true);
    // From here workStart times the display of the result, not the attempt.
    g.workStart = plat::getTickCount();
}

// The window's own calls on w, which is not the window being run.
struct CurrentWindow {
    // The setCur functions act on pCurWindow. It is switched for the life of this object and put
    // back by the destructor, on whichever path the scope is left.
    WINDOW* prev;
    explicit CurrentWindow(WINDOW* w)
        : prev(pCurWindow)
    {
        pCurWindow = w;
    }
    ~CurrentWindow() { pCurWindow = prev; }
    // A copy would restore the previous window a second time, so copying is ruled out.
    CurrentWindow(const CurrentWindow&) = delete;
    CurrentWindow& operator=(const CurrentWindow&) = delete;
};

constexpr CTL_IMAGE_DATA image(int g) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, -1}; }

constexpr CTL_IMAGE_DATA kCloseBox = image(243001);
constexpr CTL_ANIM_DESC kFigure{110358, 0};
constexpr CTL_TEXT_DESC kLine{TEXT_COLOR, TEXT_FONT, ""};
constexpr CTL_IMAGE_DATA kWorking = image(244272);
constexpr CTL_IMAGE_DATA kResult = image(244276);
constexpr CTL_IMAGE_DATA kResume = image(RESUME);
constexpr CTL_IMAGE_DATA kPause = image(PAUSE);
constexpr CTL_IMAGE_DATA kBack = image(244270);

const std::array<CONTROL_DESC, GW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, GW_COUNT> t{};
    t[GW_CLOSE_BOX] = {CTL_IMAGE, 178, 9, 11, 11, CTL_ACTIVE, &kCloseBox, handleCloseButton};
    t[GW_FIGURE] = {CTL_ANIM, 107, 204, 0, 0, CTL_ACTIVE, &kFigure, nullptr};
    for (int k = 0; k < GW_LINES; k++)
        t[(size_t)(GW_LINE + k)] = {CTL_TEXT, 16, 27 + 14 * k, 0, 0, CTL_ACTIVE, &kLine, nullptr};
    // Shares its place with GW_RESULT; startWork and showGatherLines switch one on and the other
    // off.
    t[GW_WORKING] = {CTL_IMAGE, 16, 43, 0, 0, CTL_ACTIVE, &kWorking, nullptr};
    t[GW_RESULT] = {CTL_IMAGE, 15, 40, 0, 0, CTL_ACTIVE, &kResult, nullptr};
    t[GW_FOUND] = {CTL_AREA, 143, 29, 0, 0, CTL_ACTIVE, nullptr, onGatherFound};
    t[GW_RESUME] = {CTL_IMAGE, 29, 203, 49, 17, CTL_ACTIVE, &kResume, onGatherResume};
    t[GW_PAUSE] = {CTL_IMAGE, 129, 203, 49, 17, CTL_ACTIVE, &kPause, onGatherPause};
    t[GW_BACK] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kBack, nullptr};
    t[GW_SIDE] = {CTL_AREA, 201, 5, 18, 79, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

}   // namespace

ACTION* startGather(int skill, int row)
{
    if (skill < 0 || skill >= SKILL_COUNT || row < 0 || row >= SKILL_TECH_COUNT) {
        logOnce("startGather: skill %d row %d", skill, row);
        return nullptr;
    }
    GATHER_WINDOW& g = gatherWindow;
    g.gatherSkill = (int8_t)skill;
    g.gatherAbility = (uint8_t)row;
    skillUse.workAbilityRow = row;
    g.gatherKind = kindOf(skillKindCode(skillTable[skill]));
    markOrigin();
    // Set before the window opens, since the first update calls startWork, which reads it.
    g.repeatTime = GATHER_FIRST_REPEAT_MS;
    beginSkillWork();
    beginWorkHold();
    int pose = kindRow().pose;
    // The pose is sent if the player does not already have it, which spares a needless message.
    if (getPlayerState() != pose)
        sendPlayerState(pose);
    return openWindowAnim(WINDOW_GATHERING, 1, 0, nullptr);
}

void refreshGatherResult()
{
    WINDOW* w = windowSaveTbl[WINDOW_GATHERING].window;
    if (!w)
        return;
    // The window being run may be another one or none, so this window is made current for the
    // calls that fill its controls.
    CurrentWindow current(w);
    showGatherLines();
}

int updateGatherWindow(int input)
{
    GATHER_WINDOW& g = gatherWindow;
    if (input == -1) {
        skillUse.gatherOpening = nullptr;
        // startGather has begun skill work for the opening. It is ended here, and startWork,
        // seeing the idle state, begins it again, so one begin stays open.
        g.workState = GS_IDLE;
        endSkillWork();
        startWork();
    }
    showWorkFigure(GW_FIGURE, kindRow().spriteOffset);
    uint32_t now = plat::getTickCount();
    switch (g.workState) {
    case GS_WORKING: runWork(now); break;
    case GS_RESULT:
        if (!reached(now, g.workStart, GATHER_RESULT_MS))
            break;
        // Checked before the next attempt starts. FP comes first, so its message is the one shown
        // when both are short.
        if (fpShort())
            stopWith(kFpShort);
        else if (bagFull())
            stopWith(kBagFull);
        else
            startWork();
        break;
    case GS_RESULT_IDLE:
        setWorkAnimation(GW_FIGURE, workResultAnimation(gatherResult.success != 0), true);
        if (reached(now, g.workStart, GATHER_RESULT_MS))
            setGatherIdle();
        break;
    default: break;
    }
    return 1;
}

int closeGatherWindow()
{
    GATHER_WINDOW& g = gatherWindow;
    // Closing in the middle of an attempt still ends the skill work; the idle state then keeps it
    // from being ended twice.
    if (holdsWork(g.workState))
        endSkillWork();
    g.workState = GS_IDLE;
    endWorkHold(POSE_FELLING, POSE_HUNTING);
    return 1;
}

int onGatherFound(int index, int)
{
    const CONTROL* c = curControlAt(index);
    if (!c || !pCurWindow)
        return 0;
    int x = pCurWindow->x + c->x + FOUND_OFFSET, y = pCurWindow->y + c->y + FOUND_OFFSET;
    // The item is queued before the frame at the same priority. With nothing found, the frame is
    // drawn empty.
    if (gatherResult.itemGraphic >= 0)
        addDispSprite(x, y, FOUND_PRIO, gatherResult.itemGraphic, 0, nullptr);
    addDispSprite(x, y, FOUND_PRIO, FOUND_FRAME, 0, nullptr);
    return 0;
}

int onGatherResume(int index, int flags)
{
    // Without FP or bag space the button shows its held face and ignores presses, so startWork is
    // not reached from here.
    if (fpShort() || bagFull()) {
        setCurGraphic(index, RESUME_HELD);
        if ((flags & MF_OVER) && fpShort())
            setHintText(kFpShort);
        return 0;
    }
    showCurButton(index, flags, RESUME, RESUME_OVER, RESUME_HELD, kHintResume);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    markOrigin();
    startWork();
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

// One button with two uses: it stops the work or the display of a result, and in the idle state it
// closes the window.
int onGatherPause(int index, int flags)
{
    // Read once at the start, because setGatherIdle changes the state further down.
    bool idle = gatherWindow.workState == GS_IDLE;
    if (idle)
        showCurButtonGbk(index, flags, PAUSE, PAUSE_OVER, PAUSE_HELD, kHintClose);
    else
        showCurButton(index, flags, PAUSE, PAUSE_OVER, PAUSE_HELD, kHintPause);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    if (idle) {
        if (pCurWindow)
            pCurWindow->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    } else {
        setGatherIdle();
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

void installGatherWindow()
{
    gatherWindow = {};
    // The close callback matters here: it ends skill work still held when the window goes.
    installWindowDesc(WINDOW_GATHERING, kControls.data(), GW_COUNT, updateGatherWindow, nullptr, closeGatherWindow);
}
