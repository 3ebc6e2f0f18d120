// The two readers of the number typed after a command's letters. Neither
// fails: text without a number gives zero.
#pragma once
#include "base/numeric.h"

// Skips characters that cannot start a number, then reads an optional '-',
// digits, an optional fraction. No exponent; '+' is skipped.
void read_real(const char* text, double& result);

// A digit or '-' and a digit must stand at the start; 16-bit wrapping.
i16 read_int(const char* text, i16& result);
