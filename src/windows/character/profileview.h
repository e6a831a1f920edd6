// Another player's profile: the profile view (62, server type 40, after a
// search result) with its paid mini mail, the mini-mail compose window (63)
// that answers the server with "WN", and the profile display (64) that
// "PRD" opens. 62 and 64 share the own profile window's layout.
#pragma once

#include "core/socialdata.h"
#include "ui/edit.h"
#include "ui/editline.h"

constexpr int PROFILE_VIEW_NOTE_LINES = 4;
constexpr int MINI_MAIL_COST_PLACES = 8;
constexpr int MINI_MAIL_LINES = 10;
constexpr int MINI_MAIL_LINE_BYTES = 28;

// Windows 62 and 64 (64 without the mini-mail button).
enum ProfileViewControl : int {
    PVW_CLOSE = 0,
    PVW_NAME = 1,
    PVW_LEVEL = 2,
    PVW_NICKNAME = 3,
    PVW_TITLE2 = 4,
    PVW_GUILD = 5,
    PVW_ENTRY_TEXT = 6,   // 6-8
    PVW_NOTE = 9,         // 9-12
    PVW_MAIL = 13,
    PVW_FACE = 14,
    PVW_CATEGORY = 15,   // 15-17
    PVW_PANEL = 18,
    PVW_DIM = 19,
    PVW_BACK = 20,
    PVW_COUNT = 21,
};

// Window 63.
enum MiniMailControl : int {
    MMW_CLOSE = 0,
    MMW_SEND = 1,
    MMW_TEXT_AREA = 2,
    MMW_NAME = 3,
    MMW_DIGIT = 4,   // 4-11, the cost's units first
    MMW_LABEL = 12,
    MMW_NAME_PANEL = 13,
    MMW_PANEL = 14,
    MMW_BACK = 15,
    MMW_COUNT = 16,
};

// The "WN" button of a mini mail sent.
constexpr int MINI_MAIL_SEND_BUTTON = 8;

// The user the compose window writes to and its text field.
struct PROFILE_VIEW_WINDOW {
    int miniMailTargetId = 0;
    char miniMailTargetName[PROFILE_TEXT_SIZE] = {};
    EDIT_LINE_DESC miniMailEditDesc{};
    EDIT_FIELD miniMailEdit{};
};
extern PROFILE_VIEW_WINDOW profileViewWindow;

// Type 40: viewedProfile from the server's fields.
void parseProfileView(const char* data);
// Opens window 64 on displayedProfile, or raises it.
void openProfileDisplay();

int updateProfileView(int input);
int closeProfileView();
int onMiniMailButton(int index, int flags);
int updateProfileDisplay(int input);
int updateMiniMail(int input);
int onMiniMailTextArea(int index, int flags);
int onMiniMailSend(int index, int flags);

// Starts the windows' state afresh, installs windows 62-64, server type 40
// and the "PRD" window.
void installProfileViewWindows();
