// Client request senders: one per command, fire-and-forget. Each builds the
// message, hands it to the protocol runtime and returns its result.
#pragma once

// "W": x, y, route as a text of direction letters
int sendW(int socket, int i1, int i2, const char* s1);
// "EV": event kind, sequence number, x, y, event value
int sendEV(int socket, int i1, int i2, int i3, int i4, int i5);
// "M": map number, floor, rectangle x1, y1, x2, y2 of a map area
int sendM(int socket, int i1, int i2, int i3, int i4, int i5, int i6);
// "EN": x, y
int sendEN(int socket, int i1, int i2);
// "EO": 0
int sendEO(int socket, int i1);
// "DU": x, y
int sendDU(int socket, int i1, int i2);
// "LB": x, y
int sendLB(int socket, int i1, int i2);
// "B": the battle command text of the turn
int sendB(int socket, const char* s1);
// "ID": x, y, item slot, target number
int sendID(int socket, int i1, int i2, int i3, int i4);
// "IDF": x, y, item slot, target from the server's target list
int sendIDF(int socket, int i1, int i2, int i3, int i4);
// "PI": x, y, direction toward the clicked neighbour
int sendPI(int socket, int i1, int i2, int i3);
// "DI": x, y, item slot
int sendDI(int socket, int i1, int i2, int i3);
// "DG": x, y, amount
int sendDG(int socket, int i1, int i2, int i3);
// "DP": x, y, pet slot
int sendDP(int socket, int i1, int i2, int i3);
// "MI": slot from, slot to, count
int sendMI(int socket, int i1, int i2, int i3);
// "IR": skill index; the skill list handler adds 100 while rebirth is on
int sendIR(int socket, int i1);
// "MSG": address-book entry, mail text, kind (0)
int sendMSG(int socket, int i1, const char* s1, int i2);
// "ALI": album entry number
int sendALI(int socket, int i1);
// "PMSG": address-book entry, pet slot, item slot, text, kind (0)
int sendPMSG(int socket, int i1, int i2, int i3, const char* s1, int i4);
// "DAB": address-book entry
int sendDAB(int socket, int i1);
// "AAB": x, y
int sendAAB(int socket, int i1, int i2);
// "GI": kind (2 guild name, 3 guild-house name), text
int sendGI(int socket, int i1, const char* s1);
// "GT": title index, permission bits, title name
int sendGT(int socket, int i1, int i2, const char* s1);
// "BGT": guild member, title (-1 none)
int sendBGT(int socket, int i1, int i2);
// "AGM": x, y
int sendAGM(int socket, int i1, int i2);
// "RGM": guild member
int sendRGM(int socket, int i1);
// "GML": guild member, mail text, kind (0)
int sendGML(int socket, int i1, const char* s1, int i2);
// "PGML": guild member, pet slot, item slot, text, kind (0)
int sendPGML(int socket, int i1, int i2, int i3, const char* s1, int i4);
// "PRV": bit 1 asks for "PRL", bit 2 for "PRA"
int sendPRV(int socket, int i1);
// "PRS": the own profile: three pairs of a category id and its text ("비공개" when the category is 0, a hidden entry), then the free text (field-escaped)
int sendPRS(int socket, int i1, const char* s1, int i2, const char* s2, int i3, const char* s3, const char* s4);
// "PRD": kind and key of the profile asked for: 0 an address-book entry (its index), 1 a guild member (its id), 2 a mini-mail card (its id), 3 the field character at a chosen cell (its object id)
int sendPRD(int socket, int i1, int i2);
// "PRE": mini-mail-book card index, text
int sendPRE(int socket, int i1, const char* s1);
// "PRM": mini-mail text, target (0)
int sendPRM(int socket, const char* s1, int i1);
// "PRO": profile visibility flag
int sendPRO(int socket, int i1);
// "TK": x, y, "P
int sendTK(int socket, int i1, int i2, const char* s1, int i3, int i4, int i5);
// "FS": permission flags: 0x01 party join, 0x04 duel, 0x08 party chat, 0x10 card exchange, 0x20 trade, 0x40 guild invite
int sendFS(int socket, int i1);
// "PR": x, y, flag
int sendPR(int socket, int i1, int i2, int i3);
// "KS": the state of pet slots 0 to 4 (battle, standby, walk, rest)
int sendKS(int socket, int i1, int i2, int i3, int i4, int i5);
// "MP": pet slot, pet slot
int sendMP(int socket, int i1, int i2);
// "GFL": skill
int sendGFL(int socket, int i1);
// "GPD": skill
int sendGPD(int socket, int i1);
int sendGFLI(int socket);
// "GPDI": item slot
int sendGPDI(int socket, int i1);
// "IH": item slot, choice
int sendIH(int socket, int i1, int i2);
// "AC": x, y, action code
int sendAC(int socket, int i1, int i2, int i3);
// "ACS": x, y, state value of the own character
int sendACS(int socket, int i1, int i2, int i3);
// "TU": skill, kind, target, text
int sendTU(int socket, int i1, int i2, int i3, const char* s1);
int sendTRPL(int socket);
// "TRS": chosen player
int sendTRS(int socket, int i1);
// "TROP": item list text, pet list text, gold
int sendTROP(int socket, const char* s1, const char* s2, int i1);
int sendTRCL(int socket);
// "TROC": 1 confirm, 0 cancel
int sendTROC(int socket, int i1);
// "ST": title index
int sendST(int socket, int i1);
// "DT": title index
int sendDT(int socket, int i1);
// "FT": free-text title
int sendFT(int socket, const char* s1);
// "LVUP": point stat 0 to 4
int sendLVUP(int socket, int i1);
// "PLVUP": pet slot, point stat
int sendPLVUP(int socket, int i1, int i2);
// "SKSW": skill row, skill row
int sendSKSW(int socket, int i1, int i2);
// "PSSW": pet slot, technique row, technique row
int sendPSSW(int socket, int i1, int i2, int i3);
int sendPOS(int socket);
// "KN": pet slot, new name
int sendKN(int socket, int i1, const char* s1);
// "WN": x, y, window number, object id, button or choice, text
int sendWN(int socket, int i1, int i2, int i3, int i4, int i5, const char* s1);
// "SP": x, y, direction
int sendSP(int socket, int i1, int i2, int i3);
// "ClientLogin": account id, password, account id again, a fixed 7-digit text
int sendClientLogin(int socket, const char* s1, const char* s2, const char* s3, const char* s4);
// "CreateNewChar": slot, name, body graphic, face graphic, five point values, four attribute values
int sendCreateNewChar(int socket, int i1, const char* s1, int i2, int i3, int i4, int i5, int i6, int i7, int i8, int i9, int i10, int i11, int i12);
// "CharDelete": the selected slot's character value
int sendCharDelete(int socket, int i1);
// "CharLogin": three values of the selected slot's character-list record
int sendCharLogin(int socket, int i1, int i2, int i3);
int sendCharList(int socket);
int sendCharLogout(int socket);
int sendCharLoginGate(int socket);
// "Echo": "nr"
int sendEcho(int socket, const char* s1);
int sendFC(int socket);
// "CH": 0 when the position sum check fails, 1 when the repeated-click detector fires
int sendCH(int socket, int i1);
