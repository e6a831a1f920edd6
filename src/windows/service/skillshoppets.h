// The skill shop's pet steps and the pieces of the window both of its files
// use: the offers list on the left, the pets and the pet's slots on the
// right, the confirmation; the row, digit and panel helpers of the window.
#pragma once

#include "windows/service/skillshop.h"

struct WINDOW;

// --- the window (skillshop.cpp) ---

WINDOW* skillShopWindow();
// Runs the window's set-up calls on the skill shop window (nothing when it
// is closed): the refills of the pet steps come from the server's lines.
bool withSkillShopWindow(void (*fill)());
// Field n of the request unescaped, at most max bytes; "???" when longer
// and tooLong is given.
void readSkillShopField(const char* text, int n, char* out, int max, const char* tooLong = nullptr);
// Picture, title (at most titleMax bytes) and the blocks from field 3 on
// (rows of width bytes), for a step of the type in use.
void readSkillShopStep(const char* text, int titleMax, int blockCount, int rows, int width);
// Two description rows wrapped at 28 bytes.
void wrapSkillShopRows(SkillShopDescRows& rows, const char* text);
// Opens a fresh window 54 for the step read.
void openSkillShopWindow();
// The answer of a step as "WN" with a button and the text of a number (none
// when text is null).
void sendSkillShopReply(int button, const char* text);
void sendSkillShopNumber(int number);
// Sets a digit control's text (format and value) and colour (-1 kept).
void setSkillShopDigits(int index, SkillShopNumber& text, const char* format, int value, int color = -1);
void setSkillShopText(int index, const char* text, bool gbk = false);
// The step's title and picture.
void showSkillShopHeader();
// The pet modes' common look: backdrop, OK off, no slot usage, no left
// panel texts, no right scroll bar, the price shown and Cancel or Back.
void layOutPetStep(int price);
// Shows or hides the right rows i .. 9 (names, kinds, digits, buttons).
void showRightRows(int from, int to, bool on);
void showLeftList(bool on);
void placeScrollBars();
// The window closes after an answer; the type in use is given back at once.
void endSkillShopStep(WINDOW* w);

// --- the pet steps (skillshoppets.cpp) ---

void fillPetSkillOffers();
void fillPetChoice();
void fillPetSlots();
void showOfferRows();
void showSlotRows();
int onOfferRow(int index, int flags);
int markChosenOffer(int index, int flags);
int onPetRow(int index, int flags);
int onSlotRow(int index, int flags);
int handleSkillConfirm(int index, int flags);
// The description rows of offer a (null for none).
const SkillShopDescRows* offerDescription(int offer);
