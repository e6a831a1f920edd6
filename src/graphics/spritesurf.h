// The sprite surface cache and the work surfaces.
#pragma once

extern int spriteLoadLimit;

void limitSpriteLoad(int on);
int initWorkSurfaces();
void resetSpriteSurfaces();
int initSpritePalettes();
void releaseSpritePalettes();
// Copies the back buffer into the battle work surface (the transition picture).
void copyBackBufferToBattleSurface();
