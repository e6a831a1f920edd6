#include "game/game.h"

#include "core/action.h"
#include "field/field.h"
#include "graphics/anim.h"
#include "sound/sound.h"

void installGameHooks()
{
    animSoundCue = playSe;
    beforeDeleteAllAction = freeCutObjectTasks;
}
