// The protocol runtime: one message (a command name and its arguments) to one
// line of text and back. Client and test server use the same form.
#pragma once

#include <cstdint>

constexpr int RPC_WORK_SIZE = 65536;
constexpr int RPC_ARG_BUFS = 18;
// Built-in default of the scramble constant (the server's value decides it).
constexpr int RPC_DEFAULT_KEY = 1172393071;

using RpcSendFunc = int (*)(int socket, const char* bytes, int length);
// Called when a line cannot be coded (it is then not sent).
using RpcFailFunc = void (*)(const char* what);

extern int rpcScrambleKey;   // P
// 0 silences the note on lines too short to decode (the fuzzer).
extern int rpcLogShortLines;
extern int rpcWorkLen;    // W
extern char* pRpcLine;    // message buffer (W bytes)
extern char** pRpcArgv;   // arguments of the last received line
extern char* pRpcArgBufs[RPC_ARG_BUFS];
extern RpcSendFunc pRpcSendFunc;
extern RpcFailFunc pRpcFailFunc;

int initRpc(RpcSendFunc sendHook, int workSize, int socket);
void freeRpcBuffers();

void beginRpcLine(char* buffer, const char* command);
const char* encodeIntArg(int value);
const char* encodeStrArg(const char* text);
void appendBounded(char* dst, const char* src, int size);
void copyBounded(char* dst, const char* src, int size);
int sendRpcLine(int socket, const char* message);
char** decodeRecvLine(const char* line);
int decodeIntArg(const char* text);
const char* decodeStrArg(const char* text);
const char* escapeRpcString(const char* text);
const char* unescapeRpcString(const char* text);

char* encodeBase62(int value, char* out, int size);
int decodeBase62(const char* text);
// Returns the length of the coded text written to out, or -1 when it could
// not be coded (out then holds a single LF).
int encodeLine(const char* message, char* out, int outSize);
// Returns the message length.
int decodeLine(const char* codedText, char* out);
int compressLine(uint8_t* out, int outCapacity, const uint8_t* bytes, int length);
int expandLine(uint8_t* out, int outCapacity, const uint8_t* code, int codeLength);
void scrambleLine(const uint8_t* frame, int length, int key, uint8_t* out, int* resultLength, int outCapacity);
void unscrambleLine(const uint8_t* scrambled, int length, int key, uint8_t* out, int* resultLength);
void encodeText64(const uint8_t* bytes, int length, char* out);
int decodeText64(const char* text, uint8_t* out);
