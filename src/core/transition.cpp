/*
 * Moves the picture in pBattleSurface off or onto the screen, one frame per playTransition call,
 * which answers 1 at the end and 0 before it. Kind 2 slides it down whole; the other kinds move
 * single pixel rows, whose offsets, speeds and movement counts stay in the arrays below between
 * calls. Kinds 12, 14 and 16 step the rows outwards while drawing. Kinds 13, 15 and 17 first run
 * such steps undrawn, then undo one movement per row and frame. Setting newTransition beforehand
 * makes a call start afresh.
 */
#include "core/transition.h"

#include <cmath>

#include "graphics/blit.h"
#include "graphics/display.h"

int newTransition = 0;

namespace {

constexpr int ROWS = TRANSITION_ROWS;

float slideOffset, slideSpeed;
float rowSpeed[ROWS];
float rowPos[ROWS];        // x offset (kinds 12, 13) or y (kinds 14 to 17)
int rowMoves[ROWS];        // movements made, so an arriving row retraces them exactly
float rowDir[ROWS];
int rowsMoving;
int arriving = -1;         // arriving kinds: -1 before the start, 0 running
float accelV;
int stepRows;
int curKind;

float home(int r)
{
    return (curKind == 12 || curKind == 13) ? 0.0f : static_cast<float>(r);
}

// Rows of kinds 16 and 17 move at most 100 pixels a frame.
float moveOf(float speed)
{
    // The limit applies to the movement, not to the stored speed, so backward works out the same
    // step: at speed 130 both directions move 100 pixels.
    if (curKind >= 16) {
        if (speed > 100.0f)
            return 100.0f;
        if (speed < -100.0f)
            return -100.0f;
    }
    return speed;
}

void forward(int r, float dir)
{
    if (r < 0 || r >= ROWS)
        return;
    rowDir[r] = dir;
    rowSpeed[r] += dir * accelV;
    rowPos[r] += moveOf(rowSpeed[r]);
    rowMoves[r]++;
}

// One movement undone; the last one puts the row exactly home.
void backward(int r, float dir)
{
    if (rowMoves[r] <= 0)
        return;
    // Mirror of forward: the speed drops after its use, not before. With accelV 1, three movements
    // add 1, 2, 3 and undoing them takes off 3, 2, 1.
    rowPos[r] -= moveOf(rowSpeed[r]);
    rowSpeed[r] -= dir * accelV;
    if (--rowMoves[r] == 0) {
        rowPos[r] = home(r);
        rowSpeed[r] = 0.0f;
    }
}

void resetRows()
{
    for (int r = 0; r < ROWS; r++) {
        rowSpeed[r] = 0.0f;
        rowPos[r] = home(r);
        rowMoves[r] = 0;
    }
    rowsMoving = 0;
}

// One frame of the leaving movements.
void stepTear()
{
    for (int i = 0; i < rowsMoving; i++) {
        // Even rows go left and odd rows right, from both ends towards the middle: i = 2 moves
        // rows 2 and 476, i = 3 rows 3 and 477.
        if (i % 2 == 0) {
            forward(i, -1.0f);
            forward(478 - i, -1.0f);
        } else {
            forward(i, 1.0f);
            forward(480 - i, 1.0f);
        }
    }
}

void stepSplit()
{
    for (int i = 0; i < rowsMoving; i++) {
        if (i <= 240)
            forward(i, -1.0f);
        // Row 480 - i: at i = 0 that would be one past the last row.
        if (i < 240 && i > 0)
            forward(480 - i, 1.0f);
    }
}

void stepFall()
{
    for (int i = 0; i < rowsMoving; i++)
        forward(i, 1.0f);
}

void stepRise()
{
    for (int k = 0; k <= rowsMoving && k < ROWS; k++)
        forward(ROWS - 1 - k, -1.0f);
}

void growRows(int limit)
{
    rowsMoving += stepRows;
    if (rowsMoving > limit)
        rowsMoving = limit;
}

bool tearDone()
{
    // Row 241 starts with i = 239, the last index to bring in new rows, so the others are at least
    // as far out.
    return std::fabs(rowPos[241]) > 640.0f;
}

bool splitDone()
{
    return rowPos[241] < -640.0f || rowPos[241] > 640.0f;
}

// Every row that moved goes one movement back.
void retrace()
{
    for (int r = 0; r < ROWS; r++)
        backward(r, rowDir[r]);
}

void drawRows(int first, bool sideways)
{
    clearBackBuffer();
    if (!pBattleSurface)
        return;
    for (int r = ROWS - 1; r >= first; r--) {
        BLT_RECT strip{0, r, 640, r + 1};
        if (sideways)
            bltFastClip(static_cast<int>(rowPos[r]), r, &strip, pBattleSurface);
        else
            bltFastClip(0, static_cast<int>(rowPos[r]), &strip, pBattleSurface);
    }
}

void start(int kind, signed char step, float accel, float defAccel, int defStep)
{
    // Must come before resetRows, as home depends on the kind.
    curKind = kind;
    accelV = accel != 0.0f ? accel : defAccel;
    stepRows = step != 0 ? step : defStep;
    resetRows();
}

} // namespace

int playTransition(int kind, signed char step, float accel)
{
    bool fresh = newTransition != 0;
    newTransition = 0;

    switch (kind) {
    case 2:
        if (fresh) {
            curKind = 2;
            slideOffset = 0.0f;
            slideSpeed = 0.0f;
        }
        // The offset moves before the speed grows, so the first frame shows the picture in place.
        // At 0.3 the offsets run 0, 0.3, 0.9, 1.8 and pass 480 on frame 58.
        slideOffset += slideSpeed;
        slideSpeed += accel != 0.0f ? accel : 0.3f;
        clearBackBuffer();
        if (pBattleSurface) {
            BLT_RECT all{0, 0, 640, 480};
            bltFastClip(0, static_cast<int>(slideOffset), &all, pBattleSurface);
        }
        if (slideOffset >= 480.0f) {
            slideOffset = slideSpeed = 0.0f;
            return 1;
        }
        return 0;

    case 12:
    case 14:
    case 16:
        if (fresh || curKind != kind)
            start(kind, step, accel, 1.0f, kind == 16 ? 16 : 4);
        if (kind == 12) {
            stepTear();
            growRows(241);
        } else if (kind == 14) {
            stepSplit();
            growRows(241);
        } else {
            stepFall();
            growRows(ROWS);
        }
        drawRows(kind == 12 ? 0 : 1, kind == 12);
        if (kind == 12 ? tearDone() : kind == 14 ? splitDone() : rowPos[ROWS - 1] > 600.0f) {
            resetRows();
            return 1;
        }
        return 0;

    case 13:
    case 15:
    case 17:
        // A finished run leaves arriving at -1, so the next call prepares anew even without
        // newTransition.
        if (fresh || arriving != 0 || curKind != kind) {
            start(kind, step, accel, 1.0f, kind == 17 ? 16 : 4);
            // Where the leaving movement would end.
            for (int guard = 0; guard < 100000; guard++) {
                // The loop's limit matters for a negative step: rowsMoving then stays at or below
                // zero and the end test is never met.
                if (kind == 13) {
                    stepTear();
                    // With 241, i = 240 would move rows 240 and 238 a second time in one pass,
                    // while retrace undoes one movement a frame.
                    growRows(240);
                    if (tearDone())
                        break;
                } else if (kind == 15) {
                    stepSplit();
                    growRows(241);
                    if (splitDone())
                        break;
                } else {
                    stepRise();
                    growRows(ROWS);
                    if (rowMoves[0] > 0)
                        break;
                }
            }
            arriving = 0;
        }
        retrace();
        drawRows(0, kind == 13);
        {
            int last = kind == 17 ? ROWS - 1 : 0;
            if (rowMoves[last] == 0) {
                bool all = true;
                for (int r = 0; r < ROWS && all; r++)
                    all = rowMoves[r] == 0;
                if (all) {
                    arriving = -1;
                    return 1;
                }
            }
        }
        return 0;

    default:
        return 1;
    }
}
