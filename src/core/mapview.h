// Where the view stands: the current map number and the camera, which the
// field sets and the drawing and sound code read.
#pragma once

extern int mapNo;
// The camera in map pixels; 0 until the field sets it.
extern float cameraX, cameraY;

// The isometric projection of a map point (64 pixels a cell) to the screen
// under the camera; the view centre is (320, 240).
void mapToScreen(float mapX, float mapY, float* screenX, float* screenY);
