#include "console/integer_read.h"

namespace console {
namespace {

constexpr long kLargest = 32767;

// Returns the value of c as a digit, or -1.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Converts digits in radix into out, and fails as soon as the value goes
// beyond kLargest.
bool Digits(std::string_view digits, int radix, long& out) {
  if (digits.empty()) return false;
  long v = 0;
  for (char c : digits) {
    int d = DigitValue(c);
    if (d < 0 || d >= radix) return false;
    v = v * radix + d;
    if (v > kLargest) return false;
  }
  out = v;
  return true;
}

}  // namespace

bool ConvertInteger(std::string_view text, int16_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  long magnitude = 0;
  size_t hash = text.find('#');
  if (hash == std::string_view::npos) {
    if (!Digits(text, 10, magnitude)) return false;
  } else {
    long radix = 16;
    if (hash > 0 &&
        (!Digits(text.substr(0, hash), 10, radix) || radix < 2 || radix > 16)) {
      return false;
    }
    if (!Digits(text.substr(hash + 1), static_cast<int>(radix), magnitude)) {
      return false;
    }
  }
  value = static_cast<int16_t>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace console
