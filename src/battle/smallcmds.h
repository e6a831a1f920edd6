// The small commands of the action text: escapes, rows, equipment, items,
// status damage, marks, small value changes, chat lines and rebirth time.
// Each runs inside an action task, one stage a frame.
#pragma once

#include <array>

#include "battle/playback.h"
#include "core/action.h"

struct MOVIE_ACTION;

// 1 for the command indexes runSmallCommand plays.
int isSmallCommand(int index);
// One frame of the task's small command (task->state).
void runSmallCommand(ACTION* task, MOVIE_ACTION* m);

// The figure at p and the one at its front/back partner q change places:
// home and entry points, positions, table entries and overlays. 1 when the
// one at q moves too (present and not in state 32).
int swapRowPlaces(int p, int q);

// A chat line of the text: position, colour, size, frames and its text.
struct MOVIE_CHAT_LINE {
    int position;
    int color;
    int size;
    int frames;
    char text[MOVIE_CHAT_SIZE];
};
// Reads a chat line and writes it to the chat log (with the chat sound
// when it is on); 0 and nothing written when its fields are not all there.
int writeChatLine(MovieReader& r, MOVIE_CHAT_LINE* line);
// A rebirth-time line at the battle's end: the player's own lowers the
// time left, never below 0.
void applyRebirthLine(MovieReader& r);
// The battle ended under the task: its chat and rebirth-time lines not yet
// played are written and applied.
void flushActionLines(ACTION* task);
