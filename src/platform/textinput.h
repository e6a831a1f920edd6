// Text entry: the host's composition and result text turned into the
// window's IME messages, in cp949; the input-mode state and the clipboard.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform.h"

namespace plat {

// What changed, in the lparam of MSG_IME_COMPOSITION.
enum ImeChange : uint32_t {
    IME_CHANGE_COMPSTR = 0x08,
    IME_CHANGE_COMPATTR = 0x10,
    IME_CHANGE_CURSORPOS = 0x80,
    IME_CHANGE_RESULTSTR = 0x800,
};

// One attribute byte per byte of the composition.
enum ImeAttr : uint8_t {
    IME_ATTR_INPUT = 0,
    IME_ATTR_TARGET_CONVERTED = 1,
    IME_ATTR_CONVERTED = 2,
    IME_ATTR_TARGET_NOTCONVERTED = 3,
};

// Conversion mode bits.
enum ImeMode : int {
    IME_MODE_ALPHANUMERIC = 0,
    IME_MODE_NATIVE = 1,
};

constexpr int IME_TEXT_MAX = 255;

// The texts one MSG_IME_COMPOSITION carries, all cp949.
struct ImeComposition {
    std::string text;
    std::string attr;
    int cursor = 0;   // byte offset in text
    std::string result;
    std::vector<std::string> candidates;
    int selection = 0;
};

// ---- what a backend calls while it translates host events ----

// A composition update: UTF-8 text, cursor and selection in characters.
// An empty text ends the composition.
void hostTextEditing(std::deque<Msg>& out, const char* utf8, int start, int length,
                     const std::vector<std::string>& candidatesUtf8 = {}, int selection = 0);
// Finished text: the composition's result when one is shown, else characters.
void hostTextInput(std::deque<Msg>& out, const char* utf8);
// Called by peekMessage as it hands out a host MSG_IME_COMPOSITION.
void takeImeComposition();
// Forgets every composition (a new backend).
void resetTextInput();

// ---- what game code calls ----

// The texts of the MSG_IME_COMPOSITION handed out last.
const ImeComposition& imeComposition();
// Off: compositions are dropped and results come as plain characters.
void setImeComposing(bool on);
bool imeComposing();
// The host's text input is on.
bool textInputActive();
// Text input is on and compositions are taken.
bool imeOpen();
int imeConversionMode();
// Ends the composition shown (the IME closed and opened again).
void cancelImeComposition();
// Where the host places its candidate window: the game's text cursor.
void setTextInputRect(int x, int y, int w, int h);
// The clipboard's text in cp949; empty when there is none.
std::string getClipboardText();

}   // namespace plat
