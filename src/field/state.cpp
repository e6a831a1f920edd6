#include "field/state.h"

#include "field/field.h"

int16_t eventWait, eventWait2, encountWait;

void resetFieldState()
{
    eventWait = 0;
    eventWait2 = 0;
    encountWait = 0;
}
