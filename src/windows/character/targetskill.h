// The target-skill window (13): the result of disguise, transform, first
// aid and treatment, and running the skill again.
#pragma once

struct ACTION;

// Window 13.
enum TargetSkillControl : int {
    TS_CLOSE_BOX = 0,
    TS_FIGURE = 1,
    TS_LINE = 2,    // 2-5
    TS_FRAME = 6,   // 6-7
    TS_AGAIN = 8,
    TS_CLOSE = 9,
    TS_BACK = 10,
    TS_SIDE = 11,
    TS_COUNT = 12,
};
constexpr int TS_LINES = 4;

// The animations the work windows give their figure (the character data
// holds what each shows); the second set is for the graphics of
// usesSecondWorkSet.
enum WorkAnimation : int {
    WA_STAND = 0,
    WA_READY = 1,
    WA_ACT = 5,
    WA_WORK = 6,
    WA_FAIL = 10,
    WA_FAIL_2 = 15,
    WA_WORK_2 = 16,
    WA_ACT_2 = 18,
};

// Opens the window anew on the result in targetSkillResult.
void openTargetSkillWindow();

// The working sprite of character graphic g with kind offset k (-2 felling,
// -1 hunting, 0 mining and the other work).
int workSprite(int g, int k);
// The player graphics whose work animations are the second set.
bool usesSecondWorkSet(int g);
// The result animation of a success or find, else of a failure, for the
// player's graphic.
int workResultAnimation(bool success);
// The figure (animation control index) of the window being run: its task,
// its animation played in a loop or once, and the player's working sprite
// facing the viewer, with the base palette for the graphics that ask for it.
ACTION* workFigureTask(int index);
void setWorkAnimation(int index, int animation, bool once);
void showWorkFigure(int index, int kindOffset);

int updateTargetSkillWindow(int input);
int drawTargetSkillWindow(int input);
int closeTargetSkillWindow();
int onTargetSkillAgain(int index, int flags);
int onTargetSkillClose(int index, int flags);

// Installs window 13.
void installTargetSkillWindow();
