// Log-in requests, their answers and the waiters the screens poll.
#pragma once

#include <cstdint>

constexpr uint32_t LOGIN_TIMEOUT_MS = 600000;
constexpr int LOGIN_TEXT_SIZE = 64;

struct LOGIN_STATE {
    uint16_t loginOk;
    int16_t loginCode;
    uint16_t charListResult;
    uint16_t charDeleteResult;
    uint16_t createCharResult;
    uint16_t charLoginResult;
    uint16_t charLogoutResult;
    int reqState;   // 0 idle, 1 waiting, 2 answered
    uint32_t reqStartTick;
};

extern LOGIN_STATE loginState;

// The account texts "ClientLogin" sends.
struct LOGIN_TEXTS {
    char loginAccount[LOGIN_TEXT_SIZE]{};
    char loginPassword[LOGIN_TEXT_SIZE]{};
    char loginAccountCopy[LOGIN_TEXT_SIZE]{};
};
extern LOGIN_TEXTS loginTexts;

void requestCharList();
void requestCharLogin();
void requestCharLogout();
// values: the eleven numbers of the creation form in the order they are sent.
void requestCreateNewChar(int slot, const char* name, const int values[11]);
void requestCharDelete();

int waitCharList();
int waitCharLogin();
int waitCharLogout();
int waitCreateNewChar();
int waitCharDelete();

void recvClientLogin(int socket, int code, const char* text, int value);
void recvCreateNewChar(int socket, const char* result, int id, const char* ignored);
void recvCharDelete(int socket, const char* result, const char* ignored);
void recvCharLogin(int socket, const char* result, const char* ignored);
void recvCharList(int socket, int flag, const char* text);
void recvCharLogout(int socket, const char* result, const char* ignored);
