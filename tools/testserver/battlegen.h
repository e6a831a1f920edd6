// Battle action texts for the test server and the tests: random well-formed
// texts (known commands with every field) over the figures of a battle, and
// a fixed set of malformed ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bgen {

// The positions that hold a figure in the generated battles.
extern const std::vector<int> kFigures;
// The status text ("C|...") that puts those figures on the field.
std::string statusText();

// A text "M|..." of random known commands, at most maxBytes long; the same
// seed gives the same text. withEnd adds a closing END.
std::string randomActionText(uint32_t seed, int maxBytes = 4095, bool withEnd = false);
// Texts with cut fields, unknown positions, lists without their end mark,
// huge counts and unknown names.
std::vector<std::string> malformedActionTexts();

}   // namespace bgen
