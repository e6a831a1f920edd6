#include "game/transition.h"

#include <cmath>
#include <cstdint>

#include "graphics/blit.h"
#include "graphics/display.h"

int newTransition = 0;

namespace {

constexpr int ROWS = TRANSITION_ROWS;
// Leaving frames an arriving kind can replay; a longer run stops there.
constexpr int MAX_FRAMES = 4096;

float slideOffset, slideSpeed;
float rowSpeed[ROWS];
float rowPos[ROWS];        // x offset (kinds 12, 13) or y (kinds 14 to 17)
int rowMoves[ROWS];        // movements not yet undone, so a row comes home exactly
int rowsMoving;
int arriving = -1;         // arriving kinds: -1 before the start, 0 running
float accelV;
int stepRows;
int curKind;
// Rows in motion in each leaving frame an arriving kind replays backwards.
int frameRows[MAX_FRAMES];
int framesLeft;

// One row movement of a frame: the row and its direction (-1 up or left).
struct RowMove {
    int16_t row;
    int8_t dir;
};
RowMove moves[2 * ROWS + 2];

float home(int r)
{
    return (curKind == 12 || curKind == 13) ? 0.0f : static_cast<float>(r);
}

// Rows of kinds 16 and 17 move at most 100 pixels a frame.
float moveOf(float speed)
{
    if (curKind >= 16) {
        if (speed > 100.0f)
            return 100.0f;
        if (speed < -100.0f)
            return -100.0f;
    }
    return speed;
}

void add(int& count, int row, int dir)
{
    if (row >= 0 && row < ROWS)
        moves[count++] = {static_cast<int16_t>(row), static_cast<int8_t>(dir)};
}

// The row movements of one leaving frame with n rows in motion, in order.
int frameMoves(int n)
{
    int count = 0;
    switch (curKind) {
    case 12:
    case 13:
        // Even rows go left, odd rows right, from both edges to the middle.
        for (int i = 0; i < n; i++) {
            if (i % 2 == 0) {
                add(count, i, -1);
                add(count, 478 - i, -1);
            } else {
                add(count, i, 1);
                add(count, 480 - i, 1);
            }
        }
        break;
    case 14:
    case 15:
        // Row 480 - i would be one past the last row at i = 0.
        for (int i = 0; i < n; i++) {
            if (i <= 240)
                add(count, i, -1);
            if (i > 0 && i < 240)
                add(count, 480 - i, 1);
        }
        break;
    case 16:
        for (int i = 0; i < n; i++)
            add(count, i, 1);
        break;
    case 17:
        for (int k = 0; k <= n; k++)
            add(count, ROWS - 1 - k, -1);
        break;
    default:
        break;
    }
    return count;
}

void forwardFrame(int n)
{
    int count = frameMoves(n);
    for (int m = 0; m < count; m++) {
        int r = moves[m].row;
        rowSpeed[r] += moves[m].dir * accelV;
        rowPos[r] += moveOf(rowSpeed[r]);
        rowMoves[r]++;
    }
}

// Undoes a leaving frame movement by movement, last first; a row whose
// last movement is undone is put exactly home.
void backwardFrame(int n)
{
    int count = frameMoves(n);
    for (int m = count - 1; m >= 0; m--) {
        int r = moves[m].row;
        rowPos[r] -= moveOf(rowSpeed[r]);
        rowSpeed[r] -= moves[m].dir * accelV;
        if (--rowMoves[r] <= 0) {
            rowMoves[r] = 0;
            rowPos[r] = home(r);
            rowSpeed[r] = 0.0f;
        }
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

void growRows(int limit)
{
    rowsMoving += stepRows;
    if (rowsMoving > limit)
        rowsMoving = limit;
}

// The end of a leaving movement.
bool leavingDone()
{
    switch (curKind) {
    case 12:
    case 13:
        return std::fabs(rowPos[241]) > 640.0f;
    case 14:
    case 15:
        return rowPos[241] < -640.0f || rowPos[241] > 640.0f;
    case 16:
        return rowPos[ROWS - 1] > 600.0f;
    default:
        return rowMoves[0] > 0;   // 17: row 0 has begun to move
    }
}

int rowLimit()
{
    switch (curKind) {
    case 12:
    case 14:
    case 15:
        return 241;
    case 13:
        return 240;
    default:
        return ROWS;
    }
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

void start(int kind, signed char step, float accel, int defStep)
{
    curKind = kind;
    accelV = accel != 0.0f ? accel : 1.0f;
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
            start(kind, step, accel, kind == 16 ? 16 : 4);
        forwardFrame(rowsMoving);
        growRows(rowLimit());
        drawRows(kind == 12 ? 0 : 1, kind == 12);
        if (leavingDone()) {
            resetRows();
            return 1;
        }
        return 0;

    case 13:
    case 15:
    case 17:
        if (fresh || arriving != 0 || curKind != kind) {
            start(kind, step, accel, kind == 17 ? 16 : 4);
            // Where the leaving movement would end, frame by frame.
            framesLeft = 0;
            while (framesLeft < MAX_FRAMES) {
                frameRows[framesLeft++] = rowsMoving;
                forwardFrame(rowsMoving);
                growRows(rowLimit());
                // A step below 0 never sets a row moving.
                if (leavingDone() || (rowsMoving <= 0 && stepRows < 0))
                    break;
            }
            arriving = 0;
        }
        // That movement played backwards, one frame a call.
        if (framesLeft > 0)
            backwardFrame(frameRows[--framesLeft]);
        drawRows(0, kind == 13);
        if (framesLeft == 0) {
            arriving = -1;
            return 1;
        }
        return 0;

    default:
        return 1;
    }
}
