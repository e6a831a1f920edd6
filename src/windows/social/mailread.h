// The mail reading window (40): the ten stored mails exchanged with one
// partner (a name card, a guild member or a mini-mail sender), one at a
// time, with a reply button.
#pragma once

// Window 40.
enum MailReadControl : int {
    MRW_CLOSE = 0,
    MRW_REPLY = 1,
    MRW_PREV = 2,
    MRW_NEXT = 3,
    MRW_LINE = 4,   // 4-13
    MRW_NUMBER = 14,
    MRW_NAME = 15,
    MRW_HEADER = 16,
    MRW_RULE = 17,
    MRW_BACKDROP = 18,
    MRW_PANEL = 19,
    MRW_COUNT = 20,
};

// The partner's book.
enum MailReadKind : int {
    MAIL_KIND_CARD = 0,
    MAIL_KIND_GUILD = 1,
    MAIL_KIND_MINI = 2,
};

constexpr int MAIL_READ_LINES = 10;
constexpr int MAIL_READ_WRAP = 28;

// The partner (book and index in it) and the mail shown (0 the newest).
struct MAIL_READ_WINDOW {
    int mailReadKind = 0;
    int mailReadEntry = 0;
    int mailReadIndex = 0;
};
extern MAIL_READ_WINDOW mailReadWindow;

// Sets the partner and opens window 40 (it opens on the oldest unread mail).
void openMailReadWindow(int kind, int entry);
// The shown partner's oldest unread mail, or 0 when none is unread.
void pickMailToShow();

int updateMailReadWindow(int input);
int drawMailReadWindow(int input);
int handleMailPrevButton(int index, int flags);
int handleMailNextButton(int index, int flags);
int handleMailReplyButton(int index, int flags);
int showMailPartnerFace(int index, int flags);

// Starts the window's state afresh, installs window 40 and answers the hud's
// mail target and the mail arrivals of the server's lines.
void installMailReadWindow();
