// What a field character shows around its body: markers over its head, the
// attached sprite, its name by the name mode, its speech balloon and the
// LP/FP gauge.
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

constexpr int MARKER_COUNT = 16;
constexpr int SPEECH_LINE_BYTES = 40;
constexpr int SPEECH_LINE2_AT = 41;
constexpr int FLASH_MARK_FRAMES = 600;
constexpr int GAUGE_PRIO = 207;
constexpr int BALLOON_PRIO = 206;
constexpr int NAME_MODES = 6;

// Marker graphics of the pose values 0-15.
extern const std::array<int32_t, MARKER_COUNT> markerGraphics;

// The pose marker of a state value; 0 (none) outside 0-15.
int markerGraphic(int value);
int getCharaHeadOffset(int graphic);
ACTION* createMarkSprite(int graphic, int gridX, int gridY, int action, int dir, int dispPrio);
ACTION* createFieldOneShot(int graphic, int gridX, int gridY, int action, int dir, int dispPrio);
void runFieldOneShot(ACTION* task);

void drawChara(ACTION* task, int drawIndex);
void drawLpFpGauge(ACTION* task, int dx, int dy, int colour);

// Balloons: the text after the speaker's name (and a "[...]" tag) split
// into a line of 40 bytes and the rest.
void setCharaSpeech(ACTION* task, int durationMs, const char* text, int colour, int size, int length);
void setPlayerSpeech(int durationMs, const char* text, int colour, int size, int length);
// Frees a task's balloon text.
void releaseCharaSpeech(ACTION* task);
// Frees the balloon texts of every character task, before the task list
// drops them all.
void releaseAllSpeech();
