#include "game/transition.h"

#include <cmath>
#include <cstdint>

#include "game/state.h"
#include "graphics/blit.h"
#include "graphics/display.h"

namespace {

constexpr int ROWS = TRANSITION_ROWS;
constexpr int MAX_FRAMES = TRANSITION_MAX_FRAMES;

// One row movement of a frame: the row and its direction (-1 up or left).
struct RowMove {
    int16_t row;
    int8_t dir;
};
RowMove moves[2 * ROWS + 2];

float home(int r) { return (transKind == 12 || transKind == 13) ? 0.0f : static_cast<float>(r); }

// Rows of kinds 16 and 17 move at most 100 pixels a frame.
float moveOf(float speed)
{
    if (transKind >= 16) {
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
    switch (transKind) {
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
    default: break;
    }
    return count;
}

void forwardFrame(int n)
{
    int count = frameMoves(n);
    for (int m = 0; m < count; m++) {
        int r = moves[m].row;
        transRowSpeed[r] += moves[m].dir * transAccel;
        transRowPos[r] += moveOf(transRowSpeed[r]);
        transRowMoves[r]++;
    }
}

// Undoes a leaving frame movement by movement, last first; a row whose
// last movement is undone is put exactly home.
void backwardFrame(int n)
{
    int count = frameMoves(n);
    for (int m = count - 1; m >= 0; m--) {
        int r = moves[m].row;
        transRowPos[r] -= moveOf(transRowSpeed[r]);
        transRowSpeed[r] -= moves[m].dir * transAccel;
        if (--transRowMoves[r] <= 0) {
            transRowMoves[r] = 0;
            transRowPos[r] = home(r);
            transRowSpeed[r] = 0.0f;
        }
    }
}

void resetRows()
{
    for (int r = 0; r < ROWS; r++) {
        transRowSpeed[r] = 0.0f;
        transRowPos[r] = home(r);
        transRowMoves[r] = 0;
    }
    transRowsMoving = 0;
}

void growRows(int limit)
{
    transRowsMoving += transStepRows;
    if (transRowsMoving > limit)
        transRowsMoving = limit;
}

// The end of a leaving movement.
bool leavingDone()
{
    switch (transKind) {
    case 12:
    case 13: return std::fabs(transRowPos[241]) > 640.0f;
    case 14:
    case 15: return transRowPos[241] < -640.0f || transRowPos[241] > 640.0f;
    case 16: return transRowPos[ROWS - 1] > 600.0f;
    default: return transRowMoves[0] > 0;   // 17: row 0 has begun to move
    }
}

int rowLimit()
{
    switch (transKind) {
    case 12:
    case 14:
    case 15: return 241;
    case 13: return 240;
    default: return ROWS;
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
            bltFastClip(static_cast<int>(transRowPos[r]), r, &strip, pBattleSurface);
        else
            bltFastClip(0, static_cast<int>(transRowPos[r]), &strip, pBattleSurface);
    }
}

void start(int kind, signed char step, float accel, int defStep)
{
    transKind = kind;
    transAccel = accel != 0.0f ? accel : 1.0f;
    transStepRows = step != 0 ? step : defStep;
    resetRows();
}

}   // namespace

int playTransition(int kind, signed char step, float accel)
{
    bool fresh = newTransition != 0;
    newTransition = 0;

    switch (kind) {
    case 2:
        if (fresh) {
            transKind = 2;
            transSlideOffset = 0.0f;
            transSlideSpeed = 0.0f;
        }
        transSlideOffset += transSlideSpeed;
        transSlideSpeed += accel != 0.0f ? accel : 0.3f;
        clearBackBuffer();
        if (pBattleSurface) {
            BLT_RECT all{0, 0, 640, 480};
            bltFastClip(0, static_cast<int>(transSlideOffset), &all, pBattleSurface);
        }
        if (transSlideOffset >= 480.0f) {
            transSlideOffset = transSlideSpeed = 0.0f;
            return 1;
        }
        return 0;

    case 12:
    case 14:
    case 16:
        if (fresh || transKind != kind)
            start(kind, step, accel, kind == 16 ? 16 : 4);
        forwardFrame(transRowsMoving);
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
        if (fresh || transArriving != 0 || transKind != kind) {
            start(kind, step, accel, kind == 17 ? 16 : 4);
            // Where the leaving movement would end, frame by frame.
            transFramesLeft = 0;
            while (transFramesLeft < MAX_FRAMES) {
                transFrameRows[transFramesLeft++] = transRowsMoving;
                forwardFrame(transRowsMoving);
                growRows(rowLimit());
                // A step below 0 never sets a row moving.
                if (leavingDone() || (transRowsMoving <= 0 && transStepRows < 0))
                    break;
            }
            transArriving = 0;
        }
        // That movement played backwards, one frame a call.
        if (transFramesLeft > 0)
            backwardFrame(transFrameRows[--transFramesLeft]);
        drawRows(0, kind == 13);
        if (transFramesLeft == 0) {
            transArriving = -1;
            return 1;
        }
        return 0;

    default: return 1;
    }
}
