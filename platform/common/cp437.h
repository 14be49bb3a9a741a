// Code page 437, the character set of the PC text screen, as Unicode and UTF-8.
#pragma once

#include <cstdint>

// The character a PC shows for code c: the graphic forms for 01h-1Fh and 7Fh
// (the video hardware draws them, it does not obey them), a blank for 00h.
char32_t cp437ToUnicode(uint8_t c);

// The same character written as UTF-8 into out; returns the byte count (1-3).
// out is not zero-terminated.
int cp437ToUtf8(uint8_t c, char out[4]);
