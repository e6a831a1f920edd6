// Text code pages: cp949 and GBK to and from UTF-8 and UTF-32.
// Bytes that do not convert become U+FFFD (to Unicode) or '?' (from it).
#pragma once

#include <string>

#include "platform.h"

namespace plat {

std::string toUtf8(const char* text, Codepage cp);
std::string toUtf8(const char* text, size_t len, Codepage cp);
std::u32string toUtf32(const char* text, size_t len, Codepage cp);
std::string fromUtf8(const char* utf8, Codepage cp);

}   // namespace plat
