// The task list: every moving, animated or timed thing is an ACTION run once
// per pass of runAction, in run-priority order.
#pragma once

#include <cstdint>

#include "core/draw_attr.h"

struct ACTION;
using ActionFunc = void (*)(ACTION*);

// flags bits read by the task list and the drawing code
enum ActionFlag : uint32_t {
    ACT_NO_SPRITE = 0x2,
    ACT_DISP_PARAM1 = 0x4,
    ACT_DISP_PARAM2 = 0x8,
    ACT_DISP_KIND255 = 0x20,
    ACT_ODD_FRAMES = 0x8000,
    ACT_EVEN_FRAMES = 0x10000,
    ACT_SLOW = 0x40000,
    ACT_HALF_ALPHA = 0x100000,
};

struct ACTION {
    ACTION* prev;
    ACTION* next;
    ActionFunc func;
    void* yobi;   // work area owned by the task
    ACTION* link;
    uint8_t prio;
    uint8_t dispPrio;
    int32_t dispNo;
    int32_t deleted;
    int32_t graphicNo;
    uint32_t flags;
    int32_t state;
    int32_t x, y;
    int32_t x2, y2;
    float fwork[5];
    int32_t work[2];
    float scaleX, scaleY;
    char name[64];
    int32_t nameX, nameY;
    float fwork2[4];
    uint8_t nameColor;
    uint8_t nameFont;
    uint8_t nameLayer;
    int32_t nameHit;
    char charaText[172];   // name 29, nickname 33, two texts 33 each, 44 owner-defined
    int32_t lp, maxLp;
    uint8_t ownerBytes1[8];
    int32_t fp, maxFp;
    int32_t level;
    int32_t work2;
    uint32_t charaFlags;
    int32_t work3;
    int32_t gx, gy;
    int32_t destGx, destGy;
    int32_t stepX[10], stepY[10];
    int16_t stepCnt;
    uint8_t ownerBytes2[2];
    float mx, my;
    float vx, vy;
    int32_t speed;
    int16_t work4[4];
    uint8_t ownerBytes3[4];
    int32_t work5;
    uint8_t ownerBytes4[12];
    int32_t animSpeed;
    int32_t animNo;
    int32_t animNoLast;
    int32_t action;
    int32_t actionLast;
    int32_t dir;
    int32_t dirLast;
    int32_t animFrame;
    int32_t animWait;
    int32_t offX, offY;
    int32_t animEffect;
    int32_t animStop;
    int32_t work6;
    int32_t animLoop;
    int32_t animMode;
    int32_t frameOffX, frameOffY;
    DRAW_ATTR attr;
    uint8_t colorMask;
    uint8_t attrFlagMask;
    uint8_t colorOverride[4];
    uint8_t attrFlagBits;
};

// Offsets of the texts inside charaText.
constexpr int CHARA_NAME = 0;
constexpr int CHARA_NICK = 29;
constexpr int CHARA_TEXT1 = 62;
constexpr int CHARA_TEXT2 = 95;

extern ACTION* pActTop;
extern ACTION* pActBtm;
extern int32_t slowMotionFlag;
extern int32_t slowMotionCnt;

void initAction();
ACTION* GetAction(uint8_t prio, uint32_t yobiSize);
void runAction();
ACTION* deleteAction(ACTION* task);
void deleteAllAction();
void endAction();
void freeAction(ACTION* task);
