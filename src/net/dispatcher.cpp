/*
 * Turns one text line from the server into a typed call. dispatchServerLine decodes the line,
 * finds its first entry in commandTable through commandIndex, converts the arguments as the
 * command's kind letters say and calls the function held in dispatcherState.handlers. The table
 * position is the shared key: it selects the name, the kinds, the handler slot and the flag for a
 * logged drop. Handlers reach their slots by name through registerServerHandlers, so registration
 * has to run before the lines that need them arrive. registerNetHandlers does this for netRows,
 * whose lambdas spread SERVER_ARGS over the parameters of the recv functions.
 */
#include "net/dispatcher.h"

#include <cstdint>
#include <cstring>

#include "core/log.h"
#include "net/handlers_chat.h"
#include "net/handlers_guild.h"
#include "net/handlers_items.h"
#include "net/handlers_mail.h"
#include "net/handlers_status.h"
#include "net/handlers_windows.h"
#include "net/loginreq.h"

namespace {

// Letter k-1 of kinds describes argument k, because position 0 of a decoded line is the name.
// "MSG" with "isi" therefore fills i[1], s[2] and i[3].
struct SERVER_COMMAND {
    const char* name;
    const char* kinds;
};

// The commands in the order of comparison, with their argument kinds
// (i integer, s text).
constexpr SERVER_COMMAND commandTable[] = {
    {"XYD", "iii"},
    {"MC", "iiiiiiiii"},
    {"M", "iiiiiis"},
    {"EV", "ii"},
    {"EP", "ii"},
    {"EN", "ii"},
    {"RS", "s"},
    {"RD", "s"},
    {"B", "s"},
    {"IA", "s"},
    {"I", "s"},
    {"LI", "iiii"},
    {"SI", "ii"},
    {"IR", "is"},
    {"BT", "ii"},
    {"MSG", "isi"},
    {"AL", "is"},
    {"ALI", "iiiiiiiiiiiiiiiss"},
    {"ALN", "is"},
    {"ALO", "i"},
    {"PME", "iiiiiiis"},
    {"AB", "s"},
    {"ABG", "s"},
    {"ABI", "is"},
    {"GC", ""},
    {"GI", "s"},
    {"GT", "s"},
    {"GM", "s"},
    {"GMI", "is"},
    {"RGM", "i"},
    {"GML", "isi"},
    {"GD", "i"},
    {"PRV", "s"},
    {"PRL", "s"},
    {"PRA", "s"},
    {"PRD", "sisssiisisiss"},
    {"PRE", "s"},
    {"PRM", "isi"},
    {"PRW", "iiiis"},
    {"PRAD", "s"},
    {"TK", "isii"},
    {"STK", "s"},
    {"CP", "s"},
    {"CP2", "s"},
    {"KP", "is"},
    {"KP2", "is"},
    {"PP", "s"},
    {"C", "s"},
    {"CN", "is"},
    {"TITLE", "s"},
    {"CA", "s"},
    {"CD", "s"},
    {"CJ", "is"},
    {"CS", "s"},
    {"CT", "is"},
    {"PT", "is"},
    {"S", "s"},
    {"FS", "i"},
    {"HL", "i"},
    {"PR", "ii"},
    {"GFL", "s"},
    {"GPD", "s"},
    {"GFLI", "s"},
    {"GPDI", "s"},
    {"TU", "iis"},
    {"TRPL", "s"},
    {"TRS", "si"},
    {"TROP", ""},
    {"TRLI", "s"},
    {"TRLG", "i"},
    {"TRLP", "is"},
    {"TRLPS", "is"},
    {"TRCL", ""},
    {"TROC", "i"},
    {"PS", "iiii"},
    {"LVUP", "i"},
    {"PLVUP", "ii"},
    {"POS", "i"},
    {"WN", "iiiis"},
    {"EF", "iis"},
    {"SE", "i"},
    {"BGMW", "i"},
    {"PC", "ii"},
    {"SH", "iiiii"},
    {"PLAYSE", "iii"},
    {"ES", "iii"},
    {"MN", "s"},
    {"CC", "iiiiiiiiiii"},
    {"ClientLogin", "isi"},
    {"CreateNewChar", "sis"},
    {"CharDelete", "ss"},
    {"CharLogin", "ss"},
    {"CharList", "is"},
    {"CharLogout", "ss"},
    {"ProcGet", "s"},
    {"PlayerNumGet", "ii"},
    {"Echo", "s"},
    {"IP", "s"},
    {"MAC", "ii"},
};
// SERVER_COMMAND_COUNT also sizes the handler slots, the drop flags and the chain links, so a row
// added to or taken from the table needs the constant in the header changed with it.
static_assert(sizeof commandTable / sizeof commandTable[0] == SERVER_COMMAND_COUNT);

// Commands chained by their first letter, in table order, so that the first
// equal name in the table is still the one taken.
struct COMMAND_INDEX {
    // Table index of the first command starting with this byte, or -1. With 256 entries any byte
    // of a received name is a valid subscript.
    int16_t first[256];
    // Table index of the next command with the same first letter, or -1 at the end of the chain.
    int16_t next[SERVER_COMMAND_COUNT];
};

// Runs at compile time, so the index is ready before any start-up code registers a handler.
constexpr COMMAND_INDEX makeCommandIndex()
{
    // The braces fill the arrays with 0, which is a real table index ("XYD"), so the heads must be
    // set to -1 before the chains are built.
    COMMAND_INDEX index{};
    for (int16_t& f : index.first)
        f = -1;
    // Each command is put at the head of its chain, so walking the table backwards leaves the
    // chains in rising order. For 'K', row 45 ("KP2") goes in first with next -1, then row 44
    // ("KP") goes before it, giving 44, 45, -1.
    for (int i = SERVER_COMMAND_COUNT - 1; i >= 0; i--) {
        // Where char is signed, a byte above 127 would be a negative subscript without this cast;
        // the lookup casts the same way.
        uint8_t c = static_cast<uint8_t>(commandTable[i].name[0]);
        index.next[i] = index.first[c];
        index.first[c] = static_cast<int16_t>(i);
    }
    return index;
}
constexpr COMMAND_INDEX commandIndex = makeCommandIndex();

// Accepted commands that change nothing.
void ignoreLine(int, const SERVER_ARGS&) { }

// Row order is free, since registration goes by name. The lambdas capture nothing and so convert
// to plain function pointers. Each must read i[k] or s[k] exactly as the command's kinds have it:
// the other member at that position is left 0 or null. A change to a kinds text needs the same
// change here.
constexpr SERVER_HANDLER_ROW netRows[] = {
    {"IA", [](int s, const SERVER_ARGS& a) { recvIA(s, a.s[1]); }},
    {"I", [](int s, const SERVER_ARGS& a) { recvI(s, a.s[1]); }},
    {"SI", [](int s, const SERVER_ARGS& a) { recvSI(s, a.i[1], a.i[2]); }},
    {"IR", [](int s, const SERVER_ARGS& a) { recvIR(s, a.i[1], a.s[2]); }},
    {"BT", [](int s, const SERVER_ARGS& a) { recvBT(s, a.i[1], a.i[2]); }},
    {"MSG", [](int s, const SERVER_ARGS& a) { recvMSG(s, a.i[1], a.s[2], a.i[3]); }},
    {"AL", [](int s, const SERVER_ARGS& a) { recvAL(s, a.i[1], a.s[2]); }},
    {"ALI",
     [](int s, const SERVER_ARGS& a) {
         recvALI(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.i[7], a.i[8], a.i[9], a.i[10], a.i[11], a.i[12],
                 a.i[13], a.i[14], a.i[15], a.s[16], a.s[17]);
     }},
    {"ALN", ignoreLine},
    {"ALO", ignoreLine},
    {"AB", [](int s, const SERVER_ARGS& a) { recvAB(s, a.s[1]); }},
    {"ABG", [](int s, const SERVER_ARGS& a) { recvABG(s, a.s[1]); }},
    {"ABI", [](int s, const SERVER_ARGS& a) { recvABI(s, a.i[1], a.s[2]); }},
    {"GC", [](int s, const SERVER_ARGS&) { recvGC(s); }},
    {"GI", [](int s, const SERVER_ARGS& a) { recvGI(s, a.s[1]); }},
    {"GT", [](int s, const SERVER_ARGS& a) { recvGT(s, a.s[1]); }},
    {"GM", [](int s, const SERVER_ARGS& a) { recvGM(s, a.s[1]); }},
    {"GMI", [](int s, const SERVER_ARGS& a) { recvGMI(s, a.i[1], a.s[2]); }},
    {"RGM", [](int s, const SERVER_ARGS& a) { recvRGM(s, a.i[1]); }},
    {"GML", [](int s, const SERVER_ARGS& a) { recvGML(s, a.i[1], a.s[2], a.i[3]); }},
    {"GD", [](int s, const SERVER_ARGS& a) { recvGD(s, a.i[1]); }},
    {"PRV", [](int s, const SERVER_ARGS& a) { recvPRV(s, a.s[1]); }},
    {"PRL", [](int s, const SERVER_ARGS& a) { recvPRL(s, a.s[1]); }},
    {"PRA", [](int s, const SERVER_ARGS& a) { recvPRA(s, a.s[1]); }},
    {"PRD",
     [](int s, const SERVER_ARGS& a) {
         // The positions follow "sisssiisisiss": integers at 2, 6, 7, 9 and 11, texts at the rest.
         recvPRD(s, a.s[1], a.i[2], a.s[3], a.s[4], a.s[5], a.i[6], a.i[7], a.s[8], a.i[9], a.s[10], a.i[11], a.s[12],
                 a.s[13]);
     }},
    {"PRE", [](int s, const SERVER_ARGS& a) { recvPRE(s, a.s[1]); }},
    {"PRM", [](int s, const SERVER_ARGS& a) { recvPRM(s, a.i[1], a.s[2], a.i[3]); }},
    {"PRW", [](int s, const SERVER_ARGS& a) { recvPRW(s, a.i[1], a.i[2], a.i[3], a.i[4], a.s[5]); }},
    {"PRAD", [](int s, const SERVER_ARGS& a) { recvPRAD(s, a.s[1]); }},
    {"STK", [](int s, const SERVER_ARGS& a) { recvSTK(s, a.s[1]); }},
    {"CP", [](int s, const SERVER_ARGS& a) { recvCP(s, a.s[1]); }},
    {"KP", [](int s, const SERVER_ARGS& a) { recvKP(s, a.i[1], a.s[2]); }},
    {"KP2", [](int s, const SERVER_ARGS& a) { recvKP2(s, a.i[1], a.s[2]); }},
    {"TITLE", [](int s, const SERVER_ARGS& a) { recvTITLE(s, a.s[1]); }},
    {"CJ", [](int s, const SERVER_ARGS& a) { recvCJ(s, a.i[1], a.s[2]); }},
    {"CS", [](int s, const SERVER_ARGS& a) { recvCS(s, a.s[1]); }},
    {"CT", [](int s, const SERVER_ARGS& a) { recvCT(s, a.i[1], a.s[2]); }},
    {"PT", [](int s, const SERVER_ARGS& a) { recvPT(s, a.i[1], a.s[2]); }},
    {"S", ignoreLine},
    {"FS", [](int s, const SERVER_ARGS& a) { recvFS(s, a.i[1]); }},
    {"HL", [](int s, const SERVER_ARGS& a) { recvHL(s, a.i[1]); }},
    {"GFL", [](int s, const SERVER_ARGS& a) { recvGFL(s, a.s[1]); }},
    {"GPD", [](int s, const SERVER_ARGS& a) { recvGPD(s, a.s[1]); }},
    {"GFLI", [](int s, const SERVER_ARGS& a) { recvGFLI(s, a.s[1]); }},
    {"GPDI", [](int s, const SERVER_ARGS& a) { recvGPDI(s, a.s[1]); }},
    {"TU", [](int s, const SERVER_ARGS& a) { recvTU(s, a.i[1], a.i[2], a.s[3]); }},
    {"TRPL", [](int s, const SERVER_ARGS& a) { recvTRPL(s, a.s[1]); }},
    {"TRS", [](int s, const SERVER_ARGS& a) { recvTRS(s, a.s[1], a.i[2]); }},
    {"TROP", [](int s, const SERVER_ARGS&) { recvTROP(s); }},
    {"TRLI", [](int s, const SERVER_ARGS& a) { recvTRLI(s, a.s[1]); }},
    {"TRLG", [](int s, const SERVER_ARGS& a) { recvTRLG(s, a.i[1]); }},
    {"TRLP", [](int s, const SERVER_ARGS& a) { recvTRLP(s, a.i[1], a.s[2]); }},
    {"TRLPS", [](int s, const SERVER_ARGS& a) { recvTRLPS(s, a.i[1], a.s[2]); }},
    {"TRCL", [](int s, const SERVER_ARGS&) { recvTRCL(s); }},
    {"TROC", [](int s, const SERVER_ARGS& a) { recvTROC(s, a.i[1]); }},
    {"PS", [](int s, const SERVER_ARGS& a) { recvPS(s, a.i[1], a.i[2], a.i[3], a.i[4]); }},
    {"LVUP", [](int s, const SERVER_ARGS& a) { recvLVUP(s, a.i[1]); }},
    {"PLVUP", [](int s, const SERVER_ARGS& a) { recvPLVUP(s, a.i[1], a.i[2]); }},
    {"POS", [](int s, const SERVER_ARGS& a) { recvPOS(s, a.i[1]); }},
    {"WN", [](int s, const SERVER_ARGS& a) { recvWN(s, a.i[1], a.i[2], a.i[3], a.i[4], a.s[5]); }},
    {"ClientLogin", [](int s, const SERVER_ARGS& a) { recvClientLogin(s, a.i[1], a.s[2], a.i[3]); }},
    {"CreateNewChar", [](int s, const SERVER_ARGS& a) { recvCreateNewChar(s, a.s[1], a.i[2], a.s[3]); }},
    {"CharDelete", [](int s, const SERVER_ARGS& a) { recvCharDelete(s, a.s[1], a.s[2]); }},
    {"CharLogin", [](int s, const SERVER_ARGS& a) { recvCharLogin(s, a.s[1], a.s[2]); }},
    {"CharList", [](int s, const SERVER_ARGS& a) { recvCharList(s, a.i[1], a.s[2]); }},
    {"CharLogout", [](int s, const SERVER_ARGS& a) { recvCharLogout(s, a.s[1], a.s[2]); }},
    {"ProcGet", ignoreLine},
    {"PlayerNumGet", ignoreLine},
    {"Echo", ignoreLine},
    {"IP", [](int s, const SERVER_ARGS& a) { recvIP(s, a.s[1]); }},
    {"MAC", [](int s, const SERVER_ARGS& a) { recvMAC(s, a.i[1], a.i[2]); }},
};

}   // namespace

// Compares whole names with case, walking only the chain of the first letter. "KP2" meets "KP" at
// row 44, fails, and matches at row 45.
int findServerCommand(const char* name)
{
    if (!name)
        return -1;
    // An empty name looks up byte 0, which starts no command, so the head is -1 and the loop ends
    // at once.
    for (int i = commandIndex.first[static_cast<uint8_t>(name[0])]; i >= 0; i = commandIndex.next[i])
        if (std::strcmp(commandTable[i].name, name) == 0)
            return i;
    return -1;
}

// Works through shared buffers: the line buffer and the argument buffers are overwritten by the
// next call. A handler that keeps a text must copy it, and one that dispatched another line would
// lose its own texts.
int dispatchServerLine(int socket, const char* line)
{
    if (!pRpcLine || !line)
        return -1;
    // The decoder takes a writable buffer, so it gets a copy and the caller's line stays as it
    // was.
    copyBounded(pRpcLine, line, rpcWorkLen);
    char** argv = decodeRecvLine(pRpcLine);
    char name[1024];
    // A missing argument table or first entry becomes an empty name, which matches no command.
    // Past the index check below, argv and argv[0] are therefore known to be non-null.
    copyBounded(name, argv && argv[0] ? argv[0] : "", sizeof name);
    int index = findServerCommand(name);
    if (index < 0)
        return -1;
    ServerHandler call = dispatcherState.handlers[static_cast<size_t>(index)];
    // A known command may have an empty slot. Its first dropped line is logged and later ones are
    // dropped silently, so a frequent command does not flood the log.
    if (!call) {
        if (!dispatcherState.dropLogged[static_cast<size_t>(index)])
            logError("server command %s has no handler; dropped", commandTable[index].name);
        dispatcherState.dropLogged[static_cast<size_t>(index)] = true;
        return -1;
    }
    const char* kinds = commandTable[index].kinds;
    // Zeroed first, so positions the command does not use read as 0 or null instead of leftovers.
    SERVER_ARGS a{};
    // Once false this stays false, and the && then keeps argv from being read beyond its null end.
    // For "MSG" with one argument, k = 1 has a text, k = 2 finds the null, and k = 3 is missing
    // without argv[3] being touched.
    bool present = argv[0] != nullptr;
    // The kinds text sets the number of arguments, so extra ones in the line are ignored. Its
    // length must stay below RPC_ARG_BUFS, because k subscripts the arrays in SERVER_ARGS.
    for (int k = 1; kinds[k - 1]; k++) {
        // Past the table's null entry every argument is missing.
        present = present && argv[k] != nullptr;
        const char* text = present ? argv[k] : nullptr;
        // A missing argument reaches either decoder as null, so the decoders choose the default
        // value.
        if (kinds[k - 1] == 'i') {
            a.i[k] = decodeIntArg(text);
        } else {
            // Each position has its own buffer, which lets several texts of one line be valid
            // together during the call.
            copyBounded(pRpcArgBufs[k], decodeStrArg(text), rpcWorkLen);
            a.s[k] = pRpcArgBufs[k];
        }
    }
    call(socket, a);
    // Handlers return nothing, so 0 says that one was called, not that it accepted the data.
    return 0;
}

int serverCommandCount() { return SERVER_COMMAND_COUNT; }

// Uses the same numbering as findServerCommand; an index outside the table gives null.
const char* serverCommandName(int index)
{
    return index >= 0 && index < SERVER_COMMAND_COUNT ? commandTable[index].name : nullptr;
}

const char* serverCommandKinds(int index)
{
    return index >= 0 && index < SERVER_COMMAND_COUNT ? commandTable[index].kinds : nullptr;
}

// A later row for the same command replaces the earlier handler, and a null call empties the slot.
// A null rows pointer registers nothing.
void registerServerHandlers(const SERVER_HANDLER_ROW* rows, int count)
{
    for (int n = 0; rows && n < count; n++) {
        int index = findServerCommand(rows[n].name);
        if (index < 0) {
            // A null name also ends up here, since the lookup answers -1 for it; the log then gets
            // an empty text for its %s.
            logOnce("registered server command %s is not in the table; ignored", rows[n].name ? rows[n].name : "");
            continue;
        }
        dispatcherState.handlers[static_cast<size_t>(index)] = rows[n].call;
    }
}

// Picks the array overload, which takes the row count from netRows itself.
void registerNetHandlers() { registerServerHandlers(netRows); }
