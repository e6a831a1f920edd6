// The state of this floor: one place that defines it and one reset.
#pragma once

#include <cstdint>

// net: the first pump stamps lastSendTick once.
extern bool pumpStarted;

// rpc: the work buffers initRpc allocates besides the public ones; decoded,
// letter, scrambled and frame buffers hold 3W bytes.
namespace rpcbuf {
extern char* escapeBuf;
extern char* intTextBuf;
extern char* decodedBuf;
extern uint8_t* letterBuf;
extern uint8_t* scrambledBuf;
extern uint8_t* frameBuf;
} // namespace rpcbuf

// newest: when the note request started (its deadline counts from there).
extern uint32_t newestStart;

// Puts every variable of this floor back to its start value.
void resetNetState();
