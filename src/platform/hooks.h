// What the platform layer asks of the game above it. Filled at start-up by
// the floor that answers each member; a null member is skipped.
#pragma once

namespace plat {

struct PLATFORM_HOOKS {
    // --- answered by core
    // Besides standard error, where a backend reports a box it could not show
    // (it then takes the box's default answer): the system log.
    void (*boxNotShownLog)(const char* line);
};
extern PLATFORM_HOOKS platformHooks;

}   // namespace plat
