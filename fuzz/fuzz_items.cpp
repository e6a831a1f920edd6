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
#include <string>

#include "fuzz_files.h"
#include "fuzz_steps.h"
#include "ui/window.h"

namespace {

// The family, and the own status whose title and family indexes the
// character windows look up.
constexpr const char* kFamily[] = {"IA",  "I",  "SI",  "CS",  "CT",   "IR",   "TU", "PS",  "TITLE", "KP",
                                   "KP2", "PT", "GFL", "GPD", "GFLI", "GPDI", "CP", "CP2", "BT",    "CN"};

// The windows open while the messages arrive.
constexpr int kWindows[] = {WINDOW_CHAR_STATUS,  WINDOW_CHAR_DETAILS, WINDOW_TITLES,     WINDOW_ITEMS,
                            WINDOW_PET_LIST,     WINDOW_PET_STATUS,   WINDOW_ALBUM_LIST, WINDOW_ALBUM_ENTRY,
                            WINDOW_BATTLE_ITEMS, WINDOW_BATTLE_PETS,  WINDOW_SKILLS};
// The windows a step may open or close: those above, the work windows and
// the target lists (a work window closes the lists and they close it).
constexpr int kStepWindows[] = {WINDOW_PRODUCTION, WINDOW_GATHERING, WINDOW_TARGET_SKILLS, WINDOW_LIST_SELECT_2,
                                WINDOW_CHAR_SELECT_LIST};

constexpr int kMaxSteps = 48;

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
    fz::runFrames();
}

void step(const std::string& text)
{
    if (text.empty())
        return;
    if (text[0] == '@') {
        fz::setMouse(text);
        return;
    }
    if (text[0] == '!' || text[0] == '~') {
        windowStep(text);
        return;
    }
    fz::messageStep(kFamily, text);
    fz::runFrames();
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fz::startWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fz::startInput(kWindows);
    fz::eachStep(data, size, kMaxSteps, step);
    return 0;
}
