// Host keys (SDL scancode numbers) to the game's virtual keys.
#pragma once

#include <cstdint>

namespace plat {

// The virtual key of a scancode; 0 when the game has no key for it.
uint8_t virtualKeyFor(int scancode);

}   // namespace plat
