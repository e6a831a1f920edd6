// Profiles, the category lists and their files: "profile.dat" in the save
// slot's folder (both characters' stored profiles) and "bin\category.dat"
// (the category table).
#pragma once

#include "core/socialdata.h"

constexpr int PROFILE_FILE_SIZE = static_cast<int>(sizeof(PROFILE) * PROFILE_SLOTS);
static_assert(PROFILE_FILE_SIZE == 4176);
constexpr int CATEGORY_FILE_SIZE = static_cast<int>(sizeof(CATEGORY_TABLE));
static_assert(CATEGORY_FILE_SIZE == 81620);
// The category lists a "PRV" answer asks for.
constexpr int CATEGORY_LIST_SALE_BIT = 1;
constexpr int CATEGORY_LIST_ABOUT_BIT = 2;

// The profile the server's profile view (type 40) shows, and the one
// "PRD" last sent for the profile display.
extern PROFILE viewedProfile;
extern PROFILE displayedProfile;

// The profile functions declared with the records (currentStoredProfile,
// isProfileChanged, initProfileDefaults, categoryList, categoryCount) are
// defined with these.

// Profile n (0 or 1) gets the defaults; the working copy follows.
void resetProfile(int n);
// The mini-mail cards freed, their mails, both profiles and the working copy
// zeroed.
void clearProfileData();

// The picture of the first category in use with that id: list 0 the sale
// list, 1 the About list; -1 when none.
int getCategoryPicture(int id, int list);

// "PRV": the cost and the own profile id stored; the bits of the lists
// whose versions differ from the table's.
int applyCategoryVersions(int saleVersion, int aboutVersion, int cost, int ownProfileId);
// "PRL" (CATEGORY_SALE: the sale and buy lists) or "PRA" (CATEGORY_ABOUT):
// the version, then records of id, picture and name; at most 100 kept.
void parseCategoryList(int kind, const char* record);

// 1 when the file was opened. A short file fills what it holds; the rest
// keeps the defaults (profiles) or zero (categories). Texts end inside
// their fields, counts stay within 0-100.
int readProfileFile();
int readCategoryFile();
// 1 when written whole (through a temporary file and a rename).
int writeProfileFile();
int writeCategoryFile();
// The profile file read bytes by bytes: storedProfiles filled from data.
void loadProfileBytes(const unsigned char* data, int size);
void loadCategoryBytes(const unsigned char* data, int size);
// A new character's profile set to the defaults and the file written; the
// other character's profile reaches it as the file held it.
void resetCreatedProfile();

// Entering the world: the mini-mail book emptied, the profiles read from
// their file (the defaults when it does not open).
void loadProfilesAtEntry();
// Leaving the world: the profile file, then the category file.
void writeProfileAndCategoryFiles();

// text unescaped and cut at size bytes, never inside a two-byte character.
void copyUnescapedCut(char* out, int size, const char* text);

// The arrival number the next new mini-mail card gets.
extern int miniMailSerial;
void resetMiniMailSerial();
// The local date and time as "%4d/%2d/%2d %02d:%02d" (out: 18 bytes).
void formatMailDate(char* out, int size);
// "PRAD": a card for a new sender with its first mail; -1 when the book is
// full, else the card (its name is the chat line's). *own is 1 when the
// mail's author is the player.
int addMiniMailCard(const char* record, int* own);
// "PRM": the card of the sender, -1 when none, with the mail pushed.
int addMiniMail(int senderId, const char* record);
