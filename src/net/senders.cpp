/*
 * Turns each client request into one line of text in the shared buffer pRpcLine and passes it to
 * the rpc runtime. A public sender only fixes the command name and the order of its arguments.
 * sendCommand then begins the line, encodes and appends each argument through the addArg overload
 * for its type, and calls sendRpcLine. Because every sender writes the same buffer, a line has to
 * be built and sent in full before the next one begins. The order of the arguments is the wire
 * format, so reordering them changes the message.
 */
#include "net/senders.h"

#include "net/rpc.h"

namespace {

// Every sender: the name, each argument with its closing blank, then the line.
bool beginSend(const char* command)
{
    // pRpcLine is null after resetNetState, so a request made before the buffers exist stops here
    // instead of writing through a null pointer.
    if (!pRpcLine)
        return false;
    beginRpcLine(pRpcLine, command);
    return true;
}

// The bound passed is rpcWorkLen, the size of the whole message buffer, not the room left after
// what is already in it.
void addInt(int value) { appendBounded(pRpcLine, encodeIntArg(value), rpcWorkLen); }

// A null text is encoded as an empty string, so the argument still takes its place and the ones
// after it do not shift.
void addStr(const char* text) { appendBounded(pRpcLine, encodeStrArg(text ? text : ""), rpcWorkLen); }

// The two addArg overloads let the compiler choose the coding from the argument's type. An int
// goes through encodeIntArg and a text through encodeStrArg.
void addArg(int value) { addInt(value); }

void addArg(const char* text) { addStr(text); }

// Begins the line of a command, appends each argument in order and sends it.
template <class... Args> int sendCommand(int socket, const char* command, Args... args)
{
    // The result -100 means that there was no buffer and nothing was encoded or sent. Otherwise
    // the comma fold below appends the arguments strictly from left to right, each one encoded and
    // appended before the next is touched.
    if (!beginSend(command))
        return -100;
    (addArg(args), ...);
    // The runtime's own result is returned unchanged, so a caller sees either this value or the
    // -100 from above.
    return sendRpcLine(socket, pRpcLine);
}

}   // namespace

// For example, x 10, y 20 and route "abc" begin the line with "W", then append the coded 10, the
// coded 20 and the coded text, in that order.
int sendW(int socket, int x, int y, const char* route) { return sendCommand(socket, "W", x, y, route); }

int sendEV(int socket, int eventKind, int sequenceNo, int x, int y, int eventValue)
{
    return sendCommand(socket, "EV", eventKind, sequenceNo, x, y, eventValue);
}

int sendM(int socket, int mapNo, int floor, int x1, int y1, int x2, int y2)
{
    return sendCommand(socket, "M", mapNo, floor, x1, y1, x2, y2);
}

int sendEN(int socket, int x, int y) { return sendCommand(socket, "EN", x, y); }

// The value is sent as passed. Nothing here forces it to be zero.
int sendEO(int socket, int zero) { return sendCommand(socket, "EO", zero); }

int sendDU(int socket, int x, int y) { return sendCommand(socket, "DU", x, y); }

int sendLB(int socket, int x, int y) { return sendCommand(socket, "LB", x, y); }

int sendB(int socket, const char* command) { return sendCommand(socket, "B", command); }

int sendID(int socket, int x, int y, int itemSlot, int targetNo)
{
    return sendCommand(socket, "ID", x, y, itemSlot, targetNo);
}

// The arguments have the same types and order as those of sendID, so only the command name tells
// the two requests apart.
int sendIDF(int socket, int x, int y, int itemSlot, int target)
{
    return sendCommand(socket, "IDF", x, y, itemSlot, target);
}

int sendPI(int socket, int x, int y, int direction) { return sendCommand(socket, "PI", x, y, direction); }

int sendDI(int socket, int x, int y, int itemSlot) { return sendCommand(socket, "DI", x, y, itemSlot); }

int sendDG(int socket, int x, int y, int amount) { return sendCommand(socket, "DG", x, y, amount); }

int sendDP(int socket, int x, int y, int petSlot) { return sendCommand(socket, "DP", x, y, petSlot); }

int sendMI(int socket, int fromSlot, int toSlot, int count)
{
    return sendCommand(socket, "MI", fromSlot, toSlot, count);
}

int sendIR(int socket, int skillIndex) { return sendCommand(socket, "IR", skillIndex); }

// The text stands between two integers, and each argument picks its own coding, so integers and
// texts can be mixed in any order.
int sendMSG(int socket, int addressEntry, const char* text, int kind)
{
    return sendCommand(socket, "MSG", addressEntry, text, kind);
}

int sendALI(int socket, int albumEntry) { return sendCommand(socket, "ALI", albumEntry); }

int sendPMSG(int socket, int addressEntry, int petSlot, int itemSlot, const char* text, int kind)
{
    return sendCommand(socket, "PMSG", addressEntry, petSlot, itemSlot, text, kind);
}

int sendDAB(int socket, int addressEntry) { return sendCommand(socket, "DAB", addressEntry); }

int sendAAB(int socket, int x, int y) { return sendCommand(socket, "AAB", x, y); }

int sendGI(int socket, int kind, const char* text) { return sendCommand(socket, "GI", kind, text); }

int sendGT(int socket, int titleIndex, int permissionBits, const char* titleName)
{
    return sendCommand(socket, "GT", titleIndex, permissionBits, titleName);
}

// A title of -1 takes the same path as any other int, with no special case for it here.
int sendBGT(int socket, int member, int title) { return sendCommand(socket, "BGT", member, title); }

int sendAGM(int socket, int x, int y) { return sendCommand(socket, "AGM", x, y); }

int sendRGM(int socket, int member) { return sendCommand(socket, "RGM", member); }

int sendGML(int socket, int member, const char* text, int kind)
{
    return sendCommand(socket, "GML", member, text, kind);
}

int sendPGML(int socket, int member, int petSlot, int itemSlot, const char* text, int kind)
{
    return sendCommand(socket, "PGML", member, petSlot, itemSlot, text, kind);
}

int sendPRV(int socket, int lists) { return sendCommand(socket, "PRV", lists); }

// Each category must stay directly before its own text. A null text goes out as an empty one,
// which keeps the later pairs in position.
int sendPRS(int socket, int category1, const char* text1, int category2, const char* text2, int category3,
            const char* text3, const char* freeText)
{
    return sendCommand(socket, "PRS", category1, text1, category2, text2, category3, text3, freeText);
}

int sendPRD(int socket, int kind, int key) { return sendCommand(socket, "PRD", kind, key); }

int sendPRE(int socket, int cardIndex, const char* text) { return sendCommand(socket, "PRE", cardIndex, text); }

int sendPRM(int socket, const char* text, int target) { return sendCommand(socket, "PRM", text, target); }

int sendPRO(int socket, int visible) { return sendCommand(socket, "PRO", visible); }

int sendTK(int socket, int x, int y, const char* message, int color, int range, int textSize)
{
    return sendCommand(socket, "TK", x, y, message, color, range, textSize);
}

int sendFS(int socket, int permissionFlags) { return sendCommand(socket, "FS", permissionFlags); }

int sendPR(int socket, int x, int y, int flag) { return sendCommand(socket, "PR", x, y, flag); }

// All five states go out in every message, so a caller that changes one pet slot must also supply
// the values of the other four.
int sendKS(int socket, int state0, int state1, int state2, int state3, int state4)
{
    return sendCommand(socket, "KS", state0, state1, state2, state3, state4);
}

int sendMP(int socket, int petSlotA, int petSlotB) { return sendCommand(socket, "MP", petSlotA, petSlotB); }

int sendGFL(int socket, int skill) { return sendCommand(socket, "GFL", skill); }

int sendGPD(int socket, int skill) { return sendCommand(socket, "GPD", skill); }

// With no arguments the fold expands to nothing, and the line consists of what beginRpcLine wrote
// for the command name.
int sendGFLI(int socket) { return sendCommand(socket, "GFLI"); }

int sendGPDI(int socket, int itemSlot) { return sendCommand(socket, "GPDI", itemSlot); }

int sendIH(int socket, int itemSlot, int choice) { return sendCommand(socket, "IH", itemSlot, choice); }

int sendAC(int socket, int x, int y, int actionCode) { return sendCommand(socket, "AC", x, y, actionCode); }

int sendACS(int socket, int x, int y, int stateValue) { return sendCommand(socket, "ACS", x, y, stateValue); }

int sendTU(int socket, int skill, int kind, int target, const char* text)
{
    return sendCommand(socket, "TU", skill, kind, target, text);
}

int sendTRPL(int socket) { return sendCommand(socket, "TRPL"); }

int sendTRS(int socket, int player) { return sendCommand(socket, "TRS", player); }

// Both lists are single text arguments, whatever number of entries they hold. An empty or null
// list still fills its place before the gold.
int sendTROP(int socket, const char* itemList, const char* petList, int gold)
{
    return sendCommand(socket, "TROP", itemList, petList, gold);
}

int sendTRCL(int socket) { return sendCommand(socket, "TRCL"); }

int sendTROC(int socket, int confirm) { return sendCommand(socket, "TROC", confirm); }

int sendST(int socket, int titleIndex) { return sendCommand(socket, "ST", titleIndex); }

int sendDT(int socket, int titleIndex) { return sendCommand(socket, "DT", titleIndex); }

int sendFT(int socket, const char* title) { return sendCommand(socket, "FT", title); }

int sendLVUP(int socket, int stat) { return sendCommand(socket, "LVUP", stat); }

int sendPLVUP(int socket, int petSlot, int stat) { return sendCommand(socket, "PLVUP", petSlot, stat); }

int sendSKSW(int socket, int rowA, int rowB) { return sendCommand(socket, "SKSW", rowA, rowB); }

int sendPSSW(int socket, int petSlot, int rowA, int rowB) { return sendCommand(socket, "PSSW", petSlot, rowA, rowB); }

int sendPOS(int socket) { return sendCommand(socket, "POS"); }

int sendKN(int socket, int petSlot, const char* name) { return sendCommand(socket, "KN", petSlot, name); }

int sendWN(int socket, int x, int y, int windowNo, int objectId, int button, const char* text)
{
    return sendCommand(socket, "WN", x, y, windowNo, objectId, button, text);
}

int sendSP(int socket, int x, int y, int direction) { return sendCommand(socket, "SP", x, y, direction); }

// All four arguments are texts, so the compiler cannot notice two that were swapped. Callers have
// to keep the order.
int sendClientLogin(int socket, const char* account, const char* password, const char* accountAgain,
                    const char* loginKey)
{
    return sendCommand(socket, "ClientLogin", account, password, accountAgain, loginKey);
}

// This is the longest request, with 13 arguments. All but the name are ints, so a point value and
// an attribute value passed in the wrong order would compile and be sent.
int sendCreateNewChar(int socket, int slot, const char* name, int bodyGraphic, int faceGraphic, int point1, int point2,
                      int point3, int point4, int point5, int attribute1, int attribute2, int attribute3,
                      int attribute4)
{
    return sendCommand(socket, "CreateNewChar", slot, name, bodyGraphic, faceGraphic, point1, point2, point3, point4,
                       point5, attribute1, attribute2, attribute3, attribute4);
}

int sendCharDelete(int socket, int charId) { return sendCommand(socket, "CharDelete", charId); }

int sendCharLogin(int socket, int charId, int lookSet, int lookGraphic)
{
    return sendCommand(socket, "CharLogin", charId, lookSet, lookGraphic);
}

int sendCharList(int socket) { return sendCommand(socket, "CharList"); }

// This only sends the request. Closing the link or changing the local state is left to the caller.
int sendCharLogout(int socket) { return sendCommand(socket, "CharLogout"); }

int sendCharLoginGate(int socket) { return sendCommand(socket, "CharLoginGate"); }

int sendEcho(int socket, const char* text) { return sendCommand(socket, "Echo", text); }

int sendFC(int socket) { return sendCommand(socket, "FC"); }

int sendCH(int socket, int reason) { return sendCommand(socket, "CH", reason); }
