#include "net/dispatcher.h"

#include <cstdint>
#include <cstring>

#include "net/loginreq.h"
#include "net/handlers_battle.h"
#include "net/handlers_chat.h"
#include "net/handlers_guild.h"
#include "net/handlers_items.h"
#include "net/handlers_mail.h"
#include "net/handlers_map.h"
#include "net/handlers_objects.h"
#include "net/handlers_status.h"
#include "net/handlers_windows.h"
#include "net/rpc.h"

namespace {

// Decoded arguments of one line, by position (1-based).
struct Args {
    int i[RPC_ARG_BUFS];
    const char* s[RPC_ARG_BUFS];
};

struct ServerCommand {
    const char* name;
    const char* kinds;
    void (*call)(int socket, const Args& a);
};

// Accepted commands that change nothing.
void ignoreLine(int, const Args&) { }

const ServerCommand commandTable[] = {
    {"XYD", "iii", [](int s, const Args& a) { recvXYD(s, a.i[1], a.i[2], a.i[3]); }},
    {"MC", "iiiiiiiii",
     [](int s, const Args& a) { recvMC(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.i[7], a.i[8], a.i[9]); }},
    {"M", "iiiiiis", [](int s, const Args& a) { recvM(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.s[7]); }},
    {"EV", "ii", [](int s, const Args& a) { recvEV(s, a.i[1], a.i[2]); }},
    {"EP", "ii", [](int s, const Args& a) { recvEP(s, a.i[1], a.i[2]); }},
    {"EN", "ii", [](int s, const Args& a) { recvEN(s, a.i[1], a.i[2]); }},
    {"RS", "s", [](int s, const Args& a) { recvRS(s, a.s[1]); }},
    {"RD", "s", [](int s, const Args& a) { recvRD(s, a.s[1]); }},
    {"B", "s", [](int s, const Args& a) { recvB(s, a.s[1]); }},
    {"IA", "s", [](int s, const Args& a) { recvIA(s, a.s[1]); }},
    {"I", "s", [](int s, const Args& a) { recvI(s, a.s[1]); }},
    {"LI", "iiii", [](int s, const Args& a) { recvLI(s, a.i[1], a.i[2], a.i[3], a.i[4]); }},
    {"SI", "ii", [](int s, const Args& a) { recvSI(s, a.i[1], a.i[2]); }},
    {"IR", "is", [](int s, const Args& a) { recvIR(s, a.i[1], a.s[2]); }},
    {"BT", "ii", [](int s, const Args& a) { recvBT(s, a.i[1], a.i[2]); }},
    {"MSG", "isi", [](int s, const Args& a) { recvMSG(s, a.i[1], a.s[2], a.i[3]); }},
    {"AL", "is", [](int s, const Args& a) { recvAL(s, a.i[1], a.s[2]); }},
    {"ALI", "iiiiiiiiiiiiiiiss",
     [](int s, const Args& a) {
         recvALI(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.i[7], a.i[8], a.i[9], a.i[10], a.i[11], a.i[12],
                 a.i[13], a.i[14], a.i[15], a.s[16], a.s[17]);
     }},
    {"ALN", "is", ignoreLine},
    {"ALO", "i", ignoreLine},
    {"PME", "iiiiiiis",
     [](int s, const Args& a) { recvPME(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.i[7], a.s[8]); }},
    {"AB", "s", [](int s, const Args& a) { recvAB(s, a.s[1]); }},
    {"ABG", "s", [](int s, const Args& a) { recvABG(s, a.s[1]); }},
    {"ABI", "is", [](int s, const Args& a) { recvABI(s, a.i[1], a.s[2]); }},
    {"GC", "", [](int s, const Args&) { recvGC(s); }},
    {"GI", "s", [](int s, const Args& a) { recvGI(s, a.s[1]); }},
    {"GT", "s", [](int s, const Args& a) { recvGT(s, a.s[1]); }},
    {"GM", "s", [](int s, const Args& a) { recvGM(s, a.s[1]); }},
    {"GMI", "is", [](int s, const Args& a) { recvGMI(s, a.i[1], a.s[2]); }},
    {"RGM", "i", [](int s, const Args& a) { recvRGM(s, a.i[1]); }},
    {"GML", "isi", [](int s, const Args& a) { recvGML(s, a.i[1], a.s[2], a.i[3]); }},
    {"GD", "i", [](int s, const Args& a) { recvGD(s, a.i[1]); }},
    {"PRV", "s", [](int s, const Args& a) { recvPRV(s, a.s[1]); }},
    {"PRL", "s", [](int s, const Args& a) { recvPRL(s, a.s[1]); }},
    {"PRA", "s", [](int s, const Args& a) { recvPRA(s, a.s[1]); }},
    {"PRD", "sisssiisisiss",
     [](int s, const Args& a) {
         recvPRD(s, a.s[1], a.i[2], a.s[3], a.s[4], a.s[5], a.i[6], a.i[7], a.s[8], a.i[9], a.s[10], a.i[11], a.s[12],
                 a.s[13]);
     }},
    {"PRE", "s", [](int s, const Args& a) { recvPRE(s, a.s[1]); }},
    {"PRM", "isi", [](int s, const Args& a) { recvPRM(s, a.i[1], a.s[2], a.i[3]); }},
    {"PRW", "iiiis", [](int s, const Args& a) { recvPRW(s, a.i[1], a.i[2], a.i[3], a.i[4], a.s[5]); }},
    {"PRAD", "s", [](int s, const Args& a) { recvPRAD(s, a.s[1]); }},
    {"TK", "isii", [](int s, const Args& a) { recvTK(s, a.i[1], a.s[2], a.i[3], a.i[4]); }},
    {"STK", "s", [](int s, const Args& a) { recvSTK(s, a.s[1]); }},
    {"CP", "s", [](int s, const Args& a) { recvCP(s, a.s[1]); }},
    {"CP2", "s", [](int s, const Args& a) { recvCP2(s, a.s[1]); }},
    {"KP", "is", [](int s, const Args& a) { recvKP(s, a.i[1], a.s[2]); }},
    {"KP2", "is", [](int s, const Args& a) { recvKP2(s, a.i[1], a.s[2]); }},
    {"PP", "s", [](int s, const Args& a) { recvPP(s, a.s[1]); }},
    {"C", "s", [](int s, const Args& a) { recvC(s, a.s[1]); }},
    {"CN", "is", [](int s, const Args& a) { recvCN(s, a.i[1], a.s[2]); }},
    {"TITLE", "s", [](int s, const Args& a) { recvTITLE(s, a.s[1]); }},
    {"CA", "s", [](int s, const Args& a) { recvCA(s, a.s[1]); }},
    {"CD", "s", [](int s, const Args& a) { recvCD(s, a.s[1]); }},
    {"CJ", "is", [](int s, const Args& a) { recvCJ(s, a.i[1], a.s[2]); }},
    {"CS", "s", [](int s, const Args& a) { recvCS(s, a.s[1]); }},
    {"CT", "is", [](int s, const Args& a) { recvCT(s, a.i[1], a.s[2]); }},
    {"PT", "is", [](int s, const Args& a) { recvPT(s, a.i[1], a.s[2]); }},
    {"S", "s", ignoreLine},
    {"FS", "i", [](int s, const Args& a) { recvFS(s, a.i[1]); }},
    {"HL", "i", [](int s, const Args& a) { recvHL(s, a.i[1]); }},
    {"PR", "ii", [](int s, const Args& a) { recvPR(s, a.i[1], a.i[2]); }},
    {"GFL", "s", [](int s, const Args& a) { recvGFL(s, a.s[1]); }},
    {"GPD", "s", [](int s, const Args& a) { recvGPD(s, a.s[1]); }},
    {"GFLI", "s", [](int s, const Args& a) { recvGFLI(s, a.s[1]); }},
    {"GPDI", "s", [](int s, const Args& a) { recvGPDI(s, a.s[1]); }},
    {"TU", "iis", [](int s, const Args& a) { recvTU(s, a.i[1], a.i[2], a.s[3]); }},
    {"TRPL", "s", [](int s, const Args& a) { recvTRPL(s, a.s[1]); }},
    {"TRS", "si", [](int s, const Args& a) { recvTRS(s, a.s[1], a.i[2]); }},
    {"TROP", "", [](int s, const Args&) { recvTROP(s); }},
    {"TRLI", "s", [](int s, const Args& a) { recvTRLI(s, a.s[1]); }},
    {"TRLG", "i", [](int s, const Args& a) { recvTRLG(s, a.i[1]); }},
    {"TRLP", "is", [](int s, const Args& a) { recvTRLP(s, a.i[1], a.s[2]); }},
    {"TRLPS", "is", [](int s, const Args& a) { recvTRLPS(s, a.i[1], a.s[2]); }},
    {"TRCL", "", [](int s, const Args&) { recvTRCL(s); }},
    {"TROC", "i", [](int s, const Args& a) { recvTROC(s, a.i[1]); }},
    {"PS", "iiii", [](int s, const Args& a) { recvPS(s, a.i[1], a.i[2], a.i[3], a.i[4]); }},
    {"LVUP", "i", [](int s, const Args& a) { recvLVUP(s, a.i[1]); }},
    {"PLVUP", "ii", [](int s, const Args& a) { recvPLVUP(s, a.i[1], a.i[2]); }},
    {"POS", "i", [](int s, const Args& a) { recvPOS(s, a.i[1]); }},
    {"WN", "iiiis", [](int s, const Args& a) { recvWN(s, a.i[1], a.i[2], a.i[3], a.i[4], a.s[5]); }},
    {"EF", "iis", [](int s, const Args& a) { recvEF(s, a.i[1], a.i[2], a.s[3]); }},
    {"SE", "i", [](int s, const Args& a) { recvSE(s, a.i[1]); }},
    {"BGMW", "i", [](int s, const Args& a) { recvBGMW(s, a.i[1]); }},
    {"PC", "ii", [](int s, const Args& a) { recvPC(s, a.i[1], a.i[2]); }},
    {"SH", "iiiii", [](int s, const Args& a) { recvSH(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5]); }},
    {"PLAYSE", "iii", [](int s, const Args& a) { recvPLAYSE(s, a.i[1], a.i[2], a.i[3]); }},
    {"ES", "iii", [](int s, const Args& a) { recvES(s, a.i[1], a.i[2], a.i[3]); }},
    {"MN", "s", [](int s, const Args& a) { recvMN(s, a.s[1]); }},
    {"CC", "iiiiiiiiiii",
     [](int s,
        const Args&
            a) { recvCC(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.i[7], a.i[8], a.i[9], a.i[10], a.i[11]); }},
    {"ClientLogin", "isi", [](int s, const Args& a) { recvClientLogin(s, a.i[1], a.s[2], a.i[3]); }},
    {"CreateNewChar", "sis", [](int s, const Args& a) { recvCreateNewChar(s, a.s[1], a.i[2], a.s[3]); }},
    {"CharDelete", "ss", [](int s, const Args& a) { recvCharDelete(s, a.s[1], a.s[2]); }},
    {"CharLogin", "ss", [](int s, const Args& a) { recvCharLogin(s, a.s[1], a.s[2]); }},
    {"CharList", "is", [](int s, const Args& a) { recvCharList(s, a.i[1], a.s[2]); }},
    {"CharLogout", "ss", [](int s, const Args& a) { recvCharLogout(s, a.s[1], a.s[2]); }},
    {"ProcGet", "s", ignoreLine},
    {"PlayerNumGet", "ii", ignoreLine},
    {"Echo", "s", ignoreLine},
    {"IP", "s", [](int s, const Args& a) { recvIP(s, a.s[1]); }},
    {"MAC", "ii", [](int s, const Args& a) { recvMAC(s, a.i[1], a.i[2]); }},
};
constexpr int COMMAND_COUNT = sizeof commandTable / sizeof commandTable[0];
static_assert(COMMAND_COUNT == 99);

// Commands chained by their first letter, in table order, so that the first
// equal name in the table is still the one taken.
struct CommandIndex {
    int16_t first[256];
    int16_t next[COMMAND_COUNT];
    CommandIndex()
    {
        for (auto& f : first)
            f = -1;
        for (int i = COMMAND_COUNT - 1; i >= 0; i--) {
            uint8_t c = (uint8_t)commandTable[i].name[0];
            next[i] = first[c];
            first[c] = (int16_t)i;
        }
    }
};
const CommandIndex commandIndex;

}   // namespace

int dispatchServerLine(int socket, const char* line)
{
    if (!pRpcLine || !line)
        return -1;
    copyBounded(pRpcLine, line, rpcWorkLen);
    char** argv = decodeRecvLine(pRpcLine);
    char name[1024];
    copyBounded(name, argv && argv[0] ? argv[0] : "", sizeof name);
    const ServerCommand* cmd = nullptr;
    for (int i = commandIndex.first[(uint8_t)name[0]]; i >= 0; i = commandIndex.next[i])
        if (std::strcmp(commandTable[i].name, name) == 0) {
            cmd = &commandTable[i];
            break;
        }
    if (!cmd)
        return -1;
    Args a{};
    bool present = argv[0] != nullptr;
    for (int k = 1; cmd->kinds[k - 1]; k++) {
        // Past the table's null entry every argument is missing.
        present = present && argv[k] != nullptr;
        const char* text = present ? argv[k] : nullptr;
        if (cmd->kinds[k - 1] == 'i') {
            a.i[k] = decodeIntArg(text);
        } else {
            copyBounded(pRpcArgBufs[k], decodeStrArg(text), rpcWorkLen);
            a.s[k] = pRpcArgBufs[k];
        }
    }
    cmd->call(socket, a);
    return 0;
}

int serverCommandCount() { return COMMAND_COUNT; }

const char* serverCommandName(int index)
{
    return index >= 0 && index < COMMAND_COUNT ? commandTable[index].name : nullptr;
}

const char* serverCommandKinds(int index)
{
    return index >= 0 && index < COMMAND_COUNT ? commandTable[index].kinds : nullptr;
}
