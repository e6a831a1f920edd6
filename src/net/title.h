// The title screens of each installed edition and their account forms.
#pragma once

struct EDIT_FIELD;

// Sub-states of the title process.
enum TitleSub : int {
    TITLE_START = 0,
    TITLE_OPENING = 1,
    TITLE_FORM_INIT = 2,
    TITLE_FORM = 3,
    TITLE_APPLY = 4,
    TITLE_EMPTY_START = 5,
    TITLE_EMPTY_SHOW = 6,
    TITLE_LEAVE_FADE = 7,   // older editions: the palette fade after OK
};

// Results of the account forms.
enum AccountFormResult : int {
    FORM_NONE = 0,
    FORM_OK = 1,
    FORM_QUIT = 2,
    FORM_ONE_EMPTY = -1,
    FORM_ALL_EMPTY = -2,
};

enum AccountFieldNo : int { FIELD_ACCOUNT = 0, FIELD_PASSWORD = 1, FIELD_EXTRA = 2, ACCOUNT_FIELD_COUNT = 3 };

extern int titleEdition;   // the edition the form was set up for
extern EDIT_FIELD accountFields[ACCOUNT_FIELD_COUNT];
extern int formFocus;
extern int fadeAlpha;
extern int fadeStage;
extern int titleFrame;

void initAccountForm();
int runAccountForm();
void initAccountForm3();
int runAccountForm3();
// level: the installed edition (2 or below).
void initAccountFormOld(int level);
int runAccountFormOld();
