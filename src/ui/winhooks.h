// The requests that the field HUD sends through the net floor
// (uiHooks.sendHudRequest).
#pragma once

// Requests of the action menu, the permission buttons and the gestures.
enum HudRequest : int {
    HREQ_DUEL,           // "DU" x, y
    HREQ_WATCH,          // "LB" x, y
    HREQ_PARTY,          // "PR" x, y, 1 join / 0 leave
    HREQ_CARD,           // "AAB" x, y
    HREQ_TRADE,          // "TRPL"
    HREQ_GUILD_INVITE,   // "AGM" x, y
    HREQ_PERMISSIONS,    // "FS" permission word
    HREQ_GESTURE,        // "AC" x, y, action code
};
