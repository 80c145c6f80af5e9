#include "host/terminal/visible_text.h"

#include <unistd.h>

#include <cstdint>

namespace pc {
namespace {

// Returns the length of the well-formed UTF-8 sequence at the start of s,
// or 0 if there is none.
size_t Utf8Length(std::string_view s) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t lead = byte(0);
  size_t n = lead >= 0xF0 && lead <= 0xF4   ? 4
             : lead >= 0xE0                 ? 3
             : lead >= 0xC2 && lead <= 0xDF ? 2
                                            : 0;
  if (lead >= 0xF5) n = 0;
  if (n == 0 || s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Rejects overlong forms, surrogates and code points past U+10FFFF.
  if (lead == 0xE0 && byte(1) < 0xA0) return 0;
  if (lead == 0xED && byte(1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(1) < 0x90) return 0;
  if (lead == 0xF4 && byte(1) >= 0x90) return 0;
  return n;
}

}  // namespace

std::string VisibleControls(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b == '\t' || b == '\n' || b == '\r' || (b >= 0x20 && b < 0x7F)) {
      out.push_back(static_cast<char>(b));
      ++i;
    } else if (b < 0x20) {
      out += '^';
      out.push_back(static_cast<char>(b + 0x40));
      ++i;
    } else if (b == 0x7F) {
      out += "^?";
      ++i;
    } else if (size_t n = Utf8Length(bytes.substr(i)); n > 0) {
      uint8_t next = static_cast<uint8_t>(bytes[i + 1]);
      if (b == 0xC2 && next < 0xA0) {
        // U+0080 .. U+009F: a C1 control in UTF-8.
        out += "M-^";
        out.push_back(static_cast<char>(next - 0x80 + 0x40));
      } else {
        out.append(bytes.substr(i, n));
      }
      i += n;
    } else {
      // A byte that belongs to no UTF-8 character is a C1 control in an
      // 8-bit code.
      if (b < 0xA0) {
        out += "M-^";
        out.push_back(static_cast<char>(b - 0x80 + 0x40));
      } else {
        out.push_back(static_cast<char>(b));
      }
      ++i;
    }
  }
  return out;
}

bool WritePlainHostStream(FILE* to, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), to) == bytes.size() &&
         std::fflush(to) == 0;
}

bool WriteHostStream(FILE* to, std::string_view bytes) {
  if (isatty(fileno(to)) == 1) {
    return WritePlainHostStream(to, VisibleControls(bytes));
  }
  return WritePlainHostStream(to, bytes);
}

}  // namespace pc
