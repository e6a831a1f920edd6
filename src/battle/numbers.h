// Numbers, labels, the combo banner and the name box of the battle: tasks
// of their own that hop, slide or wait and then delete themselves.
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

constexpr int DIGIT_SETS = 10;
constexpr int DIGIT_BASE = 243700;
constexpr int MINUS_BASE = 243801;
constexpr int COLON_BASE = 243802;
constexpr int GLYPH_PRIO = 207;
constexpr int LABEL_PRIO = 204;
constexpr int COMBO_PRIO = 205;
constexpr int HOP_HOLD_FRAMES = 50;
constexpr int LABEL_HOLD_FRAMES = 60;
constexpr float HOP_START_SPEED = -8.0f;
constexpr float HOP_GRAVITY = 0.8f;
constexpr float HOP_LAND_SPEED = 7.2f;
constexpr int COMBO_MAX = 10;
constexpr int COMBO_LIFE = 240;
constexpr int COMBO_SOUND = 64;
constexpr int NAME_BOX_SOUND = 56;
constexpr int NAME_BOX_LINES = 8;
constexpr int NAME_BOX_LINE_LEN = 64;

enum HopState : int { HOP_RISING = 0, HOP_HOLDING = 1 };

struct HOP_WORK {
    int delay;
    float vy;
    int hold;
    int state;
};

struct LABEL_WORK {
    float x, y;
    float vy;
    int hold;
    int state;
};

enum ComboState : int {
    COMBO_WAIT = 0,
    COMBO_SLIDE = 1,
    COMBO_STOPPED = 2,
    COMBO_POP_UP = 3,
    COMBO_POP_DOWN = 4,
    COMBO_REST = 5,
};

struct COMBO_WORK {
    int k, i;
    float x, y;
    float dir, speed;
    int delay;
    int life;
    int counter;
};

struct NAME_BOX_WORK {
    ACTION* frame;
    std::array<std::array<char, NAME_BOX_LINE_LEN>, NAME_BOX_LINES> lines;
    int count;
    int font;
    int frames;
};

// Glyph columns of the combo banner by glyph index k (9 shares 88).
extern const std::array<int, COMBO_MAX> comboColumns;
// The from-left banner's glyph for each creation index.
extern const std::array<int, COMBO_MAX> comboLeftOrder;

int digitGraphic(int set, int digit);
int fontDigitSpacing(int font);

int showBattleNumber(int x, int y, int value, int digitSet, int font);
int showBattleTime(int x, int y, int seconds);
ACTION* showPopLabel(ACTION* owner, int graphic, int dx, int dy);
void showComboBanner(int count, int side);
ACTION* showNameBox(int style, const char* text, int font, int frames);

void runHoppingGlyph(ACTION* t);
void runPopLabel(ACTION* t);
void runComboGlyph(ACTION* t);
void runNameBox(ACTION* t);
