// The item, skill, work-result, target-list, title and pet messages (and
// the own status and party) with the player's windows open. Each input
// starts from a fresh game state with the windows open; each of its lines
// is one step:
//   NAME<TAB>arg<TAB>arg...  a message of the family with its arguments
//                            (integers in decimal, texts as they are),
//   NAME args                a whole line as the server writes it before
//                            coding it (texts escaped),
//   @x y events held         the mouse for the frames that follow,
//   !id                      window id opened (the skill, work and target
//                            windows and lists among them), ~id its close
//                            asked for; ids of no such window are ignored.
// A name of no message of the family picks one by its first byte. Each
// message is coded as the server sends it, dispatched as the game
// registered it, and followed by a few window frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/proc.h"
#include "fuzz_files.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/dispatcher.h"
#include "net/rpc.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winsys.h"

namespace {

// The family, and the own status whose title and family indexes the
// character windows look up.
constexpr const char* kFamily[] = {"IA",  "I",  "SI",  "CS",  "CT",   "IR",   "TU", "PS",  "TITLE", "KP",
                                   "KP2", "PT", "GFL", "GPD", "GFLI", "GPDI", "CP", "CP2", "BT",    "CN"};
constexpr int kFamilySize = sizeof kFamily / sizeof kFamily[0];

// The windows open while the messages arrive.
constexpr int kWindows[] = {WINDOW_CHAR_STATUS,  WINDOW_CHAR_DETAILS, WINDOW_TITLES,     WINDOW_ITEMS,
                            WINDOW_PET_LIST,     WINDOW_PET_STATUS,   WINDOW_ALBUM_LIST, WINDOW_ALBUM_ENTRY,
                            WINDOW_BATTLE_ITEMS, WINDOW_BATTLE_PETS,  WINDOW_SKILLS};
// The windows a step may open or close: those above, the work windows and
// the target lists (a work window closes the lists and they close it).
constexpr int kStepWindows[] = {WINDOW_PRODUCTION, WINDOW_GATHERING, WINDOW_TARGET_SKILLS, WINDOW_LIST_SELECT_2,
                                WINDOW_CHAR_SELECT_LIST};

constexpr int kMaxSteps = 48;
constexpr int kFramesPerStep = 3;

int discardSend(int, const char*, int) { return 0; }

std::vector<char> coded(3 * RPC_WORK_SIZE);

const char* familyName(const std::string& name)
{
    for (const char* n : kFamily)
        if (name == n)
            return n;
    return kFamily[name.empty() ? 0 : static_cast<uint8_t>(name[0]) % kFamilySize];
}

void dispatch(const std::string& message)
{
    int n = encodeLine(message.c_str(), coded.data(), static_cast<int>(coded.size()));
    if (n <= 0)
        return;
    coded[static_cast<size_t>(n)] = '\0';
    dispatchServerLine(0, coded.data());
}

// NAME<TAB>args: each argument coded by the kind the command table gives it.
std::string structuredMessage(const char* name, const std::string& rest)
{
    const char* kinds = serverCommandKinds(findServerCommand(name));
    std::string m = std::string(name) + " ";
    size_t at = 0;
    for (int k = 0; kinds && kinds[k] && at <= rest.size(); k++) {
        size_t end = rest.find('\t', at);
        if (end == std::string::npos)
            end = rest.size();
        std::string arg = rest.substr(at, end - at);
        if (kinds[k] == 'i') {
            long long v = std::strtoll(arg.c_str(), nullptr, 10);
            v = v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v;
            m += encodeIntArg(static_cast<int>(v));
        } else {
            m += encodeStrArg(arg.c_str());
        }
        at = end + 1;
    }
    return m;
}

void setMouse(const std::string& step)
{
    int x = 0, y = 0, events = 0, held = 0;
    std::sscanf(step.c_str() + 1, "%d %d %d %d", &x, &y, &events, &held);
    mouse.x = x;
    mouse.y = y;
    mouse.events = events & MOUSE_BUTTON_EVENTS;
    mouse.held = held & (MOUSE_HELD_LEFT | MOUSE_HELD_RIGHT);
    if (mouse.events & (MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE)) {
        mouse.leftPressX = x;
        mouse.leftPressY = y;
    }
    if (mouse.events & (MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE)) {
        mouse.rightPressX = x;
        mouse.rightPressY = y;
    }
}

void runFrames()
{
    for (int f = 0; f < kFramesPerStep; f++) {
        dispCount = 0;
        textItemCount = 0;
        clearTextQueue();
        runAction();
        runWindowSystem();
        mouse.events = 0;
    }
}

bool isStepWindow(int id)
{
    for (int w : kWindows)
        if (w == id)
            return true;
    for (int w : kStepWindows)
        if (w == id)
            return true;
    return false;
}

// "!id" opens the window, "~id" asks it to close.
void windowStep(const std::string& text)
{
    int id = std::atoi(text.c_str() + 1);
    if (!isStepWindow(id))
        return;
    if (text[0] == '!') {
        openWindow(id);
    } else if (WINDOW* w = findOpenWindow(id)) {
        w->flags |= WF_CLOSE;
    }
    runFrames();
}

void step(const std::string& text)
{
    if (text.empty())
        return;
    if (text[0] == '@') {
        setMouse(text);
        return;
    }
    if (text[0] == '!' || text[0] == '~') {
        windowStep(text);
        return;
    }
    size_t tab = text.find('\t'), blank = text.find(' ');
    if (tab != std::string::npos && (blank == std::string::npos || tab < blank)) {
        dispatch(structuredMessage(familyName(text.substr(0, tab)), text.substr(tab + 1)));
    } else {
        size_t end = blank == std::string::npos ? text.size() : blank;
        dispatch(familyName(text.substr(0, end)) + text.substr(end));
    }
    runFrames();
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fz::startWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    resetAllState();
    initAction();
    if (initRpc(discardSend, RPC_WORK_SIZE, 0) != 0)
        std::abort();
    procNo = PROC_FIELD;
    for (int id : kWindows)
        openWindow(id);

    std::string input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (int n = 0; n < kMaxSteps && at <= input.size(); n++) {
        size_t end = input.find('\n', at);
        if (end == std::string::npos)
            end = input.size();
        step(input.substr(at, end - at));
        at = end + 1;
    }
    return 0;
}
