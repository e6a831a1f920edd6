// The location bar (window 33: map name, the player's cell and the
// auto-map) and the gesture bar (window 34: eighteen gesture buttons).
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

constexpr int GESTURE_BUTTONS = 18;
// The opening effect of the large location bar spans the auto-map below it.
constexpr int LOCATION_BAR_LARGE_W = 184;
constexpr int LOCATION_BAR_LARGE_H = 159;

// Window 33, the location bar.
enum LocationBarControl : int {
    LB_CLOSE = 0,
    LB_X = 1,
    LB_Y = 2,
    LB_NAME = 3,
    LB_MAP = 4,
    LB_BACK = 5,
    LB_SHADE = 6,
    LB_COUNT = 7,
};
// Window 34, the gesture bar: buttons 0-17 (left column 0-8, right 9-17).
enum GestureBarControl : int {
    GB_BUTTON = 0,   // 0-17
    GB_CLOSE = 18,
    GB_BACK = 19,
    GB_COUNT = 20,
};
static_assert(GB_BUTTON + GESTURE_BUTTONS == GB_CLOSE);

// 1 marks the button of the current gesture (at most one); it outlives the
// bar, and the bars' install clears it.
extern std::array<uint8_t, GESTURE_BUTTONS> gestureSelected;
// The gesture each button asks for.
extern const std::array<int, GESTURE_BUTTONS> gestureOfButton;

int updateLocationBar(int input);
int onLocationX(int index, int flags);
int onLocationY(int index, int flags);
int onLocationMap(int index, int flags);
ACTION* openLocationBarLarge(int flags, int mode, ACTION** handle);

int updateGestureBar(int input);
int handleGestureButton(int index, int flags);
void selectGesture(int button);
void clearGestureSelection();

// Clears the gesture mark and installs both bars (33, 34).
void installLocationBars();
