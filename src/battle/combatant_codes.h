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
// A figure takes the next hit on a code that only a hit or the playback
// ends (idle, stand, shudder, facing its parent), or while it dissolves
// away; in any other code it still plays an earlier hit, and the next one
// waits for it.
inline bool awaitsHit(const ACTION* t)
{
    switch (t->state) {
    case CODE_IDLE:
    case CODE_FALL_IDLE:
    case CODE_STAND:
    case CODE_SHUDDER:
    case 41:
    case CODE_DISSOLVE:
    case CODE_DISSOLVE + 1:
    case CODE_LEAVE: return true;
    default: return false;
    }
}
// The current argument entry, and the combatant its target names (null
// when the position is empty or not a battle position).
COMBATANT_ARG& entry(COMBATANT* c);
ACTION* entryTarget(COMBATANT* c);
ACTION* positionTask(int position);
// The code before or two before the one being played (-1 when none).
int codeBack(const COMBATANT* c, int back);
// Half transparency as the drawing mode allows it.
void setHalfAlpha(ACTION* t, bool on);
// The width and height of the figure's current graphic (0 when unknown).
int imageWidth(ACTION* t);
int imageHeight(ACTION* t);
void fellFigure(ACTION* t);
bool offScreen(ACTION* t);
// A figure whose motions a combo plays: its own idle or shudder would step
// the same animation and could take the combo's played-once end for ever.
bool comboTarget(const ACTION* me);

void moveCode(ACTION* me, COMBATANT* c, int code);
void strikeCode(ACTION* me, COMBATANT* c, int code);
void reactCode(ACTION* me, COMBATANT* c, int code);
void effectCode(ACTION* me, COMBATANT* c, int code);
void ridingCode(ACTION* me, COMBATANT* c, int code);

}   // namespace combat
