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

// 1 marks the button of the current gesture (at most one).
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

// Puts both bars' controls and hooks into windowDescs.
void installLocationBars();
