// What the HUD asks of the field above this floor (the game floor installs
// these at start-up). A null hook is skipped or answers 0.
#pragma once

// The field object table: 1 when an in-use object whose task stands on the
// cell has a kind bit in the mask (and, for the With/Without forms, has one
// / none of the flag bits and state bits; 0 = not tested).
extern int (*fieldObjectAt)(int cellX, int cellY, int kindMask);
extern int (*fieldObjectAtWith)(int cellX, int cellY, int kindMask, int flagBits, int stateBits);
extern int (*fieldObjectAtWithout)(int cellX, int cellY, int kindMask, int flagBits, int stateBits);

// The own character: 1 while it rides a mount; its model's graphic number
// (unset: the status record's graphic number); the motion it shows.
extern int (*playerRidesMount)();
extern int (*playerModelGraphic)();
extern void (*showPlayerMotion)(int motion);

void resetFieldHooks();
