/*
 * A linear congruential generator whose whole state is one 32-bit word.
 */
#include "random.h"

namespace plat {

namespace {
uint32_t g_next = 1;
}

void seedRandom(uint32_t seed) { g_next = seed; }

int random()
{
    g_next = g_next * 1103515245u + 12345u;
    return static_cast<int>((g_next / 65536u) % 32768u);
}

}   // namespace plat
