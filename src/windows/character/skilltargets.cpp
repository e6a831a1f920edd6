/*
 * Runs the target choice of an aimed skill as two server answers and two popups.
 * parseSkillTargetList builds rows from the player, his party and the server's pairs; a pick there
 * either sends TU at once or asks with GPD for the chosen one's entries, which
 * parseSkillTargetDetail shows in the second popup, whose pick sends TU. The steps share
 * skillTargets, while the skill and ability row come from skillUse and must be set before GFL is
 * sent. Both popups begin a work hold on opening and end it on DLG_CLOSED.
 */
#include "windows/character/skilltargets.h"

#include <algorithm>

#include "core/action.h"
#include "core/chardata.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/player.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/hooks.h"
#include "windows/character/petlist.h"
#include "windows/character/skilluse.h"
#include "windows/character/workresult.h"

SKILL_TARGETS skillTargets;

namespace {

constexpr int KIND_DISGUISE = 221;
constexpr int LIST_NAME_READ = 255;
constexpr int DETAIL_NAME_READ = 127;
constexpr int DETAIL_FIELDS = 7;
// "GFL" pairs read at most.
constexpr int TARGET_PAIRS = 10;
// For disguise the list ends at the first pair with this flag.
constexpr int DISGUISE_LIST_END = 1;
constexpr int HEALTH_MIN = -128, HEALTH_MAX = 127;
constexpr uint8_t COLOR_SELF = 5;
constexpr uint8_t COLOR_PARTY = 1;
constexpr uint8_t COLOR_OTHER = 0;
constexpr int NO_TARGET_COLOR = 4, NO_TARGET_SIZE = 3;
constexpr int SE_NO_TARGET = 51;
constexpr int SE_CENTRE_X = 320;

// 변장할 대상이 없습니다!
constexpr char kNoTarget[] = "\xba\xaf\xc0\xe5\xc7\xd2 \xb4\xeb\xbb\xf3\xc0\xcc \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9! ";

void markOrigin()
{
    if (uiHooks.markWalkOriginAt)
        uiHooks.markWalkOriginAt(playerGridX, playerGridY);
}

int skillKind()
{
    int s = skillUse.targetSkill;
    if (s < 0 || s >= SKILL_COUNT) {
        logOnce("skill targets: no skill %d", s);
        return TSK_NONE;
    }
    return getTargetSkillKind(skillKindCode(skillTable[s]));
}

// Appends a row, dropping it silently once ten are held. The row's position is the number later
// sent with GPD or TU, so the order of the calls matters.
void addRow(const char* name, int flag)
{
    SKILL_TARGETS& t = skillTargets;
    if (t.skillTargetCount >= SKILL_TARGET_ROWS)
        return;
    auto i = (size_t)t.skillTargetCount++;
    copyTextCut(t.skillTargetNames[i].data(), name, SKILL_TARGET_NAME_SIZE);
    t.skillTargetFlags[i] = flag;
}

void addEntry(const char* name, const std::array<int, 6>& values, int kind, int index)
{
    SKILL_TARGETS& t = skillTargets;
    if (t.skillTargetDetailCount >= SKILL_TARGET_DETAILS)
        return;
    SKILL_TARGET& e = t.skillTargetDetail[(size_t)t.skillTargetDetailCount++];
    copyTextCut(e.name, name, SKILL_TARGET_NAME_SIZE);
    e.level = values[0];
    e.health = values[1];
    e.lp = values[2];
    e.maxLp = values[3];
    e.fp = values[4];
    e.maxFp = values[5];
    e.kind = kind;
    e.targetIndex = index;
}

// The server's pairs of name and flag.
void readPairs(const char* text, int kind)
{
    // Pair k takes tokens 2k+1 and 2k+2, so k = 2 reads the name from token 5 and the flag from
    // token 6. Own and party rows share the ten places: with three of them present, seven pairs
    // fit.
    for (int k = 0; k < TARGET_PAIRS && skillTargets.skillTargetCount < SKILL_TARGET_ROWS; k++) {
        char name[LIST_NAME_READ + 1];
        if (getStringToken(text, '|', 2 * k + 1, LIST_NAME_READ, name) != 0)
            break;
        int flag = getIntegerToken(text, '|', 2 * k + 2);
        if (kind == TSK_DISGUISE && flag == DISGUISE_LIST_END)
            break;
        // Unescaped while still at full length; addRow then cuts it to the stored size, which
        // would risk splitting an escape if done first.
        makeStringFromEscaped(name);
        addRow(name, flag == 0 ? STF_LISTED : STF_OTHER);
    }
}

int groupKind(int flag, int group)
{
    if (flag == STF_PARTY)
        return group == 0 ? STE_PARTY : STE_PARTY_PET;
    if (flag == STF_LISTED)
        return group == 0 ? STE_LISTED : STE_LISTED_PET;
    return STE_OTHER;
}

// Up to six groups of seven fields: name, level, health, LP, max LP, FP,
// max FP; group 0 is the chosen one himself.
void readGroups(const char* text, int flag, int kind)
{
    for (int g = 0; g < SKILL_TARGET_DETAILS; g++) {
        int f = DETAIL_FIELDS * g + 1;
        char name[DETAIL_NAME_READ + 1];
        if (getStringToken(text, '|', f, DETAIL_NAME_READ, name) != 0)
            break;
        // Transform skips the chosen one but keeps g, so the pet of group 1 becomes entry 0 with
        // target number 1.
        if (kind == TSK_TRANSFORM && g == 0)
            continue;
        makeStringFromEscaped(name);
        std::array<int, 6> v{};
        for (size_t k = 0; k < v.size(); k++)
            v[k] = getIntegerToken(text, '|', f + 1 + (int)k);
        addEntry(name, v, groupKind(flag, g), g);
    }
}

// The player (not for transform) and his pets that are not in the field.
void listOwnEntries(int kind)
{
    const PLAYER_STATUS& p = playerStatus;
    if (kind != TSK_TRANSFORM)
        addEntry(p.name, {p.level, p.injuryLevel, p.lp, p.maxLp, p.fp, p.maxFp}, STE_SELF, 0);
    // Numbers the pets that are listed, not their petTable slots: with slot 1 in the field, slots
    // 0 and 2 become targets 1 and 2. 0 stays the player's number even when transform leaves him
    // out.
    int listed = 0;
    for (const PET_DATA& pet : petTable) {
        if (!pet.used || pet.state == PET_FIELD)
            continue;
        const char* name = pet.nickname[0] ? pet.nickname : pet.name;
        addEntry(name, {pet.level, pet.health, pet.lp, pet.maxLp, pet.fp, pet.maxFp}, STE_OWN_PET, ++listed);
    }
}

// A row's or an entry's name colour: the player, his party, the others.
uint8_t colorOf(int who)
{
    // Also called with SkillTargetEntryKind values; this holds because self and party are 0 and 1
    // in both enums. A party pet is 5 and gets COLOR_OTHER.
    if (who == STF_SELF)
        return COLOR_SELF;
    return who == STF_PARTY ? COLOR_PARTY : COLOR_OTHER;
}

void pickName(const char* name) { copyTextCut(skillTargets.skillTargetName.data(), name, SKILL_TARGET_PICKED_SIZE); }

// Rebirth adds 100 to the skill number sent, while target is a list row or an entry's targetIndex,
// depending on the popup that calls.
void sendChoice(int target)
{
    sendTU(netSocket, rebirthSkillIndex(skillUse.targetSkill), skillUse.workAbilityRow, target, "");
}

void endTargetHold() { endWorkHold(POSE_TARGET_SKILL, POSE_TARGET_SKILL); }

}   // namespace

int getTargetSkillKind(int kindCode)
{
    // 223 gives 2, first aid; 220 and 225 fall outside 0 to 3 and give TSK_NONE.
    int k = kindCode - KIND_DISGUISE;
    return k >= TSK_DISGUISE && k <= TSK_TREATMENT ? k : TSK_NONE;
}

void parseSkillTargetList(const char* text)
{
    SKILL_TARGETS& t = skillTargets;
    markOrigin();
    t.targetSkillKind = skillKind();
    t.skillTargetCount = 0;
    for (auto& n : t.skillTargetNames)
        n[0] = '\0';
    if (t.targetSkillKind != TSK_DISGUISE)
        addRow(playerStatus.name, STF_SELF);
    for (const PARTY_DATA& m : partyTable) {
        if (!m.used || m.objectId == playerStatus.objectId)
            continue;
        // A member without a task still takes a row, with an empty name, so the rows after it keep
        // their numbers.
        const auto* task = static_cast<const ACTION*>(m.task);
        addRow(task ? task->charaText + CHARA_NAME : "", STF_PARTY);
    }
    readPairs(text, t.targetSkillKind);
    // Can be empty for disguise alone, since the other kinds put the player in row 0.
    if (t.skillTargetCount > 0) {
        openSkillTargetList();
        return;
    }
    addChatLine(kNoTarget, NO_TARGET_COLOR, NO_TARGET_SIZE);
    playSe(SE_NO_TARGET, SE_CENTRE_X);
}

void parseSkillTargetDetail(const char* text)
{
    SKILL_TARGETS& t = skillTargets;
    markOrigin();
    // The answer is read against the row remembered when GPD was sent; a choice outside the
    // present list has no flag to tell whose entries these are.
    if (t.skillTargetChoice < 0 || t.skillTargetChoice >= t.skillTargetCount) {
        logOnce("parseSkillTargetDetail: no listed row %d", t.skillTargetChoice);
        return;
    }
    t.skillTargetDetailCount = 0;
    int flag = t.skillTargetFlags[(size_t)t.skillTargetChoice];
    if (flag == STF_SELF)
        listOwnEntries(t.targetSkillKind);
    else
        readGroups(text, flag, t.targetSkillKind);
    openSkillTargetDetail();
}

void openSkillTargetList()
{
    SKILL_TARGETS& t = skillTargets;
    for (size_t i = 0; i < (size_t)t.skillTargetCount; i++) {
        t.rowTexts[i] = t.skillTargetNames[i].data();
        t.rowColors[i] = colorOf(t.skillTargetFlags[i]);
    }
    if (t.targetSkillKind == TSK_FIRST_AID || t.targetSkillKind == TSK_TREATMENT) {
        if (getPlayerState() != POSE_TARGET_SKILL)
            sendPlayerState(POSE_TARGET_SKILL);
    } else {
        sendPlayerState(POSE_NONE);
    }
    beginWorkHold();
    t.choiceMade = 0;
    openListSelect2(t.rowTexts.data(), t.rowColors.data(), t.skillTargetCount, onSkillTargetListChoice);
}

int onSkillTargetListChoice(int row, const char*)
{
    SKILL_TARGETS& t = skillTargets;
    if (row == DLG_CLOSED) {
        endTargetHold();
        return 1;
    }
    if (row == DLG_CANCEL)
        return 1;
    if (row >= 0 && row < t.skillTargetCount && !t.choiceMade) {
        // Disguise and STF_OTHER rows get no second popup: the row itself is the target and TU
        // goes out directly.
        if (t.targetSkillKind != TSK_DISGUISE && t.skillTargetFlags[(size_t)row] != STF_OTHER) {
            sendGPD(netSocket, row);
            t.skillTargetChoice = row;
        } else {
            pickName(t.skillTargetNames[(size_t)row].data());
            sendChoice(row);
        }
    }
    // Set even when the code named no listed row, so later picks are ignored until the list is
    // opened again.
    t.choiceMade = 1;
    return 0;
}

void openSkillTargetDetail()
{
    SKILL_TARGETS& t = skillTargets;
    for (size_t i = 0; i < (size_t)t.skillTargetDetailCount; i++) {
        const SKILL_TARGET& e = t.skillTargetDetail[i];
        // Health is narrowed to eight signed bits: 200 becomes 127, where a bare cast would give
        // -56.
        t.detailRows[i] = {
            e.name,         e.level, e.lp, e.maxLp, e.fp, e.maxFp, (int8_t)std::clamp(e.health, HEALTH_MIN, HEALTH_MAX),
            colorOf(e.kind)};
    }
    beginWorkHold();
    openCharacterSelect(t.detailRows.data(), t.skillTargetDetailCount, onSkillTargetDetailChoice);
}

int onSkillTargetDetailChoice(int code, const char*)
{
    SKILL_TARGETS& t = skillTargets;
    if (code == DLG_CLOSED) {
        endTargetHold();
        return 1;
    }
    if (code == DLG_BACK) {
        // Asks for the list anew; the answer comes through parseSkillTargetList, which rebuilds
        // the rows and reopens the first popup.
        sendGFL(netSocket, skillUse.targetSkill);
        return 0;
    }
    if (code == DLG_CANCEL)
        return 1;
    if (code >= 0 && code < t.skillTargetDetailCount) {
        const SKILL_TARGET& e = t.skillTargetDetail[(size_t)code];
        pickName(e.name);
        sendChoice(e.targetIndex);
    }
    return 0;
}

void installSkillTargets()
{
    skillTargets = {};
    netHooks.parseSkillTargetList = parseSkillTargetList;
    netHooks.parseSkillTargetDetail = parseSkillTargetDetail;
}
