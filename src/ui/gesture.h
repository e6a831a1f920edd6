// Gestures of the own character: one "AC" request and the motion shown at
// once, at most one every 500 ms, only on the field.
#pragma once

#include <array>
#include <cstdint>

constexpr int GESTURE_COUNT = 18;
constexpr uint32_t GESTURE_INTERVAL_MS = 500;

enum Gesture : int {
    GESTURE_SIT = 0,
    GESTURE_STAND = 1,
    GESTURE_WAVE = 2,
    GESTURE_WALK = 3,
    GESTURE_ROCK = 17,
};

// The action code sent and the motion the own character takes, by gesture.
extern const std::array<int, GESTURE_COUNT> gestureActionCode;
extern const std::array<int, GESTURE_COUNT> gestureMotion;

// Tick of the last gesture sent.
extern uint32_t lastGestureTick;

void performGesture(int gesture);
