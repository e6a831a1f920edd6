// The display: back buffer, drawing modes and presentation.
#pragma once

#include <cstdint>

extern uint8_t drawMode;          // mode in effect, 1-4 (0 before the first set-up)
extern uint8_t drawModeSetting;   // requested mode
extern int frameParity;
extern uint16_t clearColor;

// The back buffer the frame is drawn into (640x480 RGB565).
extern uint16_t* backBufferPixels;
extern int backBufferPitch;       // in bytes

int initDirectDraw();
void releaseDirectDraw();
void flipScreen();
int clearBackBuffer();
int isSurfaceLost();
int getDrawMode();
// True when a Direct3D-style device draws (modes 2 to 4).
bool hasD3DDevice();
// True while the display exists.
bool displayExists();
