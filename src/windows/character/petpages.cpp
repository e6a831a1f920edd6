/*
 * Runs the three pet pages (status, detail, skills) as three windows over one shared state,
 * petWindows, so a switch of page keeps the shown row and the name being edited. On each update
 * runPage settles which pet is shown, reloads the name copy when the row or the pets' keys change,
 * and asks the window to close when the row is empty; a fill function then writes that pet's
 * record into the controls. The handlers mostly send a request and leave petTable as it is, so a
 * result shows only once the record itself changes. The constant tables lay out the controls, and
 * installPetPages must run before the skill page can show its numbers.
 */
#include "windows/character/petpages.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/gamedata.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/petlist.h"

namespace {

constexpr int TEXT_FONT = 12;
constexpr int NAME_COLOR = 0;
constexpr int NAME_COLOR_CHANGED = 6;
constexpr int SND_SWITCH = 56;
constexpr int SND_RELEASE = 79;
constexpr int HEALTH_GRAPHIC = 243220;
constexpr int HEALTH_GRADES = 5;
// Used both for the row backgrounds of the skill page and for the half-transparent row that
// follows the mouse in a drag.
constexpr int TECH_ROW_GRAPHIC = 243127;
constexpr int DRAG_LAYER = 5;
constexpr int DRAG_PRIO = 230;

// Each page: its id, its name and page-counter texts, its title-bar area.
struct PAGE_ROW {
    int id;
    int nameText;
    int pageNoText;
};
// The position in this table is the page number 0-2. The button graphics, the help texts, the
// backgrounds and the controls from PP_PAGE on are indexed by the same number, so a change of
// order here has to be made in all of them.
constexpr std::array<PAGE_ROW, PET_PAGES> kPages{{
    {WINDOW_PET_STATUS, PST_NAME, PST_PAGE_NO},
    {WINDOW_PET_DETAIL, PDT_NAME, PDT_PAGE_NO},
    {WINDOW_PET_SKILLS, PSK_NAME, PSK_PAGE_NO},
}};

// The page buttons: on the page itself, elsewhere, under the mouse; their help.
constexpr std::array<int, PET_PAGES> kPageButtonsOwn{244469, 243076, 244466};
constexpr std::array<int, PET_PAGES> kPageButtonsNormal{244468, 243075, 244465};
constexpr std::array<int, PET_PAGES> kPageButtonsOver{244470, 243077, 244467};
constexpr std::array<const char*, PET_PAGES> kPageHelp{
    "\xC6\xEA\xC0\xC7 \xBB\xF3\xC5\xC2 \xC0\xA9\xB5\xB5\xBF\xEC\xB7\xCE \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9.",
    "\xC6\xEA\xC0\xC7 \xBB\xF3\xBC\xBC\xC1\xA4\xBA\xB8 \xC0\xA9\xB5\xB5\xBF\xEC\xB7\xCE "
    "\xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9.",
    "\xC6\xEA\xC0\xC7 \xBD\xBA\xC5\xB3 \xC0\xA9\xB5\xB5\xBF\xEC\xB7\xCE \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9.",
};
// 펫의 상태 윈도우로 바꿉니다. / 펫의 상세정보 윈도우로 바꿉니다. / 펫의 스킬 윈도우로 바꿉니다.

const char kHelpRename[] = "\xC0\xCC \xC6\xEA\xC0\xC7 \xC0\xCC\xB8\xA7\xC0\xBB \xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF"
                           "\xB4\xD9.";   // 이 펫의 이름을 변경합니다.
const char kHelpRelease[] = "\xC0\xCC \xC6\xEA\xC0\xBB \xB9\xF6\xB8\xB3\xB4\xCF\xB4\xD9.";   // 이 펫을 버립니다.
const char kHelpStep[] = "\xC6\xE4\xC0\xCC\xC1\xF6\xB8\xA6 \xB9\xD9\xB2\xDF\xB4\xCF\xB4\xD9.";   // 페이지를 바꿉니다.
const char kHelpStat[] = "\xC0\xCC \xBD\xBA\xC5\xD7\xC0\xCC\xC5\xCD\xBD\xBA\xBF\xA1 \xC6\xF7\xC0\xCE\xC6\xAE\xB8\xA6 "
                         "\xC7\xD2\xB4\xE7\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 스테이터스에 포인트를 할당합니다.

// Buttons: normal, under the mouse, held.
struct BUTTON_LOOK {
    int normal, over, held;
};
constexpr BUTTON_LOOK kRenameLook{243054, 243056, 243055};
constexpr BUTTON_LOOK kReleaseLook{244471, 244473, 244472};
constexpr BUTTON_LOOK kPrevLook{243030, 243032, 243031};
constexpr BUTTON_LOOK kNextLook{243033, 243035, 243034};
constexpr BUTTON_LOOK kStatLook{243003, 243005, 243005};
constexpr BUTTON_LOOK kUpLook{243090, 243092, 243091};
constexpr BUTTON_LOOK kDownLook{243093, 243095, 243094};

// The detail page's further numbers: record words in control order.
constexpr std::array<int, PET_MORE_NUMBERS> kMoreWords{27, 29, 28, 30, 21, 24, 22, 25, 23, 26, 15, 18, 16, 19, 17};

// An id that is not one of the three pages gives page 0, so the result can always index kPages.
int pageOf(int id)
{
    for (int i = 0; i < PET_PAGES; i++)
        if (kPages[(size_t)i].id == id)
            return i;
    return 0;
}

// With no current window the id 0 is looked up, which goes through pageOf's fallback unless a page
// has that id.
const PAGE_ROW& currentPage() { return kPages[(size_t)pageOf(pCurWindow ? pCurWindow->id : 0)]; }

void showLook(int index, int flags, const BUTTON_LOOK& look, const char* help)
{
    showCurButton(index, flags, look.normal, look.over, look.held, help);
}

bool nameFieldFocused() { return pFocusEdit == &petWindows.nameField; }

// The edit field set up afresh with the name copy, at the page's place.
void setUpNameField()
{
    // The text has to be in nameEdit before placeEditField runs with EDIT_LINE_SET_UP. Callers
    // therefore refresh nameCopy first when the pet may have changed. Without a current window
    // only the text is prepared.
    PET_WINDOWS& s = petWindows;
    copyTextFit(s.nameEdit.text, sizeof s.nameEdit.text, s.nameCopy);
    if (pCurWindow)
        placeEditField(&s.nameEdit, pCurWindow->x, pCurWindow->y, EDIT_LINE_SET_UP);
}

void loadNameCopy()
{
    // An empty row gives an empty name; petAtRow returns null for it and petShownName must not be
    // reached.
    const PET_DATA* p = petAtRow(petWindows.shownRow);
    copyTextFit(petWindows.nameCopy, sizeof petWindows.nameCopy, p ? petShownName(*p) : "");
}

// Compares row by row, so two pets that trade places count as a change just as a new or lost pet
// does.
bool keysChanged()
{
    for (int r = 0; r < PET_ROWS; r++)
        if (petOrder[r].key != petWindows.petKeys[(size_t)r])
            return true;
    return false;
}

void rememberKeys()
{
    for (int r = 0; r < PET_ROWS; r++)
        petWindows.petKeys[(size_t)r] = petOrder[r].key;
}

void clearTechDrag()
{
    petWindows.techDragRow = -1;
    petWindows.techTargetRow = -1;
    petWindows.techDragOn = 0;
}

void setNumber(int index, const char* fmt, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, fmt, value);
    setCurText(index, text);
}

void setPair(int index, const char* fmt, int a, int b)
{
    char text[32];
    std::snprintf(text, sizeof text, fmt, a, b);
    setCurText(index, text);
}

void setRange(int first, int count, bool on)
{
    for (int i = 0; i < count; i++)
        setCurActive(first + i, on);
}

// The name text and the rename button, shared by the three pages.
void showName(const PAGE_ROW& page, const PET_DATA& p)
{
    // nameCopy is the one name all pages show. While the field has the focus, the typed text flows
    // from nameField into nameCopy on each update and the static text is hidden, so that the two
    // do not overlap. Once the focus is gone, the text control shows nameCopy, which still holds
    // what was typed.
    PET_WINDOWS& s = petWindows;
    if (nameFieldFocused()) {
        setCurActive(page.nameText, false);
        copyTextFit(s.nameCopy, sizeof s.nameCopy, s.nameField.text);
        if (pCurWindow)
            placeEditField(&s.nameEdit, pCurWindow->x, pCurWindow->y, EDIT_LINE_REPLACE);
    } else {
        setCurActive(page.nameText, true);
        setCurText(page.nameText, s.nameCopy);
    }
    // Compared with the record's nickname, or its name when there is none. A difference colours
    // the text and brings up the rename button, so both last until the record carries the new name
    // or nameCopy is reloaded.
    bool same = std::strcmp(s.nameCopy, petShownName(p)) == 0;
    if (CTL_TEXT_DATA* d = curTextData(page.nameText))
        d->color = (uint8_t)(same ? NAME_COLOR : NAME_COLOR_CHANGED);
    setCurActive(PP_RENAME, !same);
}

// The steps every page takes each frame; the pet shown, or null when its
// row holds none (the page then asks to close).
const PET_DATA* runPage(int input)
{
    PET_WINDOWS& s = petWindows;
    const PAGE_ROW& page = currentPage();
    // An input of -1 starts the page. Copying shownRow, the name and the keys here keeps the two
    // change checks below from firing merely because the page has just opened.
    if (input == -1) {
        s.lastShownRow = s.shownRow;
        loadNameCopy();
        rememberKeys();
    }
    // The row can be changed from outside the page, for instance through setPetWindowRow, so it is
    // compared on each update instead of trusting the step buttons to announce it.
    if (s.shownRow != s.lastShownRow) {
        s.lastShownRow = s.shownRow;
        loadNameCopy();
        setCurText(page.nameText, s.nameCopy);
        // A name typed for the pet shown before is not kept for this one.
        if (nameFieldFocused())
            setUpNameField();
    }
    // The order matters: loadNameCopy must come before setUpNameField, which copies nameCopy into
    // the edit field. Clearing petListChanged keeps the reload from repeating on each update,
    // which would wipe out a name while it is being typed.
    if (keysChanged() || s.petListChanged) {
        loadNameCopy();
        rememberKeys();
        s.petListChanged = 0;
        setUpNameField();
    }
    const PET_DATA* p = petAtRow(s.shownRow);
    if (!p) {
        // Testing WF_CLOSE first makes the closing sound play once, even if the page is updated
        // again before it goes away.
        if (pCurWindow && !(pCurWindow->flags & WF_CLOSE)) {
            pCurWindow->flags |= WF_CLOSE;
            playSe(WSND_CLOSE, WSND_X);
        }
        return nullptr;
    }
    showName(page, *p);
    // Rows count from 0 but are shown from 1: row 0 reads "1/5" and row 4 reads "5/5".
    setPair(page.pageNoText, "%d/%d", s.shownRow + 1, PET_ROWS);
    return p;
}

void setFigure(int index, int graphicNo, int direction)
{
    CONTROL* c = curControlAt(index);
    // The type is checked before the cast below, because data is only a CTL_ANIM_DATA for an
    // animation control. A control whose task does not exist yet is left alone and gets its figure
    // on a later update.
    if (!c || c->type != CTL_ANIM || !c->data)
        return;
    if (ACTION* t = static_cast<CTL_ANIM_DATA*>(c->data)->task) {
        t->animNo = graphicNo;
        t->dir = direction;
    }
}

void fillStatus(const PET_DATA& p)
{
    // Stops before the bars, whose segments are set one by one by showPetBar at the end.
    setRange(PST_HEALTH, PST_BAR - PST_HEALTH, true);
    char text[40];
    // -1 stands for no second number; a dash is printed in its place, padded to keep the width of
    // the eight-digit form.
    if (p.valueK8 == -1)
        std::snprintf(text, sizeof text, "%8d/       -", p.valueK7);
    else
        std::snprintf(text, sizeof text, "%8d/%8d", p.valueK7, p.valueK8);
    setCurText(PST_EXP, text);
    setPair(PST_LP, "%5d/%5d", p.lp, p.maxLp);
    setPair(PST_FP, "%5d/%5d", p.fp, p.maxFp);
    setCurTextGbk(PST_FAMILY, petFamilyName(p.valueK21));
    setNumber(PST_VALUE, "%3d", p.valueK10[5]);
    setNumber(PST_SLOTS, "%2d", p.valueK20);
    setNumber(PST_LEVEL, "%3d", p.level);
    setFigure(PST_FIGURE, p.graphicNo, petWindows.direction);
    int grade = getHealthGrade(p.health);
    // A grade outside 0-4 falls back to the first graphic, so that no unrelated graphic number is
    // ever reached.
    setCurGraphic(PST_HEALTH, HEALTH_GRAPHIC + (grade >= 0 && grade < HEALTH_GRADES ? grade : 0));
    for (int b = 0; b < PET_BARS; b++)
        showPetBar(PST_BAR + PET_BAR_SEGMENTS * b, b, p.valueK16[b]);
}

void fillDetail(const PET_DATA& p)
{
    // Starts one past the name because showName has already decided in this update whether the
    // name text is visible; switching it on here would put it back under the edit field.
    setRange(PDT_NAME + 1, PDT_BACK - PDT_NAME - 1, true);
    setNumber(PDT_LEVEL, "%3d", p.level);
    setPair(PDT_LP, "%4d/%4d", p.lp, p.maxLp);
    setPair(PDT_FP, "%4d/%4d", p.fp, p.maxFp);
    setNumber(PDT_POINTS, "%3d", p.points);
    setNumber(PDT_VALUE, "%3d", p.valueK10[5]);
    setNumber(PDT_SLOTS, "%3d", p.valueK20);
    // Server values: summed wide, so that no sum overflows.
    int64_t total = p.points;
    for (int k = 0; k < PET_STATS; k++) {
        setNumber(PDT_STAT + k, "%3d", p.valueP1[k]);
        total += p.valueP1[k];
    }
    // A stat can be raised only while points remain and it is below half of all points, spent and
    // unspent. With 2 points left and stats that sum to 20, total is 22 and the limit 11: a stat
    // of 10 keeps its button, one of 11 loses it. The division rounds down, so a total of 23 gives
    // the same limit. This needs the finished total, hence the second loop.
    for (int k = 0; k < PET_STATS; k++)
        setCurActive(PDT_STAT_BUTTON + k, p.points > 0 && p.valueP1[k] < total / 2);
    for (int i = 0; i < PET_MORE_NUMBERS; i++)
        setNumber(PDT_MORE + i, "%3d", petRecordWord(p, kMoreWords[(size_t)i]));
}

void fillSkills(const PET_DATA& p)
{
    // Clamped to 0-10, as the value comes from the record and the page has ten rows.
    int slots = p.valueK20 < 0 ? 0 : p.valueK20 > PET_TECH_ROWS ? PET_TECH_ROWS : p.valueK20;
    for (int k = 0; k < PET_TECH_ROWS; k++) {
        // The background depends on the slot count, but the name and number depend on whether a
        // technique is there, so a free slot shows as an empty row.
        setCurActive(PSK_ROW + k, k < slots);
        int t = petTechOfRow(p, k);
        bool shown = t >= 0;
        setCurActive(PSK_TECH_NAME + k, shown);
        setCurActive(PSK_TECH_NO + k, shown);
        std::array<char, 8>& number = petWindows.techNumbers[(size_t)k];
        // Emptied first, because the digit control keeps pointing at this buffer and would
        // otherwise still refer to the number of a technique that is gone.
        number[0] = '\0';
        if (!shown)
            continue;
        setCurText(PSK_TECH_NAME + k, p.techs[t].name);
        std::snprintf(number.data(), number.size(), "%3d", p.techs[t].valueT5);
    }
    // The description is hidden on each update; onPetTechRow switches the lines on again while the
    // mouse is over a row with a technique.
    setRange(PSK_TEXT, PET_TEXT_LINES, false);
    // A drag that ended without telling the page (cancelled elsewhere).
    if (petWindows.techDragOn && getDragSourceKind() != PET_TECH_DRAG)
        clearTechDrag();
}

// One frame of a page: the shared steps, then the page's contents, or its
// value controls hidden when its pet is gone.
int updatePage(int input, int hideFirst, int hideEnd, void (*fill)(const PET_DATA&))
{
    // runPage has to come first: it sets the name and page counter and tells whether there is a
    // record to fill from. On null the range from hideFirst up to, but not including, hideEnd is
    // hidden, which leaves the background from hideEnd on visible.
    const PET_DATA* p = runPage(input);
    if (p)
        fill(*p);
    else
        setRange(hideFirst, hideEnd - hideFirst, false);
    return 1;
}

void techDragCallback(int code, int flags, int row)
{
    // Any code other than a frame means that the drag is over, whatever its outcome, so the row
    // state is dropped.
    if (code != DRAG_CB_FRAME) {
        clearTechDrag();
        return;
    }
    // A right press during the drag starts it again as a click pick-up with the same kind, row and
    // callback, so onPetTechRow can treat the drop in the same way.
    if (flags & MF_RIGHT_DOWN) {
        cancelDrag();
        pickUpByClick(PET_TECH_DRAG, row, mouse.x, mouse.y, techDragCallback);
    }
    setCursorShape(CURSOR_CLICKABLE, 0);
}

constexpr CTL_IMAGE_DATA image(int g, int attrWord = -1) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, attrWord}; }

constexpr CTL_IMAGE_DATA kCloseImage = image(243001);
constexpr std::array<CTL_IMAGE_DATA, PET_PAGES> kPageImages{image(kPageButtonsNormal[0]), image(kPageButtonsNormal[1]),
                                                            image(kPageButtonsNormal[2])};
constexpr std::array<CTL_IMAGE_DATA, PET_PAGES> kOwnPageImages{image(kPageButtonsOwn[0]), image(kPageButtonsOwn[1]),
                                                               image(kPageButtonsOwn[2])};
constexpr CTL_IMAGE_DATA kRenameImage = image(kRenameLook.normal);
constexpr CTL_IMAGE_DATA kReleaseImage = image(kReleaseLook.normal);
constexpr CTL_IMAGE_DATA kPrevImage = image(kPrevLook.normal);
constexpr CTL_IMAGE_DATA kNextImage = image(kNextLook.normal);
constexpr CTL_IMAGE_DATA kHealthImage = image(HEALTH_GRAPHIC);
constexpr CTL_IMAGE_DATA kBarImage = image(243151);
constexpr CTL_IMAGE_DATA kStatImage = image(kStatLook.normal);
constexpr CTL_IMAGE_DATA kUpImage = image(kUpLook.normal);
constexpr CTL_IMAGE_DATA kDownImage = image(kDownLook.normal);
constexpr CTL_IMAGE_DATA kTechRowImage = image(TECH_ROW_GRAPHIC);
constexpr CTL_IMAGE_DATA kFrameImage = image(244460);
constexpr CTL_IMAGE_DATA kPanelImage = image(244461, (int)0x80FFFFFF);   // half alpha
constexpr std::array<CTL_IMAGE_DATA, PET_PAGES> kPageBacks{image(244463), image(244464), image(244462)};
constexpr CTL_ANIM_DESC kFigure{0, 0};
constexpr CTL_TEXT_DESC kText{NAME_COLOR, TEXT_FONT, ""};

// The digit controls point at the technique numbers of petWindows (set by
// the install).
std::array<CTL_DIGITS_DATA, PET_TECH_ROWS> techNumberData{};

template <size_t N> using Table = std::array<CONTROL_DESC, N>;

// Builds a control table at start-up. Entries that are never set stay zeroed, so each index below
// N needs a call. shared() takes three consecutive indexes from back on for the backgrounds and
// the last index, N - 1, for the title bar; each page's control enum has to leave those places
// free.
template <size_t N> struct TableMaker {
    Table<N> t{};
    void set(int i, int type, int x, int y, int w, int h, const void* data, ControlHandler handler)
    {
        t[(size_t)i] = {type, x, y, w, h, CTL_ACTIVE, data, handler};
    }
    void text(int i, int x, int y) { set(i, CTL_TEXT, x, y, 0, 0, &kText, nullptr); }
    // The controls every page has; page is 0-2, back the first background.
    void shared(int page, int back)
    {
        set(PP_EDIT, CTL_EDIT, PET_NAME_EDIT_X, PET_NAME_EDIT_Y, 96, 12, nullptr, onPetPageNameEdit);
        set(PP_CLOSE, CTL_IMAGE, 225, 9, 11, 11, &kCloseImage, handleCloseButton);
        constexpr std::array<std::array<int, 2>, PET_PAGES> place{{{80, 275}, {133, 276}, {186, 275}}};
        // The button of the page itself gets its own graphic and no handler, so pressing it cannot
        // close and reopen the page.
        for (int b = 0; b < PET_PAGES; b++)
            set(PP_PAGE + b, CTL_IMAGE, place[(size_t)b][0], place[(size_t)b][1], 35, 25,
                b == page ? &kOwnPageImages[(size_t)b] : &kPageImages[(size_t)b],
                b == page ? nullptr : onPetPageSwitch);
        set(PP_RENAME, CTL_IMAGE, 187, 28, 32, 16, &kRenameImage, onPetPageRename);
        set(PP_RELEASE, CTL_IMAGE, 175, 253, 49, 15, &kReleaseImage, onPetPageRelease);
        set(PP_PREV, CTL_IMAGE, 21, 253, 18, 18, &kPrevImage, onPetPageStep);
        set(PP_NEXT, CTL_IMAGE, 65, 253, 18, 18, &kNextImage, onPetPageStep);
        set(back, CTL_IMAGE, 0, 0, 0, 0, &kPageBacks[(size_t)page], nullptr);
        set(back + 1, CTL_IMAGE, 0, 0, 0, 0, &kFrameImage, nullptr);
        set(back + 2, CTL_IMAGE, 0, 0, 0, 0, &kPanelImage, nullptr);
        set((int)N - 1, CTL_AREA, 250, 0, 20, 130, nullptr, handleTitleBar);
    }
};

const Table<PST_COUNT> kStatusControls = [] {
    TableMaker<PST_COUNT> m;
    m.shared(0, PST_BACK);
    m.text(PST_NAME, PET_NAME_EDIT_X, PET_NAME_EDIT_Y);
    m.set(PST_HEALTH, CTL_IMAGE, 196, 56, 0, 0, &kHealthImage, nullptr);
    m.text(PST_LEVEL, 150, 52);
    m.text(PST_FAMILY, 66, 52);
    m.text(PST_LP, 96, 84);
    m.text(PST_FP, 96, 100);
    m.text(PST_EXP, 66, 116);
    m.text(PST_VALUE, 196, 132);
    m.text(PST_SLOTS, 196, 148);
    m.text(PST_PAGE_NO, 112, 257);
    m.set(PST_FIGURE, CTL_ANIM, 76, 225, 0, 0, &kFigure, nullptr);
    // Segments lie 6 pixels apart and bars 16: segment 9 of bar 3 is at x 157 + 54 = 211, y 166 +
    // 48 = 214. The index order must match what showPetBar expects, ten consecutive controls per
    // bar.
    for (int b = 0; b < PET_BARS; b++)
        for (int s = 0; s < PET_BAR_SEGMENTS; s++)
            m.set(PST_BAR + PET_BAR_SEGMENTS * b + s, CTL_IMAGE, 157 + 6 * s, 166 + 16 * b, 0, 0, &kBarImage, nullptr);
    m.set(PST_TURN, CTL_TRACKER, 19, 132, 114, 110, nullptr, onPetFigureTurn);
    return m.t;
}();

const Table<PDT_COUNT> kDetailControls = [] {
    TableMaker<PDT_COUNT> m;
    m.shared(1, PDT_BACK);
    for (int k = 0; k < PET_STATS; k++) {
        m.set(PDT_STAT_BUTTON + k, CTL_IMAGE, 61, 113 + 15 * k, 10, 10, &kStatImage, onPetStatButton);
        m.text(PDT_STAT + k, 75, 112 + 15 * k);
    }
    m.text(PDT_NAME, PET_NAME_EDIT_X, PET_NAME_EDIT_Y);
    m.text(PDT_LEVEL, 150, 52);
    m.text(PDT_LP, 96, 68);
    m.text(PDT_FP, 96, 84);
    m.text(PDT_PAGE_NO, 112, 257);
    m.text(PDT_POINTS, 75, 190);
    m.text(PDT_VALUE, 200, 190);
    m.text(PDT_SLOTS, 200, 206);
    for (int i = 0; i < PET_MORE_NUMBERS; i++)
        m.text(PDT_MORE + i, 120 + 45 * (i / 5), 112 + 15 * (i % 5));
    return m.t;
}();

const Table<PSK_COUNT> kSkillControls = [] {
    TableMaker<PSK_COUNT> m;
    m.shared(2, PSK_BACK);
    m.set(PSK_UP, CTL_IMAGE, 225, 50, 11, 11, &kUpImage, onPetSkillScroll);
    m.set(PSK_DOWN, CTL_IMAGE, 225, 195, 11, 11, &kDownImage, onPetSkillScroll);
    m.text(PSK_NAME, PET_NAME_EDIT_X, PET_NAME_EDIT_Y);
    m.text(PSK_PAGE_NO, 112, 257);
    for (int k = 0; k < PET_TECH_ROWS; k++) {
        m.text(PSK_TECH_NAME + k, 20, 50 + 16 * k);
        // Only the address is stored here; the element is filled later by installPetPages, so
        // techNumberData must remain a static array.
        m.set(PSK_TECH_NO + k, CTL_DIGITS, 201, 51 + 16 * k, 0, 0, &techNumberData[(size_t)k], nullptr);
        m.set(PSK_ROW + k, CTL_IMAGE, 17, 48 + 16 * k, 206, 15, &kTechRowImage, onPetTechRow);
    }
    for (int i = 0; i < PET_TEXT_LINES; i++)
        m.text(PSK_TEXT + i, 25, 213 + 12 * i);
    return m.t;
}();

int shownPet() { return petOfRow(petWindows.shownRow); }

}   // namespace

// Maps a flat word number to three arrays of the record: 15-20 to valueK10, 21-26 to valueP10,
// 27-30 to valueP6. Word 25, for example, is valueP10[4]. Any other number gives 0.
int petRecordWord(const PET_DATA& p, int word)
{
    if (word >= 15 && word <= 20)
        return p.valueK10[word - 15];
    if (word >= 21 && word <= 26)
        return p.valueP10[word - 21];
    if (word >= 27 && word <= 30)
        return p.valueP6[word - 27];
    return 0;
}

// Rows and techniques are numbered separately: techOrder turns a displayed row into an index of
// techs. The index is range-checked because it comes from the record, and an unused technique
// counts as an empty row, so a result of 0 or more can be used on techs directly.
int petTechOfRow(const PET_DATA& p, int k)
{
    if (k < 0 || k >= PET_TECH_ROWS)
        return -1;
    int t = p.techOrder[k].index;
    if (t < 0 || t >= PET_TECH_ROWS)
        return -1;
    return p.techs[t].used ? t : -1;
}

int updatePetStatusWindow(int input)
{
    // Forgets a technique drag that the skill page may have left in the shared state.
    if (input == -1)
        clearTechDrag();
    return updatePage(input, PST_HEALTH, PST_BACK, fillStatus);
}

int updatePetDetailWindow(int input)
{
    if (input == -1)
        playSe(SND_SWITCH, WSND_X);
    return updatePage(input, PDT_STAT_BUTTON, PDT_BACK, fillDetail);
}

int updatePetSkillWindow(int input)
{
    if (input == -1)
        playSe(SND_SWITCH, WSND_X);
    return updatePage(input, PSK_TECH_NAME, PSK_BACK, fillSkills);
}

int drawPetSkillWindow(int)
{
    const PET_WINDOWS& s = petWindows;
    const PET_DATA* p = petAtRow(s.shownRow);
    // The technique is looked up afresh from the row at each draw, so if the pet or the technique
    // disappears during a drag, nothing is drawn for it and no stale index is used.
    int t = p && s.techDragOn ? petTechOfRow(*p, s.techDragRow) : -1;
    if (t >= 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%3d", p->techs[t].valueT5);
        // Clears what the layer held from the previous draw, so the dragged name leaves no trail
        // of old texts.
        clearTextLayer(DRAG_LAYER);
        addTextFont(mouse.x - 100, mouse.y - 6, DRAG_LAYER, TEXT_FONT, 0, p->techs[t].name, 0);
        addTextFont(mouse.x + 82, mouse.y - 6, DRAG_LAYER, TEXT_FONT, 0, number, 0);
        DRAW_ATTR a = defaultDrawAttr();
        a.color[3] = 128;
        addDispSprite(mouse.x, mouse.y, DRAG_PRIO, TECH_ROW_GRAPHIC, 0, &a);
    }
    drawWindowControls();
    return 1;
}

int onPetPageNameEdit(int index, int flags)
{
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    PET_WINDOWS& s = petWindows;
    // Prepared before the focus moves, because from then on showName copies the field's text into
    // nameCopy. A press on a field that already has the focus keeps the typed name, as nameCopy
    // has been following it.
    setUpNameField();
    setFocusEdit(&s.nameField);
    if (CONTROL* c = curControlAt(index); c && c->data) {
        auto* d = static_cast<CTL_EDIT_DATA*>(c->data);
        d->field = &s.nameField;
        pFocusEditCtl = d;
    }
    return 1;
}

int onPetPageSwitch(int index, int flags)
{
    int b = index - PP_PAGE;
    if (b < 0 || b >= PET_PAGES || !pCurWindow)
        return 0;
    size_t i = (size_t)b;
    showCurButton(index, flags, kPageButtonsNormal[i], kPageButtonsOver[i], kPageButtonsOver[i], kPageHelp[i]);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    WINDOW* w = pCurWindow;
    // The old page is only marked for closing here, so w stays usable for the position below.
    w->flags |= WF_CLOSE;
    int to = kPages[(size_t)b].id;
    // The position is stored before openWindow is called, so that the next page can appear where
    // this one stands.
    windowSaveTbl[to].x = w->x;
    windowSaveTbl[to].y = w->y;
    openWindow(to);
    playSe(SND_SWITCH, WSND_X);
    return 1;
}

int onPetPageRename(int index, int flags)
{
    showLook(index, flags, kRenameLook, kHelpRename);
    int pet = shownPet();
    if (!(flags & MF_LEFT_DOWN) || pet < 0)
        return 0;
    PET_WINDOWS& s = petWindows;
    // Twice the edit size, because escaping can lengthen the text.
    char text[EDIT_TEXT_SIZE * 2];
    makeEscapeString(s.nameField.text, text, sizeof text);
    // Sends the field's text, not nameCopy, and does not touch the record; the changed colour and
    // this button remain until the record shows the new name.
    sendKN(netSocket, pet, text);
    playSe(WSND_PICK, WSND_X);
    if (uiHooks.setChatInputFocus)
        uiHooks.setChatInputFocus();
    // An empty name removes the nickname, so the pet's own name is shown at once. The focus has to
    // be moved away first: while the field keeps it, showName would copy the empty text over this
    // again.
    if (!s.nameField.text[0])
        copyTextFit(s.nameCopy, sizeof s.nameCopy, petTable[pet].name);
    return 1;
}

int onPetPageRelease(int index, int flags)
{
    showLook(index, flags, kReleaseLook, kHelpRelease);
    int pet = shownPet();
    if (!(flags & MF_LEFT_DOWN) || pet < 0)
        return 0;
    // While the player is carried or warping nothing is sent, yet the press still counts as
    // handled.
    if (!isPlayerCarriedOrWarping()) {
        sendDP(netSocket, playerGridX, playerGridY, pet);
        playSe(SND_RELEASE, WSND_X);
    }
    return 1;
}

int onPetPageStep(int index, int flags)
{
    bool next = index == PP_NEXT;
    showLook(index, flags, next ? kNextLook : kPrevLook, kHelpStep);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // Down from 0 to 4 or up from 4 to 0 until a row holds a pet, at most six steps.
    int row = petWindows.shownRow;
    // Adding 4 modulo 5 steps back without going negative: from row 0, (0 + 4) % 5 = 4. The fifth
    // step is back at the starting row, so a lone pet stays shown. If no row holds a pet, runPage
    // finds an empty row and closes the page.
    for (int i = 0; i < PET_ROWS + 1; i++) {
        row = (row + (next ? 1 : PET_ROWS - 1)) % PET_ROWS;
        if (petOfRow(row) >= 0)
            break;
    }
    petWindows.shownRow = row;
    // lastShownRow is deliberately not updated here, so runPage still notices the new row and
    // resets a focused edit field.
    loadNameCopy();
    return 1;
}

int onPetFigureTurn(int, int flags) { return turnPetFigure(&petWindows.direction, flags); }

int onPetStatButton(int index, int flags)
{
    showLook(index, flags, kStatLook, kHelpStat);
    int pet = shownPet();
    if (!(flags & MF_LEFT_DOWN) || pet < 0)
        return 0;
    // The stat's number is its button's offset, 0 for the first. Neither the points nor the stat
    // is changed here; fillDetail shows them from the record.
    sendPLVUP(netSocket, pet, index - PDT_STAT_BUTTON);
    playSe(WSND_PICK, WSND_X);
    return 1;
}

int onPetSkillScroll(int index, int flags)
{
    const BUTTON_LOOK& look = index == PSK_UP ? kUpLook : kDownLook;
    showCurButton(index, flags, look.normal, look.over, look.over, nullptr);
    if (!(flags & MF_LEFT_PULSE))
        return 0;
    // The list has no more rows than it shows.
    setCurGraphic(index, look.held);
    playSe(WSND_REFUSE, WSND_X);
    return 1;
}

int onPetTechRow(int index, int flags)
{
    int k = index - PSK_ROW;
    int pet = shownPet();
    if (pet < 0 || k < 0 || k >= PET_TECH_ROWS)
        return 0;
    const PET_DATA& p = petTable[pet];
    PET_WINDOWS& s = petWindows;
    // Drag events are handled before hovering and never reach it. A row under a passing drag is
    // only noted as the target; the exchange is sent on the drop.
    if (flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) {
        if (getDragSourceKind() != PET_TECH_DRAG)
            return 0;
        s.techTargetRow = k;
        if (!(flags & MF_PICKUP_INSIDE))
            return 0;
        // The drag source is a displayed row, but the message takes technique indexes. If row 0
        // holds technique 3 and row 4 holds technique 1, dropping row 0 on row 4 sends 3 and 1. An
        // empty row at either end sends nothing, but the carry is finished all the same.
        int from = petTechOfRow(p, getDragSourceIndex()), to = petTechOfRow(p, k);
        if (from >= 0 && to >= 0)
            sendPSSW(netSocket, pet, from, to);
        finishCarry();
        return 1;
    }
    int t = petTechOfRow(p, k);
    if ((flags & MF_OVER) && t >= 0) {
        for (int i = 0; i < PET_TEXT_LINES; i++) {
            char line[PET_TEXT_WRAP + 2];
            // Lines past the end of the text are set empty, so a short description does not keep
            // lines of a longer one shown before.
            if (!wrapTextLine(line, sizeof line, p.techs[t].text, i, PET_TEXT_WRAP))
                line[0] = '\0';
            setCurText(PSK_TEXT + i, line);
            setCurActive(PSK_TEXT + i, true);
        }
    }
    if (!(flags & MF_RIGHT_DOWN) || t < 0)
        return 0;
    // The state is set only when the drag really began; techDragOn without a matching drag would
    // be cleared by fillSkills at its next update.
    if (beginDrag(PET_TECH_DRAG, k, techDragCallback)) {
        s.techDragRow = k;
        s.techTargetRow = -1;
        s.techDragOn = 1;
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

void installPetPages()
{
    // The digit controls keep these pointers from now on. The buffers belong to petWindows, so it
    // has to stay in place, and fillSkills may change their contents but not their address.
    for (int k = 0; k < PET_TECH_ROWS; k++)
        techNumberData[(size_t)k] = {petWindows.techNumbers[(size_t)k].data(), 0, 0, 0};
    installWindowDesc(WINDOW_PET_STATUS, kStatusControls.data(), PST_COUNT, updatePetStatusWindow, nullptr, nullptr);
    installWindowDesc(WINDOW_PET_DETAIL, kDetailControls.data(), PDT_COUNT, updatePetDetailWindow, nullptr, nullptr);
    installWindowDesc(WINDOW_PET_SKILLS, kSkillControls.data(), PSK_COUNT, updatePetSkillWindow, drawPetSkillWindow,
                      nullptr);
}
