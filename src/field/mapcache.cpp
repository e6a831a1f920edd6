#include "field/mapcache.h"

int readMapArea(int, int, int, int, int, int, uint16_t*, uint16_t*, uint16_t*)
{
    return -1;
}
