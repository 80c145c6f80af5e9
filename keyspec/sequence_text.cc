#include "keyspec/sequence_text.h"

#include <cstdio>

#include "pc/assert.h"

namespace keyspec {
namespace {

constexpr char kEscape = '\\';
constexpr std::string_view kNoCodes = "\\.";

std::string Hex(unsigned char byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(byte));
  return text;
}

}  // namespace

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Escaped(std::string_view bytes, char also) {
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == kEscape) {
      text += "\\\\";
    } else if (byte > 0x20 && byte < 0x7F && (also == '\0' || c != also)) {
      text += c;
    } else {
      text += "\\x";
      text += Hex(byte);
    }
  }
  return text;
}

bool Unescaped(std::string_view text, std::string& bytes, std::string& why) {
  bytes.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (text[i] != kEscape) {
      if (byte < 0x20 || byte > 0x7E) {
        why = std::string("the byte ") + Hex(byte) + "h must be written \\x" +
              Hex(byte);
        return false;
      }
      bytes += text[i];
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("\\\\")) {
      bytes += kEscape;
      i += 1;
    } else if (rest.size() >= 4 && rest[1] == 'x' && HexValue(rest[2]) >= 0 &&
               HexValue(rest[3]) >= 0) {
      bytes += static_cast<char>(HexValue(rest[2]) * 16 + HexValue(rest[3]));
      i += 3;
    } else {
      why = "a \\ starts \\\\ or \\x and two hexadecimal digits";
      return false;
    }
  }
  return true;
}

std::string SequenceText(const std::vector<ProducedCode>& codes) {
  if (codes.empty()) return std::string(kNoCodes);
  return Escaped(std::string(codes.begin(), codes.end()));
}

bool ParseSequence(std::string_view text, std::vector<ProducedCode>& codes,
                   std::string& why) {
  DOSUTILS_ASSERT(!text.empty());
  codes.clear();
  if (text == kNoCodes) return true;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != kEscape) continue;
    if (text[i + 1] == '.') {
      why = "\\. (no codes) stands alone";
      return false;
    }
    if (text[i + 1] == kEscape) ++i;
  }
  std::string bytes;
  if (!Unescaped(text, bytes, why)) return false;
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code > kLastStoredCode) {
      why = std::string("\\x") + Hex(code) +
            " cannot be stored: a definition holds the codes 00h to FCh";
      return false;
    }
    codes.push_back(code);
  }
  return true;
}

}  // namespace keyspec
