// What the party, status and chat handlers need of the field's object table
// and of the own character's task, in their words: the task look-ups, the
// party marks on the object entries and in the own status, the party's gap
// closing and dissolution, the own speed and the speech balloons.
#pragma once

struct ACTION;

// The own character's field task, or null.
ACTION* ownCharaTask();
// The field character task of an object id, or null.
ACTION* findCharaTask(int objectId);

// Party marks on another field character's task (member; leader too when
// leader is 1) and their removal.
void markCharaInParty(ACTION* task, int leader);
void unmarkCharaInParty(ACTION* task);
// Sends party member slot (and those following it) to the cell.
void closePartyGap(int slot, int x, int y);
// The character (own or another) drops its queued steps and stops.
void stopCharaWalk(ACTION* task);

// Party marks of the own character: member, and leader when leader is 1.
void markOwnInParty(int leader);
// Ends the party: every slot emptied, every member's mark cleared and, when
// the player led, the members' walking stopped; the own marks cleared.
void dissolveParty();

// The own task's walking speed in percent.
void setOwnCharaSpeed(int percent);

// Speech balloons for ms milliseconds over the own character and over
// another field character.
void showOwnBalloon(int ms, const char* text, int color, int size, int length);
void showCharaBalloon(ACTION* task, int ms, const char* text, int color, int size, int length);
