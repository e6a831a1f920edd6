/*
 * Hands core's log file writer to the platform layer's box-not-shown hook.
 */
#include "core/hooks.h"

#include "core/log.h"
#include "platform/hooks.h"

void installCoreHooks() { plat::platformHooks.boxNotShownLog = writeSystemLog; }
