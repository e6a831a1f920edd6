// Client request senders: one per command, fire-and-forget. Each builds the
// message, hands it to the protocol runtime and returns its result.
#pragma once

// "W": x, y, route as a text of direction letters
int sendW(int socket, int x, int y, const char* route);
// "EV": event kind, sequence number, x, y, event value
int sendEV(int socket, int eventKind, int sequenceNo, int x, int y, int eventValue);
// "M": map number, floor, rectangle x1, y1, x2, y2 of a map area
int sendM(int socket, int mapNo, int floor, int x1, int y1, int x2, int y2);
// "EN": x, y
int sendEN(int socket, int x, int y);
// "EO": 0
int sendEO(int socket, int zero);
// "DU": x, y
int sendDU(int socket, int x, int y);
// "LB": x, y
int sendLB(int socket, int x, int y);
// "B": the battle command text of the turn
int sendB(int socket, const char* command);
// "ID": x, y, item slot, target number
int sendID(int socket, int x, int y, int itemSlot, int targetNo);
// "IDF": x, y, item slot, target from the server's target list
int sendIDF(int socket, int x, int y, int itemSlot, int target);
// "PI": x, y, direction toward the clicked neighbour
int sendPI(int socket, int x, int y, int direction);
// "DI": x, y, item slot
int sendDI(int socket, int x, int y, int itemSlot);
// "DG": x, y, amount
int sendDG(int socket, int x, int y, int amount);
// "DP": x, y, pet slot
int sendDP(int socket, int x, int y, int petSlot);
// "MI": slot from, slot to, count
int sendMI(int socket, int fromSlot, int toSlot, int count);
// "IR": skill index; the skill list handler adds 100 while rebirth is on
int sendIR(int socket, int skillIndex);
// "MSG": address-book entry, mail text, kind (0)
int sendMSG(int socket, int addressEntry, const char* text, int kind);
// "ALI": album entry number
int sendALI(int socket, int albumEntry);
// "PMSG": address-book entry, pet slot, item slot, text, kind (0)
int sendPMSG(int socket, int addressEntry, int petSlot, int itemSlot, const char* text, int kind);
// "DAB": address-book entry
int sendDAB(int socket, int addressEntry);
// "AAB": x, y
int sendAAB(int socket, int x, int y);
// "GI": kind (2 guild name, 3 guild-house name), text
int sendGI(int socket, int kind, const char* text);
// "GT": title index, permission bits, title name
int sendGT(int socket, int titleIndex, int permissionBits, const char* titleName);
// "BGT": guild member, title (-1 none)
int sendBGT(int socket, int member, int title);
// "AGM": x, y
int sendAGM(int socket, int x, int y);
// "RGM": guild member
int sendRGM(int socket, int member);
// "GML": guild member, mail text, kind (0)
int sendGML(int socket, int member, const char* text, int kind);
// "PGML": guild member, pet slot, item slot, text, kind (0)
int sendPGML(int socket, int member, int petSlot, int itemSlot, const char* text, int kind);
// "PRV": bit 1 asks for "PRL", bit 2 for "PRA"
int sendPRV(int socket, int lists);
// "PRS": the own profile: three pairs of a category id and its text ("비공개" when the category is 0, a hidden entry), then the free text (field-escaped)
int sendPRS(int socket, int category1, const char* text1, int category2, const char* text2, int category3,
            const char* text3, const char* freeText);
// "PRD": kind and key of the profile asked for: 0 an address-book entry (its index), 1 a guild member (its id), 2 a mini-mail card (its id), 3 the field character at a chosen cell (its object id)
int sendPRD(int socket, int kind, int key);
// "PRE": mini-mail-book card index, text
int sendPRE(int socket, int cardIndex, const char* text);
// "PRM": mini-mail text, target (0)
int sendPRM(int socket, const char* text, int target);
// "PRO": profile visibility flag
int sendPRO(int socket, int visible);
// "TK": x, y, "P|" and the field-escaped chat text, colour, chat range, chat text size
int sendTK(int socket, int x, int y, const char* message, int color, int range, int textSize);
// "FS": permission flags: 0x01 party join, 0x04 duel, 0x08 party chat, 0x10 card exchange, 0x20 trade, 0x40 guild invite
int sendFS(int socket, int permissionFlags);
// "PR": x, y, flag
int sendPR(int socket, int x, int y, int flag);
// "KS": the state of pet slots 0 to 4 (battle, standby, walk, rest)
int sendKS(int socket, int state0, int state1, int state2, int state3, int state4);
// "MP": pet slot, pet slot
int sendMP(int socket, int petSlotA, int petSlotB);
// "GFL": skill
int sendGFL(int socket, int skill);
// "GPD": skill
int sendGPD(int socket, int skill);
int sendGFLI(int socket);
// "GPDI": item slot
int sendGPDI(int socket, int itemSlot);
// "IH": item slot, choice
int sendIH(int socket, int itemSlot, int choice);
// "AC": x, y, action code
int sendAC(int socket, int x, int y, int actionCode);
// "ACS": x, y, state value of the own character
int sendACS(int socket, int x, int y, int stateValue);
// "TU": skill, kind, target, text
int sendTU(int socket, int skill, int kind, int target, const char* text);
int sendTRPL(int socket);
// "TRS": chosen player
int sendTRS(int socket, int player);
// "TROP": item list text, pet list text, gold
int sendTROP(int socket, const char* itemList, const char* petList, int gold);
int sendTRCL(int socket);
// "TROC": 1 confirm, 0 cancel
int sendTROC(int socket, int confirm);
// "ST": title index
int sendST(int socket, int titleIndex);
// "DT": title index
int sendDT(int socket, int titleIndex);
// "FT": free-text title
int sendFT(int socket, const char* title);
// "LVUP": point stat 0 to 4
int sendLVUP(int socket, int stat);
// "PLVUP": pet slot, point stat
int sendPLVUP(int socket, int petSlot, int stat);
// "SKSW": skill row, skill row
int sendSKSW(int socket, int rowA, int rowB);
// "PSSW": pet slot, technique row, technique row
int sendPSSW(int socket, int petSlot, int rowA, int rowB);
int sendPOS(int socket);
// "KN": pet slot, new name
int sendKN(int socket, int petSlot, const char* name);
// "WN": x, y, window number, object id, button or choice, text
int sendWN(int socket, int x, int y, int windowNo, int objectId, int button, const char* text);
// "SP": x, y, direction
int sendSP(int socket, int x, int y, int direction);
// "ClientLogin": account id, password, account id again, a fixed 7-digit text
int sendClientLogin(int socket, const char* account, const char* password, const char* accountAgain,
                    const char* loginKey);
// "CreateNewChar": slot, name, body graphic, face graphic, five point values, four attribute values
int sendCreateNewChar(int socket, int slot, const char* name, int bodyGraphic, int faceGraphic, int point1, int point2,
                      int point3, int point4, int point5, int attribute1, int attribute2, int attribute3,
                      int attribute4);
// "CharDelete": the selected slot's character value
int sendCharDelete(int socket, int charId);
// "CharLogin": three values of the selected slot's character-list record
int sendCharLogin(int socket, int charId, int lookSet, int lookGraphic);
int sendCharList(int socket);
int sendCharLogout(int socket);
int sendCharLoginGate(int socket);
// "Echo": "nr"
int sendEcho(int socket, const char* text);
int sendFC(int socket);
// "CH": 0 when the position sum check fails, 1 when the repeated-click detector fires
int sendCH(int socket, int reason);
