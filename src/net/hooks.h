// What the net floor asks of the floors above it, and what it answers for
// the floors below. Each member is filled by the module that answers it, in
// that floor's install function; the game runs them all at start-up. A null
// member does nothing until then (a transition then ends at once).
#pragma once

struct NET_HOOKS {
    // --- answered by the field
    void (*deleteWorldPartyChains)();

    // --- answered by the character windows
    // Before an item slot's record changes: a choice the item window holds
    // for that slot (a drag or a use) is cancelled.
    void (*cancelItemChoiceIfSlot)(int slot);
    // After "SI" swapped two item records: the windows' references to the
    // two slots (the item in use, the stamp, the slot locks) follow.
    void (*swapItemSlotRefs)(int a, int b);
    // The pet list windows learn that the pet table changed.
    void (*markPetListChanged)();
    // "GFLI" and "GPDI": the target lists of an item in use.
    void (*parseItemTargetList)(const char* record);
    void (*parseItemTargetDetail)(const char* record);
    // "GFL" and "GPD": the target lists of a skill.
    void (*parseSkillTargetList)(const char* record);
    void (*parseSkillTargetDetail)(const char* record);
    // "TU" by kind: crafting, item skill, target skill, gathering.
    void (*showCraftResult)(int success, const char* record);
    void (*showItemSkillResult)(int success, const char* record);
    void (*showTargetSkillResult)(int success, const char* record);
    void (*showGatherResult)(int success, const char* record);

    // --- answered by the server's windows
    // The trade and bank windows' copies of the bag (side 1) follow it.
    void (*copyItemToTradeView)(int side, int bagIndex);
    void (*copyItemToBankView)(int side, int bagIndex);
    void (*swapTradeViewSlots)(int side, int a, int b);
    // After "KP" and "KP2": the trade's copy of the pet slot follows it.
    void (*copyPetToTradeView)(int side, int slot);
    void (*swapBankViewSlots)(int side, int a, int b);
    // "WN" that does not close: the dispatcher opens, refreshes or drops the
    // request, and the object's field character turns to face the player.
    void (*openServerWindow)(int type, int buttons, int windowNo, int objectId, const char* text);
    // The trade window: "TRS" starts a trade with the partner's name, "TROC"
    // 0 or 2 closes it without a reply, "TRPL" offers the players to ask.
    void (*startTrade)(const char* partnerName);
    void (*closeTradeWindowByServer)();
    void (*askTradeRequest)(const char* list);
    // "PRW": the profile windows' dispatcher.
    void (*openProfileServerWindow)(int type, int buttons, int windowNo, int objectId, const char* text);

    // --- answered by the social windows
    // "PRS" and "PRO" after the log-in.
    void (*sendProfileState)();
    // Resets the current character's profile to its defaults and writes the
    // profile file.
    void (*resetCreateProfileHook)();
    // "GD" for the own guild: the guild detail window closes.
    void (*closeGuildDetailWindow)();
    // "MSG" and "PRM" pushed a mail onto the box of a card (kind 0) or a
    // mini-mail sender (kind 2): the reading window keeps showing its mail.
    void (*mailArrivedFor)(int kind, int entry);
    // "PRD": the profile display shows displayedProfile.
    void (*openOwnProfileWindow)();

    // --- answered by the game floor
    // The log-out transition: capture, frame mode 2 and a new transition;
    // one step of it, 1 once it ended (frame mode back to 0).
    void (*beginLogoutTransition)();
    int (*playLogoutTransition)();
    // The own character and the object table go.
    void (*removeWorldObjects)();
    // The next process starts with a fresh transition.
    void (*markNewTransition)();
    // 1 while a return to the town's log-in point is under way.
    int (*returnTownPending)();
};
extern NET_HOOKS netHooks;

// Fills the hooks of the floors below that the net floor answers.
void installNetHooks();
