// vellorin-testserver: a scriptable game server on loopback for end-to-end
// tests and ./run. It speaks the protocol through the client's own runtime,
// serves the newest-version note over HTTP, follows a script and logs every
// line it receives.
//
//   vellorin-testserver --script FILE [--port N] [--port-file FILE]
//       [--log FILE] [--rpckey N] [--http-port N] [--newest FILE]
//       [--http-port-file FILE] [--loginkey TEXT] [--timeout MS]
// The word $LOGINKEY in the script stands for the log-in key text. Without
// --newest the note served is "127.0.0.1:PORT" of this server.
//
// Script, one step a line ('#' starts a comment):
//   accept              wait for the next client
//   expect NAME [ARG..] wait for a line NAME whose arguments (wire form) match;
//                       '*' matches any one argument, TEXT* one that begins
//                       with TEXT
//   send NAME ARG..     send a line; i:N is an integer, s:TEXT a text (escaped
//                       for the line), anything else goes as written; a
//                       battle's texts: gen:SEED a random well-formed action
//                       text (genend:SEED closed by END), bad:N the N-th
//                       malformed one, status: the status list of their
//                       figures (battlegen.h), roster:N the demo guild's "GM"
//                       text of N members (social.h)
//   raw TEXT            send TEXT and LF unencoded
//   long N              send one line of N letters
//   garbage N           send N pseudo-random bytes and LF
//   half NAME ARG..     send the first half of a line, then close
//   wait MS             keep serving for MS milliseconds
//   hold                log lines until the client goes
//   on NAME REPLY..     from now on, answer every line NAME with the line
//                       REPLY.. (written as for send); every such rule answers
//   on NAME ARG.. = REPLY.. [; let VAR TEXT] [; close MS]
//                       a rule for lines whose arguments match (as in expect);
//                       of these only the first that matches answers; after
//                       answering it may set a variable or drop the client
//                       MS milliseconds later
//   let VAR [TEXT]      set a variable (empty without TEXT); $VAR in a later
//                       reply or TEXT stands for its value, $ARGn for argument
//                       n of the line being answered (wire form)
//   serve               answer by the "on" rules until the client goes
//   close               drop the client
//   repeat              start the script again
//   end                 stop (exit 0)
//   define NAME .. done the steps between form a block that "run NAME" and
//                       the rule option "; run NAME" play (sends, waits,
//                       lets, map steps, after, mark); NAME may be a $VAR
//   after MS NAME       play block NAME MS milliseconds later, while the
//                       rules serve this client (a block may schedule itself
//                       again); a rule's reply may be an "after" step
//   mark TEXT           log "MARK TEXT" (for tests to follow a timeline)
//   include FILE        the lines of FILE (beside this script) stand here
// Maps (maps.h has the cells):
//   map ID GROUP NO WIDTH HEIGHT [town|plain] [A B [KIND]]
//   cell ID X Y TILE OBJECT FLAG
//   grid ID X Y ROW     a row of cell letters: . # o E S ~ _
//   mapcc ID X Y [MUSIC]    "CC" into the map with the player on (X, Y)
//   mapcheck ID X1 Y1 X2 Y2 [bad]   "MC" of an area ("bad": sums off by one)
//   mapchecks ID X Y [bad]  "MC" of every 27 x 27 area of the view at (X, Y)
// Every "M" request for a declared map is answered with its area at once
// (in any step that reads lines); the map steps log what they send as
// "SEND ..." lines with decimal numbers. A rule's reply may be a map step
// or "run NAME" in place of a line.
// The demo character (character.h has the values), declared by the script:
//   status TEXT         the "CP" values, fields 1 to 30 in bit order
//   bonus N             unspent bonus points
//   item SLOT TEXT      an item in own slot SLOT (0-27), its 13 fields as "IA"
//                       carries them; targetitem SLOT TEXT one used on a
//                       chosen player or pet
//   targets TEXT        the players such an item may be used on ("GFLI")
//   pet SLOT TEXT       a pet in slot SLOT (0-4), the "KP" values 1 to 25
//   skill N TEXT        skill N (0-14), its "CS" fields after the index (the
//                       display order is the order of declaration)
//   techs N TEXT        its abilities, the "CT" record
//   recipes N TEXT      its recipes, the "IR" record
// TEXT is the rest of the line, blanks included. The step "character" (also
// in a block or a rule's reply) sends it whole: "CP", "IA", each pet's "KP",
// "LVUP", "POS", then "CS" and each skill's "CT". A block or a rule's reply
// may change it: "gain TEXT" puts an item (13 fields) into the first free
// bag slot, "spend TEXT" uses one piece of each bag slot that a craft's
// "TU" text (recipe|slot|slot..) names; each sends "I". The server windows
// open with "window", "buyshop", "sellshop", "exchangeshop" and "itemshop"
// (shop rows declared with "ware N TEXT" and "swap N TEXT"), and "buy",
// "sell", "exchange", "appraise", "repair" and "pay" answer their replies
// (character.h has their forms); the bank and the feed box keep their
// storages and answer their windows' replies (storage.h: "bankitem",
// "bankpet", "bankgold", "feeditem"; "bank", "feedbox", "banked", "fed").
// The guild monster, the message board and the user search open with
// "monster", "board" and "search" and answer their replies with
// "monsterreply", "boardreply" and "searchreply"; "retitle" and
// "titlechange" answer the guild master's "BGT" and "GT" (writing.h).
// Once it is declared, the requests that change it are answered at once in any step
// that reads lines, and the rules do not see them:
//   "MI"                "SI"; "I" of both slots when part of a stack goes to
//                       an empty slot
//   "ID", "IDF"         one piece used: "I"; "ID" of a target item: "GFLI"
//   "GFLI"              "GFLI" with the targets
//   "DI"                the item gone: "I"
//   "IH"                the stamp used, the item marked 0x400: "I"
//   "DG", "ST", "FT"    gold, title in use, nickname: "CP"
//   "LVUP"              a bonus point spent: "CP", "LVUP"
//   "POS"               the other battle row: "POS"
//   "KS"                each pet's state and walking flag: "KP"
//   "MP", "KN", "DP"    pets moved, renamed, released: "KP"
//   "SKSW"              two skills exchange their places: "CS"
//   "IR"                the skill's recipes (asked with the rebirth's +100
//                       or without): "IR"
// A battle's "B I|slot|target" uses one piece ("I") and still reaches the
// rules. What the character sends is logged as "SEND ..." lines.
// A failed expect logs "FAIL ..." and ends the program with exit code 1.

#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battlegen.h"
#include "character.h"
#include "field/mapcache.h"
#include "game/game.h"
#include "maps.h"
#include "net/net.h"
#include "net/rpc.h"
#include "platform/net_socket.h"
#include "social.h"

namespace {

using Clock = std::chrono::steady_clock;

int listener = -1;
int httpListener = -1;
int client = -1;
std::string inBuf;
std::string outLine;
std::string note;
FILE* logFile = stdout;
int timeoutMs = 20000;
std::string loginKey = LOGIN_KEY_DEFAULT;

void logLine(const std::string& text)
{
    std::fprintf(logFile, "%s\n", text.c_str());
    std::fflush(logFile);
}

int captureHook(int, const char* bytes, int length)
{
    outLine.assign(bytes, (size_t)length);
    return 0;
}

void sendBytes(const std::string& bytes)
{
    size_t off = 0;
    auto start = Clock::now();
    while (client >= 0 && off < bytes.size() && Clock::now() - start < std::chrono::seconds(5)) {
        int n = plat::tcpSend(client, bytes.data() + off, (int)(bytes.size() - off));
        if (n > 0)
            off += (size_t)n;
        else if (n < 0 && plat::netLastError() != plat::NET_WOULD_BLOCK)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void forgetTimers();

void dropClient()
{
    forgetTimers();
    if (client >= 0) {
        plat::tcpClose(client);
        logLine("CLOSED");
    }
    client = -1;
    inBuf.clear();
}

// Serves one waiting HTTP request with the note (the client's check).
void serveHttp()
{
    if (httpListener < 0)
        return;
    plat::PollResult pr;
    plat::tcpPoll(httpListener, pr);
    if (!pr.readable)
        return;
    int s = plat::tcpAccept(httpListener);
    if (s < 0)
        return;
    std::string req;
    auto start = Clock::now();
    char buf[2048];
    while (req.find("\n\n") == std::string::npos && req.find("\r\n\r\n") == std::string::npos &&
           Clock::now() - start < std::chrono::seconds(2)) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int n = plat::tcpRecv(s, buf, sizeof buf);
        if (n <= 0)
            break;
        req.append(buf, (size_t)n);
    }
    logLine("HTTP " + req.substr(0, req.find('\n')));
    std::string reply =
        "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(note.size()) + "\r\n\r\n" +
        note;
    size_t off = 0;
    while (off < reply.size()) {
        int n = plat::tcpSend(s, reply.data() + off, (int)(reply.size() - off));
        if (n <= 0)
            break;
        off += (size_t)n;
    }
    plat::tcpClose(s);
}

// Sleeps until the client or the HTTP listener has something to read, at
// most waitMs: an idle server takes no time of its own.
bool clientReadable(int waitMs)
{
    pollfd fds[2];
    nfds_t n = 0;
    if (client >= 0)
        fds[n++] = {client, POLLIN, 0};
    if (httpListener >= 0)
        fds[n++] = {httpListener, POLLIN, 0};
    if (::poll(fds, n, waitMs) <= 0 || client < 0)
        return false;
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Reads what arrived; false when the client went away.
bool readClient(int waitMs)
{
    bool readable = clientReadable(waitMs);
    serveHttp();
    if (client < 0)
        return false;
    if (!readable)
        return true;
    char buf[8192];
    int n = plat::tcpRecv(client, buf, sizeof buf);
    if (n <= 0) {
        dropClient();
        return false;
    }
    inBuf.append(buf, (size_t)n);
    return true;
}

// The message as logged: the password of "ClientLogin" (its second
// argument) is never written; "expect" still checks it exactly.
std::string loggable(const std::string& message)
{
    if (message.rfind("ClientLogin ", 0) != 0)
        return message;
    size_t a = message.find(' ', 12);
    if (a == std::string::npos)
        return message;
    size_t b = message.find(' ', a + 1);
    return message.substr(0, a + 1) + "***" + (b == std::string::npos ? "" : message.substr(b));
}

std::vector<std::string> splitArgs(const std::string& message);

std::string intLine(const std::string& name, const std::vector<int>& values, const char* text = nullptr)
{
    beginRpcLine(pRpcLine, name.c_str());
    for (int v : values)
        appendBounded(pRpcLine, encodeIntArg(v), rpcWorkLen);
    if (text)
        appendBounded(pRpcLine, encodeStrArg(text), rpcWorkLen);
    outLine.clear();
    sendRpcLine(0, pRpcLine);
    return outLine;
}

void logSent(const std::string& name, const std::vector<int>& values, const std::string* text = nullptr)
{
    std::string t = "SEND " + name;
    for (int v : values)
        t.append(" ").append(std::to_string(v));
    if (text)
        t.append(" ").append(*text);
    logLine(t);
}

void sendLines(const std::vector<ts::Line>& lines)
{
    for (const ts::Line& l : lines) {
        sendBytes(intLine(l.name, l.ints, l.hasText ? l.text.c_str() : nullptr));
        logSent(l.name, l.ints, l.hasText ? &l.text : nullptr);
    }
}

// A request the demo character answers; true when the rules are not to see it.
bool answerCharacterRequest(const std::string& message)
{
    ts::Answer a = ts::answerCharacter(splitArgs(message));
    sendLines(a.lines);
    return a.taken;
}

// "M" for a declared map: its area goes back at once. True when answered.
bool lastAnswered = false;
bool answerMapRequest(const std::string& message)
{
    std::vector<std::string> a = splitArgs(message);
    if (a.size() < 7 || a[0] != "M")
        return false;
    int v[6];
    for (int k = 0; k < 6; k++)
        v[k] = decodeBase62(a[(size_t)k + 1].c_str());
    const ts::ServerMap* m = ts::findMap(v[0], v[1]);
    if (!m)
        return false;
    ts::Area area{v[2], v[3], v[4], v[5]};
    long long cells = (long long)(area.x2 - area.x1) * (area.y2 - area.y1);
    if (area.x2 <= area.x1 || area.y2 <= area.y1 || cells > MAP_AREA_CELLS_MAX) {
        logLine("MAP request of no area or too large: " + message);
        return true;
    }
    std::vector<int> values(v, v + 6);
    sendBytes(intLine("M", values, ts::areaText(*m, area).c_str()));
    logSent("M", values);
    return true;
}

// The next received message, decoded and logged; false on time-out or close.
bool nextMessage(std::string& message, int waitMs)
{
    auto start = Clock::now();
    for (;;) {
        size_t lf = inBuf.find('\n');
        if (lf != std::string::npos) {
            std::string line = inBuf.substr(0, lf);
            inBuf.erase(0, lf + 1);
            static std::vector<char> decoded(3 * RPC_WORK_SIZE);
            int len = decodeLine(line.c_str(), decoded.data());
            message.assign(decoded.data(), strnlen(decoded.data(), (size_t)len));
            logLine("RECV " + loggable(message));
            lastAnswered = answerMapRequest(message) || answerCharacterRequest(message);
            return true;
        }
        if (Clock::now() - start > std::chrono::milliseconds(waitMs))
            return false;
        if (!readClient(20) && client < 0)
            return false;
    }
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        out.push_back(w == "$LOGINKEY" ? loginKey : w);
    return out;
}

std::string badText(int n)
{
    static const std::vector<std::string> texts = bgen::malformedActionTexts();
    return texts[(size_t)n % texts.size()];
}

std::string buildLine(const std::vector<std::string>& w)
{
    beginRpcLine(pRpcLine, w[1].c_str());
    for (size_t k = 2; k < w.size(); k++) {
        const std::string& a = w[k];
        if (a.rfind("i:", 0) == 0)
            appendBounded(pRpcLine, encodeIntArg(std::atoi(a.c_str() + 2)), rpcWorkLen);
        else if (a.rfind("s:", 0) == 0)
            appendBounded(pRpcLine, encodeStrArg(a.c_str() + 2), rpcWorkLen);
        else if (a.rfind("gen:", 0) == 0 || a.rfind("genend:", 0) == 0)
            appendBounded(pRpcLine,
                          encodeStrArg(bgen::randomActionText((uint32_t)std::atoll(a.c_str() + a.find(':') + 1), 4095,
                                                              a[3] == 'e')
                                           .c_str()),
                          rpcWorkLen);
        else if (a.rfind("bad:", 0) == 0)
            appendBounded(pRpcLine, encodeStrArg(badText(std::atoi(a.c_str() + 4)).c_str()), rpcWorkLen);
        else if (a == "status:")
            appendBounded(pRpcLine, encodeStrArg(bgen::statusText().c_str()), rpcWorkLen);
        else if (a.rfind("roster:", 0) == 0)
            appendBounded(pRpcLine, encodeStrArg(ts::guildRosterText(std::atoi(a.c_str() + 7)).c_str()), rpcWorkLen);
        else
            appendBounded(pRpcLine, (a == "-" ? std::string(" ") : a + " ").c_str(), rpcWorkLen);
    }
    outLine.clear();
    sendRpcLine(0, pRpcLine);
    return outLine;
}

bool matches(const std::vector<std::string>& want, const std::string& message)
{
    std::vector<std::string> got = splitArgs(message);
    if (got.empty() || got[0] != want[1])
        return false;
    for (size_t k = 2; k < want.size(); k++) {
        if (k - 1 >= got.size())
            return false;
        const std::string& p = want[k];
        bool prefix = p.size() > 1 && p.back() == '*';
        if (prefix ? got[k - 1].compare(0, p.size() - 1, p, 0, p.size() - 1) != 0 : p != "*" && p != got[k - 1])
            return false;
    }
    return true;
}

bool waitForClient()
{
    auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        serveHttp();
        plat::PollResult pr;
        plat::tcpPoll(listener, pr, 20);
        if (pr.readable) {
            client = plat::tcpAccept(listener);
            if (client >= 0) {
                plat::tcpSetNonBlocking(client);
                logLine("ACCEPT");
                return true;
            }
        }
    }
    return false;
}

struct Rule {
    std::string name;
    std::vector<std::string> reply;     // as a "send" step
    bool matched = false;               // has argument patterns
    std::vector<std::string> pattern;   // as an "expect" step
    std::string letVar, letText;
    std::string runBlock;
    int closeMs = -1;
};
std::vector<Rule> rules;
std::vector<std::pair<std::string, std::string>> vars;
// Blocks due to play at a time while serving ("after").
std::vector<std::pair<Clock::time_point, std::string>> timers;

void setVar(const std::string& name, const std::string& value)
{
    for (auto& v : vars)
        if (v.first == name) {
            v.second = value;
            return;
        }
    vars.emplace_back(name, value);
}

// Replaces $VAR and $ARGn (n 1-9) in text; args are the received words.
std::string expand(const std::string& text, const std::vector<std::string>& args)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '$') {
            out += text[i++];
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() &&
               (std::isupper((unsigned char)text[j]) || std::isdigit((unsigned char)text[j]) || text[j] == '_'))
            j++;
        std::string name = text.substr(i + 1, j - i - 1);
        bool found = false;
        if (name.size() == 4 && name.rfind("ARG", 0) == 0 && name[3] >= '1' && name[3] <= '9') {
            size_t n = (size_t)(name[3] - '0');
            out += n < args.size() ? args[n] : "";
            found = true;
        }
        for (const auto& v : vars)
            if (!found && v.first == name) {
                out += v.second;
                found = true;
            }
        if (!found)
            out += text.substr(i, j - i);
        i = j;
    }
    return out;
}

std::vector<std::string> splitArgs(const std::string& message)
{
    std::vector<std::string> got;
    size_t pos = 0;
    while (pos <= message.size()) {
        size_t b = message.find(' ', pos);
        if (b == std::string::npos) {
            if (pos < message.size())
                got.push_back(message.substr(pos));
            break;
        }
        got.push_back(message.substr(pos, b - pos));
        pos = b + 1;
    }
    return got;
}

Rule parseRule(const std::vector<std::string>& w)
{
    Rule r;
    r.name = w[1];
    r.reply = {"send"};
    size_t eq = 0;
    for (size_t k = 2; k < w.size() && !eq; k++)
        if (w[k] == "=")
            eq = k;
    size_t k = 2;
    if (eq) {
        r.matched = true;
        r.pattern.assign(w.begin(), w.begin() + (long)eq);
        k = eq + 1;
    }
    for (; k < w.size() && w[k] != ";"; k++)
        r.reply.push_back(w[k]);
    while (k < w.size()) {
        k++;   // the ';'
        if (k + 2 < w.size() && w[k] == "let") {
            r.letVar = w[k + 1];
            r.letText = w[k + 2];
            k += 3;
        } else if (k + 1 < w.size() && w[k] == "run") {
            r.runBlock = w[k + 1];
            k += 2;
        } else if (k + 1 < w.size() && w[k] == "close") {
            r.closeMs = std::atoi(w[k + 1].c_str());
            k += 2;
        } else {
            break;
        }
    }
    return r;
}

// The map steps; false (logged) when a step is wrong.
bool isMapStep(const std::string& op) { return op == "mapcc" || op == "mapcheck" || op == "mapchecks" || op == "run"; }

// Steps that a rule's reply may be besides a line.
bool isReplyStep(const std::string& op)
{
    return isMapStep(op) || op == "after" || op == "mark" || op == "character" || ts::isChangeStep(op);
}

void forgetTimers() { timers.clear(); }

bool mapNumbers(const std::vector<std::string>& w, size_t from, size_t n, std::vector<int>* out)
{
    for (size_t k = from; k < from + n; k++) {
        if (k >= w.size())
            return false;
        char* end = nullptr;
        long v = std::strtol(w[k].c_str(), &end, 10);
        if (w[k].empty() || *end)
            return false;
        out->push_back((int)v);
    }
    return true;
}

void sendCheck(const ts::ServerMap& m, const ts::Area& a, bool bad)
{
    int sums[3];
    ts::areaSums(m, a, sums);
    std::vector<int> values = {m.group, m.no, a.x1, a.y1, a.x2, a.y2};
    for (int k = 0; k < 3; k++)
        values.push_back(bad ? (sums[k] + 1) & 0xFFFF : sums[k]);
    sendBytes(intLine("MC", values));
    logSent("MC", values);
}

std::vector<std::pair<std::string, std::vector<std::string>>> blocks;
bool runBlock(const std::string& name);

bool playMapStep(const std::vector<std::string>& w)
{
    const std::string& op = w[0];
    if (op == "run")
        return w.size() >= 2 && runBlock(w[1]);
    const ts::ServerMap* m = w.size() >= 2 ? ts::findMap(w[1]) : nullptr;
    std::vector<int> v;
    if (!m)
        return false;
    if (op == "mapcc") {
        if (!mapNumbers(w, 2, 2, &v))
            return false;
        int music = 0;
        if (w.size() > 4)
            music = std::atoi(w[4].c_str());
        std::vector<int> values = {m->group,   m->no,      m->width, m->height, v[0], v[1],
                                   m->headerA, m->headerB, m->kind,  music,     -1};
        sendBytes(intLine("CC", values));
        logSent("CC", values);
        return true;
    }
    if (op == "mapcheck") {
        if (!mapNumbers(w, 2, 4, &v))
            return false;
        sendCheck(*m, {v[0], v[1], v[2], v[3]}, w.size() > 6 && w[6] == "bad");
        return true;
    }
    if (op == "mapchecks") {
        if (!mapNumbers(w, 2, 2, &v))
            return false;
        for (const auto& a : ts::viewAreas(*m, v[0], v[1]))
            sendCheck(*m, a, w.size() > 4 && w[4] == "bad");
        return true;
    }
    return false;
}

// The words of a step after its name, one blank between them.
std::string wordsAfterFirst(const std::vector<std::string>& w)
{
    std::string text;
    for (size_t k = 1; k < w.size(); k++)
        text += (k > 1 ? " " : "") + w[k];
    return text;
}

// A step that a block or a rule plays: sends, waits, lets and map steps.
bool playStep(const std::vector<std::string>& w)
{
    if (w.empty())
        return true;
    const std::string& op = w[0];
    bool ok = true;
    if (isMapStep(op)) {
        ok = playMapStep(w);
    } else if (op == "send" && w.size() >= 2) {
        sendBytes(buildLine(w));
    } else if (op == "wait" && w.size() >= 2) {
        auto start = Clock::now();
        std::string message;
        while (Clock::now() - start < std::chrono::milliseconds(std::atoi(w[1].c_str())))
            nextMessage(message, 20);
    } else if (op == "let" && w.size() >= 2) {
        setVar(w[1], w.size() >= 3 ? expand(w[2], {}) : "");
    } else if (op == "after" && w.size() >= 3) {
        timers.emplace_back(Clock::now() + std::chrono::milliseconds(std::atoi(w[1].c_str())), w[2]);
    } else if (op == "character") {
        sendLines(ts::characterLines());
    } else if (ts::isChangeStep(op)) {
        sendLines(ts::changeCharacter(op, wordsAfterFirst(w)));
    } else if (op == "mark") {
        logLine("MARK " + wordsAfterFirst(w));
    } else {
        ok = false;
    }
    if (!ok) {
        std::string line;
        for (const auto& x : w)
            line += x + " ";
        logLine("MAP bad step: " + line);
    }
    return ok;
}

bool runBlock(const std::string& name)
{
    for (const auto& b : blocks)
        if (b.first == name) {
            bool ok = true;
            for (const auto& line : b.second) {
                auto w = words(expand(line, {}));
                if (!w.empty() && w[0][0] != '#')
                    ok = playStep(w) && ok;
            }
            return ok;
        }
    logLine("MAP no block " + name);
    return false;
}

// Plays the blocks whose time has come, in the order they were scheduled.
void runDueTimers()
{
    auto now = Clock::now();
    std::vector<std::string> due;
    for (size_t k = 0; k < timers.size();) {
        if (timers[k].first <= now) {
            due.push_back(timers[k].second);
            timers.erase(timers.begin() + (long)k);
        } else {
            k++;
        }
    }
    for (const std::string& name : due)
        if (client >= 0)
            runBlock(name);
}

void serveRules()
{
    std::string message;
    auto start = Clock::now();
    bool dropping = false;
    Clock::time_point dropAt;
    while (client >= 0 && Clock::now() - start < std::chrono::hours(24)) {
        if (dropping && Clock::now() >= dropAt) {
            dropClient();
            break;
        }
        runDueTimers();
        if (!nextMessage(message, 20) || lastAnswered)
            continue;
        std::string name = message.substr(0, message.find(' '));
        std::vector<std::string> args = splitArgs(message);
        bool answered = false;
        for (const auto& r : rules) {
            if (r.name != name || (r.matched && (answered || !matches(r.pattern, message))))
                continue;
            std::vector<std::string> reply;
            for (const auto& a : r.reply)
                reply.push_back(expand(a, args));
            if (reply.size() >= 2 && isReplyStep(reply[1])) {
                reply.erase(reply.begin());
                playStep(reply);
            } else if (reply.size() >= 2) {
                sendBytes(buildLine(reply));
            }
            if (!r.runBlock.empty())
                runBlock(expand(r.runBlock, args));
            if (!r.matched)
                continue;
            answered = true;
            if (!r.letVar.empty())
                setVar(r.letVar, expand(r.letText, args));
            if (r.closeMs >= 0) {
                dropping = true;
                dropAt = Clock::now() + std::chrono::milliseconds(r.closeMs);
            }
        }
    }
}

int runScript(const std::vector<std::string>& script)
{
    uint32_t seed = 12345;
    for (size_t pc = 0; pc < script.size(); pc++) {
        auto w = words(script[pc]);
        if (w.empty() || w[0][0] == '#')
            continue;
        const std::string& op = w[0];
        if (op == "accept") {
            dropClient();
            if (!waitForClient()) {
                logLine("FAIL no client");
                return 1;
            }
        } else if (op == "expect" && w.size() >= 2) {
            std::string message;
            bool ok = false;
            auto start = Clock::now();
            while (!ok && Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
                if (!nextMessage(message, timeoutMs))
                    break;
                // Keep-alive lines may come in between.
                ok = matches(w, message);
                if (!ok && !lastAnswered && message.rfind("Echo ", 0) != 0 && message.rfind("FC ", 0) != 0)
                    break;
            }
            if (!ok) {
                logLine("FAIL expected: " + script[pc]);
                return 1;
            }
        } else if ((op == "send" || op == "wait") && w.size() >= 2) {
            playStep(w);
        } else if (op == "half" && w.size() >= 2) {
            std::string line = buildLine(w);
            sendBytes(line.substr(0, line.size() / 2));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            dropClient();
        } else if (op == "raw") {
            std::string rest = script[pc].substr(script[pc].find("raw") + 3);
            if (!rest.empty() && rest[0] == ' ')
                rest.erase(0, 1);
            sendBytes(rest + "\n");
        } else if (op == "long" && w.size() >= 2) {
            sendBytes(std::string((size_t)std::atoi(w[1].c_str()), 'Q') + "\n");
        } else if (op == "garbage" && w.size() >= 2) {
            std::string g;
            int n = std::atoi(w[1].c_str());
            for (int i = 0; i < n; i++) {
                seed = seed * 1103515245u + 12345u;
                char c = (char)(seed >> 16);
                g += c == '\n' ? 'x' : c;
                if (i % 97 == 96)
                    g += '\n';
            }
            sendBytes(g + "\n");
        } else if (op == "hold") {
            std::string message;
            auto start = Clock::now();
            while (client >= 0 && Clock::now() - start < std::chrono::milliseconds(timeoutMs * 30))
                nextMessage(message, 100);
        } else if (op == "on" && w.size() >= 3) {
            rules.push_back(parseRule(w));
        } else if (op == "let" && w.size() >= 2) {
            playStep(w);
        } else if (op == "serve") {
            serveRules();
        } else if (op == "close") {
            dropClient();
        } else if (op == "repeat") {
            // The script's rules and variables start afresh for the next client.
            rules.clear();
            vars.clear();
            blocks.clear();
            ts::forgetMaps();
            ts::forgetCharacter();
            pc = (size_t)-1;
        } else if (op == "end") {
            break;
        } else if (op == "map" || op == "cell" || op == "grid") {
            std::string why;
            bool ok = op == "map"    ? ts::declareMap(w, &why)
                      : op == "cell" ? ts::setCell(w, &why)
                                     : ts::drawGrid(w, &why);
            if (!ok) {
                logLine("FAIL " + why + ": " + script[pc]);
                return 1;
            }
        } else if (op == "define" && w.size() >= 2) {
            std::vector<std::string> body;
            while (++pc < script.size() && words(script[pc]) != std::vector<std::string>{"done"})
                body.push_back(script[pc]);
            blocks.emplace_back(w[1], body);
        } else if (op == "after" || op == "mark" || op == "character" || ts::isChangeStep(op)) {
            playStep(w);
        } else if (ts::isCharacterStep(op)) {
            std::string why;
            if (!ts::declareCharacter(script[pc], &why)) {
                logLine("FAIL " + why + ": " + script[pc]);
                return 1;
            }
        } else if (isMapStep(op)) {
            if (!playMapStep(w)) {
                logLine("FAIL bad step: " + script[pc]);
                return 1;
            }
        } else {
            logLine("FAIL bad step: " + script[pc]);
            return 1;
        }
    }
    dropClient();
    logLine("END");
    return 0;
}

// The lines of a script file with its includes in their place.
bool readScript(const std::string& file, int depth, std::vector<std::string>* out)
{
    constexpr int INCLUDE_DEPTH = 8;
    std::ifstream in(file);
    if (!in || depth > INCLUDE_DEPTH) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::string folder = file.find('/') == std::string::npos ? "" : file.substr(0, file.rfind('/') + 1);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> w = words(line);
        if (w.size() == 2 && w[0] == "include") {
            if (!readScript(folder + w[1], depth + 1, out))
                return false;
        } else {
            out->push_back(line);
        }
    }
    return true;
}

void writePort(const char* file, uint16_t port)
{
    if (!file)
        return;
    std::string tmp = std::string(file) + ".tmp";
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
        std::fprintf(f, "%u\n", port);
        std::fclose(f);
        std::rename(tmp.c_str(), file);
    }
}

}   // namespace

int main(int argc, char** argv)
{
    // The protocol runtime starts from its start values (the scramble key).
    resetAllState();
    const char* scriptFile = nullptr;
    const char* portFile = nullptr;
    const char* httpPortFile = nullptr;
    const char* logName = nullptr;
    const char* newestFile = nullptr;
    int port = 0, httpPort = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        const char* v = argv[i + 1];
        if (k == "--script")
            scriptFile = v;
        else if (k == "--port")
            port = std::atoi(v);
        else if (k == "--port-file")
            portFile = v;
        else if (k == "--log")
            logName = v;
        else if (k == "--rpckey")
            rpcScrambleKey = std::atoi(v);
        else if (k == "--http-port")
            httpPort = std::atoi(v);
        else if (k == "--http-port-file")
            httpPortFile = v;
        else if (k == "--newest")
            newestFile = v;
        else if (k == "--loginkey")
            loginKey = v;
        else if (k == "--timeout")
            timeoutMs = std::atoi(v);
    }
    if (!scriptFile) {
        std::fprintf(stderr, "usage: vellorin-testserver --script FILE [options]\n");
        return 2;
    }
    std::vector<std::string> script;
    if (!readScript(scriptFile, 0, &script))
        return 2;
    if (newestFile) {
        std::ifstream nf(newestFile, std::ios::binary);
        std::ostringstream ss;
        ss << nf.rdbuf();
        note = ss.str();
    }
    if (logName && !(logFile = std::fopen(logName, "w"))) {
        std::fprintf(stderr, "cannot write %s\n", logName);
        return 2;
    }
    if (initRpc(captureHook, RPC_WORK_SIZE, 0) != 0)
        return 2;
    uint16_t bound = 0;
    listener = plat::tcpListenLoopback((uint16_t)port, &bound);
    if (listener < 0) {
        std::fprintf(stderr, "cannot listen on port %d\n", port);
        return 2;
    }
    if (httpPort >= 0) {
        uint16_t hb = 0;
        httpListener = plat::tcpListenLoopback((uint16_t)httpPort, &hb);
        writePort(httpPortFile, hb);
        logLine("HTTP PORT " + std::to_string(hb));
    }
    // Without a note of its own, the note names this server.
    if (note.empty())
        note = "127.0.0.1:" + std::to_string(bound) + "\n";
    logLine("PORT " + std::to_string(bound));
    writePort(portFile, bound);
    int rc = runScript(script);
    plat::tcpClose(listener);
    plat::tcpClose(httpListener);
    freeRpcBuffers();
    if (logFile != stdout)
        std::fclose(logFile);
    return rc;
}
