// Cutting one line out of a text wrapped at a width in columns.
#pragma once

// Copies line lineNo (from 0) of text wrapped at width columns into out,
// zero-terminated and never longer than outSize - 1 bytes. Double-byte
// characters take two columns and never split; "$$" is one visible
// column, any other "$x" a colour escape of none; CR and LF end a line.
// 1 done (an empty line past the text's end), 0 refused.
int getWrappedLine(char* out, int outSize, const char* text, int lineNo, int width);
