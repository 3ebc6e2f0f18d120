// Number readers for typed commands: a real reader that skips leading
// junk and an integer reader that does not.
#include "session/numbers.h"

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

i16 read_int(const char* text, i16& result) {
  i16 value = 0;
  i16 sign = 1;
  const char* p = text;
  if (is_digit(*p)) {
    value = static_cast<i16>(*p - '0');
  } else if (*p == '-' && is_digit(p[1])) {
    sign = -1;
    ++p;
    value = static_cast<i16>(*p - '0');
  } else {
    result = 0;
    return result;
  }
  for (++p; is_digit(*p); ++p) value = wrap16(value * 10 + (*p - '0'));
  result = wrap16(value * sign);
  return result;
}

void read_real(const char* text, double& result) {
  double ip = 0.0, f = 0.0, sign = 1.0;
  int n = 0;
  const char* p = text;
  // 2. Skip to '-', '.' or a digit.
  while (*p != '\0' && *p != '-' && *p != '.' && !is_digit(*p)) ++p;
  result = 0.0;
  if (*p == '\0') return;
  bool in_fraction = false;
  if (*p == '-') {
    if (is_digit(p[1])) {
      sign = -1.0;
      ++p;
    } else if (p[1] == '.' && is_digit(p[2])) {
      sign = -1.0;
      p += 2;
      f = *p - '0';
      n = 1;
      ++p;
      in_fraction = true;
    } else {
      return;
    }
  } else if (*p == '.') {
    if (!is_digit(p[1])) return;
    ++p;
    f = *p - '0';
    n = 1;
    ++p;
    in_fraction = true;
  }
  if (!in_fraction) {
    // 5. Integer part, starting at a digit.
    ip = *p - '0';
    for (++p; is_digit(*p); ++p) ip = ip * 10.0 + (*p - '0');
    if (*p == '.') {
      ++p;
      in_fraction = true;
    }
  }
  if (in_fraction) {
    // 6. Fraction digits; a second '.' ends the number.
    for (; is_digit(*p); ++p) {
      f = f * 10.0 + (*p - '0');
      ++n;
    }
  }
  // 7. One division per fraction digit.
  for (int k = 0; k < n; ++k) f = f / 10.0;
  result = (ip + f) * sign;
}
