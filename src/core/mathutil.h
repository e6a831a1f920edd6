// Table-based angles (degrees, 0 along +x, 90 along +y) and random helpers.
#pragma once

extern double sinTbl[360];
extern double atanTbl[65];
extern int randomTbl[101];   // 100 values and the read index

void normalizeAngle(float* angle);
float getSin(float angle);
float getCos(float angle);
float getAngle(float dx, float dy);
int getRandom(int low, int high);
void initRandomTable();
int getRandomTableValue();
float getDistance2(float x1, float y1, float x2, float y2);
