// The field's rows of the server command table.
#include "field/handlers.h"

#include "net/dispatcher.h"

namespace {

// One row for each command, with a lambda that unpacks the arguments for its handler. Numbers and
// texts share one count starting at 1, and the slot is the argument's place in the message
// whichever type it has: "TK" reads i[1], s[2], i[3] and i[4]. A new argument in the middle of a
// message therefore shifts the slots of all later ones.
constexpr SERVER_HANDLER_ROW fieldRows[] = {
    {"XYD", [](int s, const SERVER_ARGS& a) { recvXYD(s, a.i[1], a.i[2], a.i[3]); }},
    {"MC",
     [](int s, const SERVER_ARGS& a) {
         // Nine integers and no text, passed on in message order.
         recvMC(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.i[7], a.i[8], a.i[9]);
     }},
    {"M", [](int s, const SERVER_ARGS& a) { recvM(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.s[7]); }},
    {"EV", [](int s, const SERVER_ARGS& a) { recvEV(s, a.i[1], a.i[2]); }},
    {"EP", [](int s, const SERVER_ARGS& a) { recvEP(s, a.i[1], a.i[2]); }},
    {"EN", [](int s, const SERVER_ARGS& a) { recvEN(s, a.i[1], a.i[2]); }},
    {"LI", [](int s, const SERVER_ARGS& a) { recvLI(s, a.i[1], a.i[2], a.i[3], a.i[4]); }},
    {"PME",
     [](int s, const SERVER_ARGS& a) { recvPME(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.i[7], a.s[8]); }},
    {"TK", [](int s, const SERVER_ARGS& a) { recvTK(s, a.i[1], a.s[2], a.i[3], a.i[4]); }},
    {"CP2", [](int s, const SERVER_ARGS& a) { recvCP2(s, a.s[1]); }},
    {"PP", [](int s, const SERVER_ARGS& a) { recvPP(s, a.s[1]); }},
    {"C", [](int s, const SERVER_ARGS& a) { recvC(s, a.s[1]); }},
    {"CN", [](int s, const SERVER_ARGS& a) { recvCN(s, a.i[1], a.s[2]); }},
    {"CA", [](int s, const SERVER_ARGS& a) { recvCA(s, a.s[1]); }},
    {"CD", [](int s, const SERVER_ARGS& a) { recvCD(s, a.s[1]); }},
    {"PR", [](int s, const SERVER_ARGS& a) { recvPR(s, a.i[1], a.i[2]); }},
    {"EF", [](int s, const SERVER_ARGS& a) { recvEF(s, a.i[1], a.i[2], a.s[3]); }},
    {"SE", [](int s, const SERVER_ARGS& a) { recvSE(s, a.i[1]); }},
    {"BGMW", [](int s, const SERVER_ARGS& a) { recvBGMW(s, a.i[1]); }},
    {"PC", [](int s, const SERVER_ARGS& a) { recvPC(s, a.i[1], a.i[2]); }},
    {"SH", [](int s, const SERVER_ARGS& a) { recvSH(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5]); }},
    {"PLAYSE", [](int s, const SERVER_ARGS& a) { recvPLAYSE(s, a.i[1], a.i[2], a.i[3]); }},
    {"ES", [](int s, const SERVER_ARGS& a) { recvES(s, a.i[1], a.i[2], a.i[3]); }},
    {"MN", [](int s, const SERVER_ARGS& a) { recvMN(s, a.s[1]); }},
    {"CC",
     [](int s, const SERVER_ARGS& a) {
         // All eleven have the same type, so the compiler would not notice two swapped slots; the
         // order must match recvCC by hand.
         recvCC(s, a.i[1], a.i[2], a.i[3], a.i[4], a.i[5], a.i[6], a.i[7], a.i[8], a.i[9], a.i[10], a.i[11]);
     }},
};

}   // namespace

// The rows have static storage, so they stay valid for as long as the program runs.
void registerFieldHandlers() { registerServerHandlers(fieldRows); }
