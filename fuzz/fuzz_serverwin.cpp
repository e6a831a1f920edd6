// The server's windows: "WN" and "PRW" of every type with the dispatcher,
// the dialog box, the menu, the healer, the face editor, the shops, the
// bank and the feed box with their storage records ("A", "I", "P", "G"), the
// trade lines, the skill shop and the chat bar as the game installs them,
// the bag, the gold and the pets changing between. Each input starts from a fresh game
// state on the field with the chat bar, the item window and a trade open;
// each of its lines is one step:
//   NAME<TAB>arg<TAB>arg...  a message of the family with its arguments
//                            (integers in decimal, texts as they are), so
//                            "WN<TAB>type<TAB>buttons<TAB>number<TAB>object
//                            <TAB>text" opens a window,
//   NAME args                a whole line as the server writes it before
//                            coding it (texts escaped),
//   @x y events held         the mouse for the frames that follow,
//   #x y [d]                 the player on cell (x, y), d pixels past it,
//   $text                    the text typed into the focused input,
//   .                        nothing (the frames alone: a window opens
//                            over ten of them).
// A name of no message of the family picks one by its first byte. Every
// step, the mouse's too, is followed by a few window frames, which open,
// draw and answer the windows.
// The guild monster's window (type 32) reads its name and description from
// the request's text and answers its food, its new name and its closing.
// The message board (type 21) takes its pages from the same "WN" lines;
// its seed writes, deletes, turns pages and walks away.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/mapview.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "fuzz_files.h"
#include "fuzz_steps.h"
#include "ui/edit.h"
#include "windows/service/trade.h"

namespace {

// The last four open and fill the profile windows: their category lists,
// the mini-mail cost and the profile display.
constexpr const char* kFamily[] = {"WN",   "PRW",  "IA",    "I",    "CP",   "SI", "TRPL", "TRS", "TROP", "TRLI",
                                   "TRLG", "TRLP", "TRLPS", "TRCL", "TROC", "KP", "PRL",  "PRA", "PRV",  "PRD"};
constexpr int kWindows[] = {WINDOW_CHAT_BAR, WINDOW_ITEMS};
constexpr int kMaxSteps = 96;
constexpr int CELL = 64;

void placePlayer(const std::string& step)
{
    int x = 0, y = 0, d = 0;
    std::sscanf(step.c_str() + 1, "%d %d %d", &x, &y, &d);
    // Only cells a map can have: the map's handlers refuse others.
    x = std::clamp(x, 0, MAP_SIZE_MAX);
    y = std::clamp(y, 0, MAP_SIZE_MAX);
    d = std::clamp(d, -CELL, CELL);
    playerGridX = x;
    playerGridY = y;
    playerMapX = static_cast<float>(x) * CELL + static_cast<float>(d);
    playerMapY = static_cast<float>(y) * CELL;
}

void step(const std::string& text)
{
    if (text.empty())
        return;
    if (text[0] == '@')
        fz::setMouse(text);
    else if (text[0] == '#')
        placePlayer(text);
    else if (text[0] == '$')
        typeString(text.c_str() + 1);
    else if (text[0] != '.')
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
    startTrade("Partner");
    fz::eachStep(data, size, kMaxSteps, step);
    return 0;
}
