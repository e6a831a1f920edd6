// The title screens of each installed edition and their account forms.
#pragma once

#include "ui/edit.h"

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

struct TITLE_STATE {
    int titleEdition = -1;   // the edition the form was set up for
    EDIT_FIELD accountFields[ACCOUNT_FIELD_COUNT]{};
    int formFocus = 0;
    int fadeAlpha = 0;
    int fadeStage = 0;
    int titleFrame = 0;
};
extern TITLE_STATE titleState;

void initAccountForm();
int runAccountForm();
void initAccountForm3();
int runAccountForm3();
// level: the installed edition (2 or below).
void initAccountFormOld(int level);
int runAccountFormOld();
