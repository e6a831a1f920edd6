// Shared by the code files of runCombatant: the step helpers and the code
// groups the dispatch table points at.
#pragma once

#include "battle/combatant.h"

namespace combat {

// One animation step, looping; play-once returns 1 when the animation ended.
int step(ACTION* me);
int stepOnce(ACTION* me);
inline bool frozen(const COMBATANT* c) { return (c->statusFlags & CST_FREEZE) != 0; }
inline bool fallen(const COMBATANT* c) { return (c->statusFlags & CST_FALLEN) != 0; }
inline void setTime(ACTION* me, int percent) { me->animSpeed = percent; }
// A figure waits for a hit standing in code 0 or 1; in any other code it
// still plays an earlier one.
inline bool awaitsHit(const ACTION* t) { return t->state == CODE_IDLE || t->state == CODE_STAND; }
// The current argument entry, and the combatant its target names (null
// when the position is empty or not a battle position).
COMBATANT_ARG& entry(COMBATANT* c);
ACTION* entryTarget(COMBATANT* c);
ACTION* positionTask(int position);
// The code before or two before the one being played (-1 when none).
int codeBack(const COMBATANT* c, int back);
// Half transparency as the drawing mode allows it.
void setHalfAlpha(ACTION* t, bool on);
// The image's width and upward draw offset of the figure's current frame.
int imageWidth(ACTION* t);
void fellFigure(ACTION* t);
bool offScreen(ACTION* t);

void moveCode(ACTION* me, COMBATANT* c, int code);
void strikeCode(ACTION* me, COMBATANT* c, int code);
void reactCode(ACTION* me, COMBATANT* c, int code);
void effectCode(ACTION* me, COMBATANT* c, int code);
void ridingCode(ACTION* me, COMBATANT* c, int code);

} // namespace combat
