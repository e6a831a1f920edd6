/*
 * Runs the two writing windows, normal mail and pet mail, which share one text field, one target
 * and one list of pets able to carry mail. Opening sets the target, and the window's first update
 * then takes over the text field and becomes its owner; later updates rescan the pets and refill
 * the controls. Sending checks the target, passes the escaped text to the server, adds the plain
 * text to the player's own box, then empties the field and closes the window. On closing, the
 * owner stores its text for that partner and unlocks the attached item.
 */
#include "windows/social/mailwrite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/guild.h"
#include "core/mail.h"
#include "core/proc.h"
#include "core/profiles.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/flight.h"
#include "field/player.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/itemslots.h"
#include "windows/character/status.h"
#include "windows/social/groupmail.h"
#include "windows/social/mailread.h"

// The partner for both windows. petChoice is a position in mailPets, not a pet number, and
// itemSlot is the locked item; -1 means none for either.
MAIL_TARGET mailTarget;
// The text left behind by the last writing window that closed or gave way, with the partner it was
// meant for. There is only one, so a later text replaces it.
MAIL_TARGET savedMailTarget;
MAIL_WRITE_WINDOW mailWriteWindow;

namespace {

constexpr int OPEN_FLAGS = 1, OPEN_PLAIN = 0;
constexpr uint8_t TEXT_FONT = 12;

// The text field, from the window's corner.
constexpr int EDIT_X = 22, EDIT_Y = 70;
constexpr int EDIT_LAYER = 3, EDIT_FONT = 12, EDIT_COLOR = 0;
// Ten lines at a pitch of 12 make the 120 of height that the edit control's click area has.
constexpr int EDIT_LINES = 10, EDIT_BYTES = 28, EDIT_PITCH = 12;

// Escaped texts: a mail's, a pet mail's, and the mini mail's parts.
constexpr int ESCAPED_SIZE = 1024;
constexpr int PET_ESCAPED_SIZE = 600;
constexpr int ESCAPED_NAME_SIZE = 256;
// The mini mail's parts joined before the second escape (id, two '|').
constexpr int MINI_JOINED_SIZE = ESCAPED_SIZE + ESCAPED_NAME_SIZE + 16;
// A title's group mail goes to this number plus the title.
constexpr int TITLE_ADDRESS_BASE = 1024;

constexpr int MINI_SENDER_COUNT = 20;
// Slots below this one are refused as mail items.
constexpr int BAG_FIRST = 8;
constexpr int ITEM_MAY_TRADE = 0x01;
constexpr int PET_STATE_FIELD = 3;
constexpr int PET_MAIL_FORBIDDEN = PLAYER_CARRIED;

constexpr uint8_t COLOR_PET_FIELD = 7, COLOR_PET = 0;
constexpr int ITEM_X = 176, ITEM_Y = 224, ITEM_PRIO = 223;
constexpr int COUNT_X = 174, COUNT_Y = 232;
constexpr int FRAME_PRIO = 223;

constexpr BUTTON_LOOK kPetMailLook{244232, 244234, 244233};
constexpr BUTTON_LOOK kNormalMailLook{245332, 245334, 245333};
constexpr BUTTON_LOOK kSendLook{244251, 244253, 244252};
constexpr BUTTON_LOOK kPrevPetLook{245341, 245343, 245342};
constexpr BUTTON_LOOK kNextPetLook{245338, 245340, 245339};
constexpr int GFX_RULE = 244235;
constexpr int GFX_BACKDROP = 244230, GFX_PET_BACKDROP = 244237;
constexpr int GFX_PANEL = 244231, GFX_PET_PANEL = 244238;
constexpr int GFX_ITEM_SLOT = 243139;
constexpr int PANEL_COLOR = (int)0x80FFFFFF;

const char kGroupName[] = "\xB1\xD7\xB7\xEC \xB8\xDE\xC0\xCF";   // 그룹 메일
const char kHintPetMail[] =
    "\xC6\xEA\xB8\xDE\xC0\xCF\xB7\xCE \xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9.";   // 펫메일로 보냅니다.
const char kHintNormalMail[] =
    "\xC5\xEB\xBB\xF3 \xB8\xDE\xC0\xCF\xB7\xCE \xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9.";   // 통상 메일로 보냅니다.
const char kHintSend[] =
    "\xBC\xB1\xC5\xC3\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBB\xF3\xB4\xEB\xBF\xA1\xB0\xD4 "
    "\xB8\xDE\xC0\xCF\xC0\xBB \xBA\xB8\xB3\xC0\xB4\xCF\xB4\xD9.";   // 선택하고 있는 상대에게 메일을 보냅니다.
const char kHintPet[] = "\xB4\xD9\xB8\xA5 \xC6\xEA\xBF\xA1 \xB8\xDE\xC0\xCF\xC0\xBB \xBF\xC5\xB1\xE2\xB0\xD4 "
                        "\xC7\xD5\xB4\xCF\xB4\xD9.";   // 다른 펫에 메일을 옮기게 합니다.

constexpr CTL_IMAGE_DATA image(int graphicNo, int attrWord = -1) { return charImage(graphicNo, attrWord); }

// Shared by both windows. The entries are alike, so a number from either enum works as long as it
// is below PMW_COUNT.
constexpr std::array<CTL_TEXT_DESC, PMW_COUNT> kTexts = [] {
    std::array<CTL_TEXT_DESC, PMW_COUNT> t{};
    for (auto& d : t)
        d = {0, TEXT_FONT, ""};
    return t;
}();

const std::array<CTL_IMAGE_DATA, MWW_COUNT> kWriteImages = [] {
    std::array<CTL_IMAGE_DATA, MWW_COUNT> t{};
    t[MWW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC);
    t[MWW_PET_MAIL] = image(kPetMailLook.normal);
    t[MWW_SEND] = image(kSendLook.normal);
    t[MWW_RULE] = image(GFX_RULE);
    t[MWW_BACKDROP] = image(GFX_BACKDROP);
    t[MWW_PANEL] = image(GFX_PANEL, PANEL_COLOR);
    return t;
}();

const std::array<CTL_IMAGE_DATA, PMW_COUNT> kPetImages = [] {
    std::array<CTL_IMAGE_DATA, PMW_COUNT> t{};
    t[PMW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC);
    t[PMW_NORMAL_MAIL] = image(kNormalMailLook.normal);
    t[PMW_SEND] = image(kSendLook.normal);
    t[PMW_SLOT_PICTURE] = image(GFX_ITEM_SLOT);
    t[PMW_ITEM_SLOT] = image(GFX_ITEM_SLOT);
    t[PMW_PREV_PET] = image(kPrevPetLook.normal);
    t[PMW_NEXT_PET] = image(kNextPetLook.normal);
    t[PMW_BACKDROP] = image(GFX_PET_BACKDROP);
    t[PMW_PANEL] = image(GFX_PET_PANEL, PANEL_COLOR);
    return t;
}();

// Builds a control table by control number. The entries point into the image table given and into
// kTexts, not into the builder, so t can be copied out and the builder dropped.
template <size_t N> struct CONTROL_TABLE {
    std::array<CONTROL_DESC, N> t{};
    const std::array<CTL_IMAGE_DATA, N>& images;
    constexpr void img(int i, int x, int y, int w, int h, ControlHandler handler)
    {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &images[(size_t)i], handler};
    }
    constexpr void text(int i, int x, int y)
    {
        t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kTexts[(size_t)i], nullptr};
    }
    constexpr void edit(int i, int x, int y)
    {
        // Has no static data; bindMailEdit links the opened window's control to the shared field.
        t[(size_t)i] = {CTL_EDIT, x, y, 170, 120, CTL_ACTIVE, nullptr, handleMailTextClick};
    }
};

const std::array<CONTROL_DESC, MWW_COUNT> kWriteControls = [] {
    CONTROL_TABLE<MWW_COUNT> c{{}, kWriteImages};
    c.img(MWW_CLOSE, 191, 9, 11, 11, handleCloseButton);
    c.edit(MWW_TEXT, 22, 70);
    c.img(MWW_PET_MAIL, 16, 28, 56, 16, handleMailWriteButtons);
    c.img(MWW_SEND, 154, 28, 50, 18, handleMailWriteButtons);
    c.text(MWW_NAME, 21, 48);
    c.img(MWW_RULE, 16, 46, 0, 0, nullptr);
    c.img(MWW_BACKDROP, 0, 0, 0, 0, nullptr);
    c.img(MWW_PANEL, 14, 23, 0, 0, nullptr);
    return c.t;
}();

const std::array<CONTROL_DESC, PMW_COUNT> kPetControls = [] {
    CONTROL_TABLE<PMW_COUNT> c{{}, kPetImages};
    c.img(PMW_CLOSE, 191, 9, 11, 11, handleCloseButton);
    c.edit(PMW_TEXT, 33, 84);
    c.img(PMW_NORMAL_MAIL, 15, 29, 56, 16, handlePetMailButtons);
    c.img(PMW_SEND, 154, 29, 50, 18, handlePetMailButtons);
    c.img(PMW_SLOT_PICTURE, 151, 199, 0, 0, nullptr);
    // Kept inactive: the item slot control shows the same graphic at the same place and also takes
    // the input.
    c.t[PMW_SLOT_PICTURE].active = 0;
    c.img(PMW_ITEM_SLOT, 151, 199, 50, 50, handlePetMailItemSlot);
    c.text(PMW_NAME, 21, 49);
    c.text(PMW_PET_NAME, 16, 199);
    c.img(PMW_PREV_PET, 16, 224, 13, 11, handlePetMailButtons);
    c.img(PMW_NEXT_PET, 66, 224, 13, 11, handlePetMailButtons);
    c.img(PMW_BACKDROP, 0, 0, 0, 0, nullptr);
    c.img(PMW_PANEL, 13, 26, 0, 0, nullptr);
    return c.t;
}();

MAIL_WRITE_WINDOW& st() { return mailWriteWindow; }
EDIT_FIELD& edit() { return mailWriteWindow.mailEdit; }

bool leftDown(int flags) { return (flags & MF_LEFT_DOWN) != 0; }
void sound(int n) { playSe(n, WSND_X); }

// Same partner: kind, entry and group flag.
bool isSameMailTarget(const MAIL_TARGET& a, const MAIL_TARGET& b)
{
    // Pet, item and text are left out on purpose of the comparison, so a kept text comes back
    // whatever was attached to it.
    return a.kind == b.kind && a.entry == b.entry && a.groupFlag == b.groupFlag;
}

bool isPetInStateThree(int pet) { return pet >= 0 && pet < PET_SLOT_COUNT && petTable[pet].state == PET_STATE_FIELD; }

// The pet mail's item let go: its lock down, no item, no pet.
void releaseMailItem()
{
    // The unlock needs the slot number, so it comes before the number is cleared. The pet choice
    // goes too; a caller that only changes the item has to save it and put it back.
    if (mailTarget.itemSlot >= 0)
        unlockItemSlot(mailTarget.itemSlot);
    mailTarget.itemSlot = -1;
    mailTarget.petChoice = -1;
}

void closeIfOpen(int id)
{
    // Only marks the window for closing; it is not removed here.
    if (WINDOW* w = findOpenWindow(id))
        w->flags |= WF_CLOSE;
}

// The pets that may carry mail this frame, in pet order; a choice past
// their count is none.
void scanMailPets()
{
    MAIL_WRITE_WINDOW& s = st();
    // Rebuilt from nothing each time, since pets can leave, change order or become unable to carry
    // between two frames.
    s.mailPetCount = 0;
    s.mailPets = {};
    s.mailPetRows = {};
    std::array<bool, PET_SLOT_COUNT> seen{};
    for (int r = 0; r < MAIL_PET_ROWS; r++) {
        int pet = petOrder[r].index;
        if (pet < 0 || pet >= PET_SLOT_COUNT || !petTable[pet].used || seen[(size_t)pet])
            continue;   // a row naming a pet twice counts it once
        seen[(size_t)pet] = true;
        int eligible = canPetCarryMail(pet);
        // A pet that cannot carry still gets its row, with eligible 0, but no place in mailPets.
        // With rows 2, 0, 2, 4 and pet 0 unable, mailPets is 2, 4 and the count 2.
        s.mailPetRows[(size_t)r] = {pet, eligible};
        if (eligible)
            s.mailPets[(size_t)s.mailPetCount++] = pet;
    }
    // Tested once the new count is known: a choice of 1 with only one pet left becomes -1.
    if (mailTarget.petChoice >= s.mailPetCount)
        mailTarget.petChoice = -1;
}

// Has to follow scanMailPets, which would fill the list again. The numbers in mailPets stay, but
// with a count of 0 chosenPet returns none and the pet mail button goes inactive.
void forbidPetMail()
{
    for (MAIL_PET_ROW& r : st().mailPetRows)
        r.eligible = 0;
    st().mailPetCount = 0;
}

// No pet mail in battle, while the player is carried or during a warp.
bool petMailForbidden()
{
    return procNo == PROC_BATTLE || (playerStatus.stateFlags & PET_MAIL_FORBIDDEN) || isWarping();
}

// The partner's name in its field, or "" for an entry outside its book.
void partnerName(char* out, int size)
{
    int e = mailTarget.entry;
    const char* name = "";
    // Room for the terminator alone, enough for the empty name.
    size_t field = 1;
    switch (mailTarget.kind) {
    case MAIL_KIND_CARD:
        if (e >= 0 && e < ADDRESS_COUNT) {
            name = addressBook[e].name;
            field = sizeof addressBook[e].name;
        }
        break;
    case MAIL_KIND_GUILD:
        if (e >= 0 && e < GUILD_MEMBER_COUNT) {
            name = guildMembers[e].memberName;
            field = sizeof guildMembers[e].memberName;
        }
        break;
    case MAIL_KIND_MINI:
        if (e >= 0 && e < MINI_SENDER_COUNT) {
            name = miniMailSenders[e].name;
            field = sizeof miniMailSenders[e].name;
        }
        break;
    default: break;
    }
    // The smaller of the two sizes bounds the copy, so it passes neither the end of the book's
    // field nor that of the caller's buffer.
    copyTextCut(out, name, std::min((int)field, size));
}

void bindMailEdit(int control)
{
    setFocusEdit(&edit());
    // The control is checked for type and data before the cast. If it does not fit, the field has
    // the focus but no control is linked to it.
    if (CONTROL* c = curControlAt(control); c && c->type == CTL_EDIT && c->data) {
        auto* d = static_cast<CTL_EDIT_DATA*>(c->data);
        d->field = &edit();
        pFocusEditCtl = d;
    }
}

// The text field set up for the window being opened (with the text given),
// focused and bound to its control; the window now holds the text.
void beginWriting(int id, const char* text)
{
    MAIL_WRITE_WINDOW& s = st();
    // The starting text travels in the description. It is cleared again after the set-up, so the
    // description keeps no old text for later calls.
    copyTextCut(s.mailEditDesc.text, text ? text : "", (int)sizeof s.mailEditDesc.text);
    placeEditField(&s.mailEditDesc, pCurWindow->x, pCurWindow->y, EDIT_LINE_SET_UP);
    s.mailEditDesc.text[0] = '\0';
    // One number serves both windows, so the edit control has to stand at the same place in both
    // tables.
    bindMailEdit(PMW_TEXT);
    s.editOwner = id;
    // A copy of the partner, because mailTarget may already name the next one when this window
    // closes. Without it the text would be kept for the wrong partner.
    s.writingFor = MAIL_TARGET{};
    s.writingFor.kind = mailTarget.kind;
    s.writingFor.entry = mailTarget.entry;
    s.writingFor.groupFlag = mailTarget.groupFlag;
}

// The window holding the text keeps it for its partner.
void keepText(int id)
{
    MAIL_WRITE_WINDOW& s = st();
    // A window that has passed the field on must not store the text its successor is writing.
    if (s.editOwner != id)
        return;
    // Filed under the partner the text was begun for: started for card 3 and closed after the
    // target moved to card 5, it is kept for card 3.
    savedMailTarget = s.writingFor;
    savedMailTarget.petChoice = mailTarget.petChoice;
    savedMailTarget.itemSlot = mailTarget.itemSlot;
    copyTextCut(savedMailTarget.text, edit().text, (int)sizeof edit().text);
    // No owner from here on, so a second call for the same window does nothing.
    s.editOwner = 0;
}

// A writing window closed: the one holding the text keeps it and lets the
// item go (a window the other one replaced has neither).
int endWriting(int id)
{
    // The recipient list serves the writing window and closes along with it, even when the text
    // has another owner.
    closeIfOpen(WINDOW_GROUP_MAIL);
    if (st().editOwner != id)
        return 1;
    // Comes before the release, which clears the pet choice and item slot that are stored here.
    keepText(id);
    releaseMailItem();
    return 1;
}

void finishSend()
{
    sound(WSND_PICK);
    // Sets the field up anew in its present place. Closing keeps the field's text, so without this
    // the mail just sent would come back as a draft. The senders read straight from the field, so
    // this must come after the mail was stored.
    initEditField(&edit(), edit().x, edit().y, EDIT_LAYER, EDIT_FONT, EDIT_COLOR, nullptr, EDIT_LINES, EDIT_BYTES,
                  EDIT_PITCH, 0);
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
}

// The send functions index the books without a test of their own, so this has to pass first.
bool validEntry(int kind, int entry)
{
    switch (kind) {
    case MAIL_KIND_CARD: return entry >= 0 && entry < ADDRESS_COUNT;
    case MAIL_KIND_GUILD: return entry >= 0 && entry < GUILD_MEMBER_COUNT;
    case MAIL_KIND_MINI: return entry >= 0 && entry < MINI_SENDER_COUNT;
    default: return false;
    }
}

// The server gets the escaped text, the own box the plain one, which the reading window can show
// as it is.
void sendCardMail(int card, const char* escaped, const char* date, const char* text)
{
    sendMSG(netSocket, card, escaped, 0);
    addMail(card, 1, date, text);
}

void sendMemberMail(int member, const char* escaped, const char* date, const char* text)
{
    // The server and the guild boxes know a member by his key; the index is only his present place
    // in guildMembers.
    int key = guildMembers[member].memberKey;
    sendGML(netSocket, key, escaped, 0);
    addGuildMail(key, 1, date, text);
}

// "PRM" with the sender id, his name and the text, each escaped, and the
// whole escaped once more.
void sendMiniMail(int sender, const char* date, const char* text)
{
    // A text of the field's 287 bytes grows at most threefold: the whole
    // stays within ESCAPED_SIZE.
    char name[ESCAPED_NAME_SIZE], body[ESCAPED_SIZE], joined[MINI_JOINED_SIZE], escaped[ESCAPED_SIZE];
    char plainName[sizeof miniMailSenders[0].name];
    copyTextCut(plainName, miniMailSenders[sender].name, (int)sizeof plainName);
    // Name and text are escaped before the separators go in, so the two '|' added here are told
    // apart from the player's own text. Sender 7 named Ann with the text hi gives "7|Ann|hi",
    // which is then escaped as a whole.
    escapeString(plainName, name, (int)sizeof name);
    escapeString(text, body, (int)sizeof body);
    std::snprintf(joined, sizeof joined, "%d|%s|%s", miniMailSenders[sender].senderId, name, body);
    makeEscapeString(joined, escaped, (int)sizeof escaped);
    sendPRM(netSocket, escaped, 0);
    pushMiniMail(sender, 1, date, text);
}

// One message per chosen recipient of the group shown; 0 when none is chosen.
int sendGroupMail(const char* escaped, const char* date, const char* text)
{
    const GROUP_MAIL_WINDOW& g = groupMailWindow;
    int sent = 0;
    // Bounded by the list's size as well as the count, as both the choice and the recipient are
    // looked up by i.
    for (int i = 0; i < g.groupMailCount && i < GROUP_MAIL_LIST_SIZE; i++) {
        int r = groupMailRecipient(i);
        if (g.groupMailChosen[(size_t)i] != 1 || r < 0)
            continue;
        switch (g.groupMailGroup) {
        case GROUP_MAIL_CARDS: sendCardMail(r, escaped, date, text); break;
        case GROUP_MAIL_MEMBERS: sendMemberMail(r, escaped, date, text); break;
        case GROUP_MAIL_TITLES:
            // One message reaches the whole title: title 5 goes to 1024 + 5 = 1029. The own boxes
            // are kept per member, so the loop stores a copy for everyone holding that title.
            sendGML(netSocket, TITLE_ADDRESS_BASE + r, escaped, 0);
            for (const GUILD_MEMBER& m : guildMembers)
                if (m.used && m.memberNo == r)
                    addGuildMail(m.memberKey, 1, date, text);
            break;
        // Skips the count below, so an unknown group ends as nothing sent.
        default: continue;
        }
        // Counts messages, not people: a title held by twelve members adds 1.
        sent++;
    }
    return sent;
}

int sendNormalMail()
{
    const char* text = edit().text;
    bool group = mailTarget.groupFlag == 1;
    // For a group only a filled list is asked for here; whether anyone in it is chosen shows when
    // sendGroupMail returns 0.
    bool ready =
        text[0] && (group ? groupMailWindow.groupMailCount >= 1 : validEntry(mailTarget.kind, mailTarget.entry));
    // A refusal still returns 1, as the press was dealt with. The window stays open with its text.
    if (!ready) {
        sound(WSND_REFUSE);
        return 1;
    }
    char date[sizeof MAIL_DATA::header];
    formatMailDate(date, (int)sizeof date);
    // Goes its own way because its text is escaped together with name and id, from the plain form.
    // The group flag outranks the kind, so a group mail never ends up here.
    if (!group && mailTarget.kind == MAIL_KIND_MINI) {
        sendMiniMail(mailTarget.entry, date, text);
        finishSend();
        return 1;
    }
    char escaped[ESCAPED_SIZE];
    makeEscapeString(text, escaped, (int)sizeof escaped);
    if (group) {
        if (sendGroupMail(escaped, date, text) == 0) {
            sound(WSND_REFUSE);
            return 1;
        }
    } else if (mailTarget.kind == MAIL_KIND_CARD) {
        sendCardMail(mailTarget.entry, escaped, date, text);
    } else {
        // Only a guild member is left: validEntry refused unknown kinds and the mini mail has
        // returned.
        sendMemberMail(mailTarget.entry, escaped, date, text);
    }
    // Written out after the new mail was added, so the files include it.
    saveMailData();
    saveGuildMailData();
    finishSend();
    return 1;
}

int chosenPet()
{
    // Turns the position into a pet number: with mailPets 2, 4 a choice of 1 gives pet 4. No
    // choice, or one past the count, gives -1.
    int c = mailTarget.petChoice;
    return c >= 0 && c < st().mailPetCount ? st().mailPets[(size_t)c] : -1;
}

int sendPetMail()
{
    int kind = mailTarget.kind, entry = mailTarget.entry;
    // Mini-mail senders cannot be reached by pet; the press is taken without a sound.
    if (kind != MAIL_KIND_CARD && kind != MAIL_KIND_GUILD)
        return 1;
    const char* text = edit().text;
    int pet = chosenPet();
    // A pet in state three can be on the list, where its name has another colour, but it is
    // refused here.
    if (!text[0] || pet < 0 || isPetInStateThree(pet) || !validEntry(kind, entry)) {
        sound(WSND_REFUSE);
        return 1;
    }
    char date[sizeof MAIL_DATA::header];
    formatMailDate(date, (int)sizeof date);
    char escaped[PET_ESCAPED_SIZE];
    makeEscapeString(text, escaped, (int)sizeof escaped);
    if (kind == MAIL_KIND_CARD) {
        // The item is optional: without one the slot goes out as -1.
        sendPMSG(netSocket, entry, pet, mailTarget.itemSlot, escaped, 0);
        addMail(entry, 1, date, text);
    } else {
        int key = guildMembers[entry].memberKey;
        sendPGML(netSocket, key, pet, mailTarget.itemSlot, escaped, 0);
        addGuildMail(key, 1, date, text);
    }
    saveMailData();
    saveGuildMailData();
    finishSend();
    return 1;
}

void fillMailWriteWindow()
{
    bool group = mailTarget.groupFlag == 1;
    char name[CTL_TEXT_SIZE];
    if (group)
        copyTextCut(name, kGroupName, (int)sizeof name);
    else
        partnerName(name, (int)sizeof name);
    setCurText(MWW_NAME, name);
    // Pet mail is offered for a single card or guild member, and only while some pet can carry it.
    setCurActive(MWW_PET_MAIL, !group && mailTarget.kind != MAIL_KIND_MINI && st().mailPetCount != 0);
    // Repeated at every update so that the text field follows the window when it is moved.
    placeEditField(&st().mailEditDesc, pCurWindow->x, pCurWindow->y, EDIT_LINE_MOVE);
}

void fillPetMailWindow()
{
    WINDOW* w = pCurWindow;
    char name[CTL_TEXT_SIZE] = "";
    if (mailTarget.kind == MAIL_KIND_CARD || mailTarget.kind == MAIL_KIND_GUILD)
        partnerName(name, (int)sizeof name);
    setCurText(PMW_NAME, name);
    int pet = chosenPet();
    char petName[sizeof petTable[0].nickname] = "";
    if (pet >= 0) {
        const PET_DATA& p = petTable[pet];
        // The nickname if the pet has one, else its own name, cut to the nickname's size.
        copyTextCut(petName, p.nickname[0] ? p.nickname : p.name, (int)sizeof petName);
    }
    setCurText(PMW_PET_NAME, petName);
    if (CTL_TEXT_DATA* d = curTextData(PMW_PET_NAME))
        d->color = isPetInStateThree(pet) ? COLOR_PET_FIELD : COLOR_PET;
    setCurActive(PMW_SLOT_PICTURE, false);
    int slot = mailTarget.itemSlot;
    // The slot is checked before it is used as an index, and again for an item, since -1 stands
    // for none and the item may be gone by now.
    if (isOwnItemSlot(slot) && itemTable[slot].used) {
        addDispSprite(w->x + ITEM_X, w->y + ITEM_Y, ITEM_PRIO, itemTable[slot].graphicNo, 0, nullptr);
        if (itemTable[slot].count > 0) {
            char count[16];
            std::snprintf(count, sizeof count, "%3d", (int)itemTable[slot].count);
            addText(w->x + COUNT_X, w->y + COUNT_Y, ITEM_COUNT_LAYER, ITEM_COUNT_FONT, ITEM_COUNT_COLOR, count, 0, 0);
        }
    }
    placeEditField(&st().mailEditDesc, w->x, w->y, EDIT_LINE_MOVE);
}

// Goes round the list: with three pets, 2 forward gives 0 and 0 back gives 2. From no choice,
// forward gives the first pet and back the last.
int stepPet(int step)
{
    int n = st().mailPetCount;
    int c = mailTarget.petChoice + step;
    if (c < 0)
        c = n - 1;
    else if (c > n - 1)
        c = 0;
    mailTarget.petChoice = c;
    sound(WSND_MOVE);
    return 1;
}

}   // namespace

void openMailWriteWindow(int kind, int entry, int groupFlag)
{
    // The target is complete before the window opens, as its first update compares it with the
    // kept text's partner. Pet choice and item are not touched here.
    mailTarget.kind = kind;
    mailTarget.entry = entry;
    mailTarget.groupFlag = groupFlag;
    openWindowAnim(WINDOW_MAIL_WRITE, OPEN_FLAGS, OPEN_PLAIN, nullptr);
}

void replyToMail(int kind, int entry)
{
    // An item still attached from an earlier pet mail is unlocked before the target is used for
    // the reply.
    releaseMailItem();
    openMailWriteWindow(kind, entry, 0);
}

// Only forgets pet and item. Unlike releaseMailItem it does not unlock the slot.
void resetMailSelection()
{
    MAIL_WRITE_WINDOW& s = st();
    s.mailPetCount = 0;
    s.mailPets = {};
    s.mailPetRows = {};
    mailTarget.petChoice = -1;
    mailTarget.itemSlot = -1;
}

// Keeps the attached item the same when two slots trade places. For a move from 10 to 12, an item
// at 10 is now at 12 and one at 12 is now at 10; other slots stay.
void moveMailItemSlot(int from, int to)
{
    int& slot = mailTarget.itemSlot;
    if (slot < 0)
        return;
    if (slot == from)
        slot = to;
    else if (slot == to)
        slot = from;
}

int updateMailWriteWindow(int input)
{
    if (!pCurWindow)
        return 1;
    // The opening call: settles which windows stay, then takes the text field.
    if (input == -1) {
        if (mailTarget.groupFlag == 1)
            openWindowAnim(WINDOW_GROUP_MAIL, OPEN_FLAGS, OPEN_PLAIN, nullptr);
        else
            closeIfOpen(WINDOW_GROUP_MAIL);
        closeIfOpen(WINDOW_PET_MAIL);
        // Normal mail carries no item, so one left from the pet mail window is unlocked.
        releaseMailItem();
        // A kept text returns only for the same partner; anyone else starts with an empty field.
        bool same = isSameMailTarget(mailTarget, savedMailTarget);
        beginWriting(WINDOW_MAIL_WRITE, same ? savedMailTarget.text : nullptr);
    }
    scanMailPets();
    // After the scan and before the fill: the scan would undo it, and the fill reads the count for
    // the pet mail button.
    if (petMailForbidden())
        forbidPetMail();
    fillMailWriteWindow();
    if (mailTarget.groupFlag != 1)
        closeIfOpen(WINDOW_GROUP_MAIL);
    return 1;
}

int updatePetMailWindow(int input)
{
    if (!pCurWindow)
        return 1;
    if (input == -1) {
        if (WINDOW* w = findOpenWindow(WINDOW_MAIL_WRITE)) {
            // Stores the draft while the field still holds it. This also takes the ownership away,
            // so the normal window's close handler leaves the new text and item alone.
            keepText(WINDOW_MAIL_WRITE);
            w->flags |= WF_CLOSE;
        }
        // The choice below needs a fresh count. The first pet is preselected, so mail can be sent
        // without using the arrows.
        scanMailPets();
        mailTarget.petChoice = st().mailPetCount > 0 ? 0 : -1;
        beginWriting(WINDOW_PET_MAIL, nullptr);
    }
    scanMailPets();
    // Without a pet to carry the mail the window closes itself, also when the last one drops out
    // while the player writes.
    if (st().mailPetCount == 0) {
        pCurWindow->flags |= WF_CLOSE;
        return 1;
    }
    fillPetMailWindow();
    if (mailTarget.groupFlag != 1)
        closeIfOpen(WINDOW_GROUP_MAIL);
    return 1;
}

int closeMailWriteWindow() { return endWriting(WINDOW_MAIL_WRITE); }

int closePetMailWindow() { return endWriting(WINDOW_PET_MAIL); }

int handleMailTextClick(int index, int flags)
{
    if (!leftDown(flags))
        return 0;
    CONTROL* c = curControlAt(index);
    // A click in the field already in focus changes nothing and makes no sound, but it is still
    // taken.
    if (c && c->data != pFocusEditCtl) {
        // The text stays: the chat line only had the focus for a while.
        bindMailEdit(index);
        sound(WSND_MOVE);
    }
    return 1;
}

int handleMailWriteButtons(int index, int flags)
{
    if (index == MWW_PET_MAIL) {
        showCurButton(index, flags, kPetMailLook.normal, kPetMailLook.over, kPetMailLook.held, kHintPetMail);
        if (!leftDown(flags))
            return 0;
        openWindowAnim(WINDOW_PET_MAIL, OPEN_FLAGS, OPEN_PLAIN, nullptr);
        // The item window opens alongside, so that an item can be dragged into the mail's slot.
        openWindowAnim(WINDOW_ITEMS, OPEN_FLAGS, OPEN_PLAIN, nullptr);
        sound(WSND_MOVE);
        return 1;
    }
    // The send button is the only other control with this handler.
    showCurButton(index, flags, kSendLook.normal, kSendLook.over, kSendLook.held, kHintSend);
    return leftDown(flags) ? sendNormalMail() : 0;
}

int handlePetMailButtons(int index, int flags)
{
    switch (index) {
    case PMW_NORMAL_MAIL:
        showCurButton(index, flags, kNormalMailLook.normal, kNormalMailLook.over, kNormalMailLook.held,
                      kHintNormalMail);
        if (!leftDown(flags))
            return 0;
        // The target stays as it is, so the normal window opens for the same partner.
        if (pCurWindow)
            pCurWindow->flags |= WF_CLOSE;
        openWindowAnim(WINDOW_MAIL_WRITE, OPEN_FLAGS, OPEN_PLAIN, nullptr);
        sound(WSND_MOVE);
        return 1;
    case PMW_SEND:
        showCurButton(index, flags, kSendLook.normal, kSendLook.over, kSendLook.held, kHintSend);
        return leftDown(flags) ? sendPetMail() : 0;
    case PMW_PREV_PET:
        showCurButton(index, flags, kPrevPetLook.normal, kPrevPetLook.over, kPrevPetLook.held, kHintPet);
        return leftDown(flags) ? stepPet(-1) : 0;
    case PMW_NEXT_PET:
        showCurButton(index, flags, kNextPetLook.normal, kNextPetLook.over, kNextPetLook.held, kHintPet);
        return leftDown(flags) ? stepPet(1) : 0;
    default: return 0;
    }
}

int handlePetMailItemSlot(int index, int flags)
{
    int took = 0;
    // Something other than an item is carried: its flags are removed, so it can neither be dropped
    // here nor light the frame below, and the input counts as taken.
    if ((flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) && getDragSourceKind() != DRAG_ITEM) {
        flags &= ~(MF_DRAG_OVER | MF_PICKUP_INSIDE);
        took = 1;
    }
    if (flags & MF_PICKUP_INSIDE) {
        int slot = getDragSourceIndex();
        // Accepts an own item from the bag slots that may be traded; the slot test guards the
        // table lookup after it.
        if (isOwnItemSlot(slot) && slot >= BAG_FIRST && (itemTable[slot].flags & ITEM_MAY_TRADE)) {
            // Saved over releaseMailItem, which clears the pet choice too. The old item is
            // unlocked before the new one is locked, so dropping the same item again leaves it
            // locked.
            int pet = mailTarget.petChoice;
            releaseMailItem();
            mailTarget.petChoice = pet;
            mailTarget.itemSlot = slot;
            lockItemSlot(slot);
        } else {
            sound(WSND_REFUSE);
        }
        // The carry ends whether the item was accepted or refused.
        finishCarry();
        took = 1;
    } else if (leftDown(flags) && mailTarget.itemSlot >= 0) {
        // Pressing on the filled slot takes the item out again and onto the pointer. Slot and pet
        // are read first, because the release clears both.
        int slot = mailTarget.itemSlot;
        int pet = mailTarget.petChoice;
        beginItemDrag(slot, 1);
        releaseMailItem();
        mailTarget.petChoice = pet;
        sound(WSND_MOVE);
        took = 1;
    }
    const CONTROL* c = curControlAt(index);
    if (c && pCurWindow && (flags & (MF_OVER | MF_DRAG_OVER))) {
        int x = pCurWindow->x + c->x, y = pCurWindow->y + c->y;
        // The frame lies one pixel outside the control: for the slot of 50 at x 151 it runs from
        // 150 to 202.
        addDispBox(x - 1, y - 1, x + c->w + 1, y + c->h + 1, FRAME_PRIO, hoverBlinkColor, 0);
    }
    return took;
}

void installMailWriteWindows()
{
    mailTarget = {};
    savedMailTarget = {};
    mailWriteWindow = {};
    EDIT_LINE_DESC& e = mailWriteWindow.mailEditDesc;
    // Set after the reset above, which would clear it. The description points into the same
    // global, so the field's address holds for the whole run.
    e.field = &mailWriteWindow.mailEdit;
    e.x = EDIT_X;
    e.y = EDIT_Y;
    e.layer = EDIT_LAYER;
    e.font = EDIT_FONT;
    e.color = EDIT_COLOR;
    e.lineCount = EDIT_LINES;
    e.bytesPerLine = EDIT_BYTES;
    e.lineSpacing = EDIT_PITCH;
    // Lets the shared edit code know the mail text field.
    editState.pMailTextField = &mailWriteWindow.mailEdit;
    // Neither window has a draw function of its own; their updates fill the controls and add the
    // item's picture.
    installWindowDesc(WINDOW_MAIL_WRITE, kWriteControls.data(), MWW_COUNT, updateMailWriteWindow, nullptr,
                      closeMailWriteWindow);
    installWindowDesc(WINDOW_PET_MAIL, kPetControls.data(), PMW_COUNT, updatePetMailWindow, nullptr,
                      closePetMailWindow);
}
