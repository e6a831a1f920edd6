// The profile window (58): the character's own profile, edited in place
// (three entries, each a category picture and a text line, and a four-line
// note), made public or private ("PRO") and saved ("PRS"); its category
// buttons open the category choice (59).
#pragma once

#include <array>

#include "core/socialdata.h"
#include "ui/edit.h"
#include "ui/editline.h"

constexpr int PROFILE_ENTRY_BYTES = 26;
constexpr int PROFILE_NOTE_LINES = 4;
constexpr int PROFILE_NOTE_LINE_BYTES = 28;
// The edit fields: the three entries, then the note.
constexpr int PROFILE_NOTE_FIELD = PROFILE_ENTRY_COUNT;
constexpr int PROFILE_FIELDS = PROFILE_ENTRY_COUNT + 1;

// Window 58.
enum ProfileWindowControl : int {
    PFW_NAME = 0,
    PFW_LEVEL = 1,
    PFW_NICKNAME = 2,
    PFW_JOB = 3,
    PFW_GUILD = 4,
    PFW_ENTRY_EDIT = 5,   // 5-7
    PFW_NOTE_EDIT = 8,
    PFW_ENTRY_TEXT = 9,   // 9-11
    PFW_NOTE_TEXT = 12,   // 12-15
    PFW_CLOSE = 16,
    PFW_PUBLIC = 17,
    PFW_FACE = 18,
    PFW_STATUS_TAB = 19,
    PFW_DETAILS_TAB = 20,
    PFW_TITLES_TAB = 21,
    PFW_OWN_TAB = 22,
    PFW_CATEGORY = 23,   // 23-25
    PFW_PICTURE = 26,    // 26-28
    PFW_SAVE = 29,
    PFW_PANEL = 30,
    PFW_FRAME = 31,
    PFW_BACK = 32,
    PFW_SIDE = 33,
    PFW_COUNT = 34,
};

// sendProfile: the edited profile, saved; the stored one, sent again.
enum ProfileSendMode : int {
    PROFILE_SEND_EDITED = 0,
    PROFILE_SEND_STORED = 1,
};

// The edit lines' records and their fields (the entries, then the note).
struct PROFILE_WINDOW {
    std::array<EDIT_LINE_DESC, PROFILE_FIELDS> profileEdit{};
    std::array<EDIT_FIELD, PROFILE_FIELDS> profileField{};
};
extern PROFILE_WINDOW profileWindow;

// Sends "PRS": mode 0 the working profile (empty texts become "미설정")
// and stores it as the current character's; mode 1 the stored profile
// unchanged. A private entry (category 0) is sent as "비공개". Other modes
// send nothing.
void sendProfile(int mode);

int updateProfileWindow(int input);
int onProfileEditLine(int index, int flags);
int onProfilePublic(int index, int flags);
int onProfileCategory(int index, int flags);
int onProfileSave(int index, int flags);

// Starts the window's state afresh and installs window 58.
void installProfileWindow();
