/*
 * Builds key tokens out of the bytes of terminal sequences and turns tokens back into readable
 * text. Csi and Ss3 share Sequence, which takes the final byte off the end and a CSI's private
 * marker off the front, then leaves the rest to ReadParams. Param and HasParams read the nested
 * list that results, in which -1 marks a number left out, and Describe prints from the same
 * fields.
 */
#include "host/terminal/key_token.h"

#include <cstdio>
#include <ostream>

namespace pc {
namespace {

// Parses parameters as numbers: ';' starts the next parameter and ':' the
// next sub-parameter.
void ReadParams(KeyToken& t, std::string_view bytes) {
  for (char c : bytes) {
    if (c == ';') {
      t.params.emplace_back(1, -1);
    } else if (c == ':') {
      t.params.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      long& v = t.params.back().back();
      // The first digit replaces the -1 mark, which would otherwise be multiplied into the number.
      if (v < 0) v = 0;
      // Further digits are dropped once the value reaches nine digits, so it fits even a 32-bit
      // long.
      if (v < 100000000) v = v * 10 + (c - '0');
    } else if (c >= 0x20 && c <= 0x2F) {
      t.intermediates.push_back(c);
    }
  }
}

KeyToken Sequence(KeyToken::Kind kind, std::string_view body, bool alt) {
  KeyToken t;
  t.kind = kind;
  t.alt = alt;
  if (body.empty()) return t;
  // The final byte goes first, so that the '$' of "23$" does not end up among the intermediates.
  t.final_byte = body.back();
  body.remove_suffix(1);
  if (kind == KeyToken::Kind::kCsi && !body.empty() && body[0] >= 0x3C &&
      body[0] <= 0x3F) {
    t.marker = body[0];
    body.remove_prefix(1);
  }
  ReadParams(t, body);
  return t;
}

}  // namespace

KeyToken KeyToken::Char(uint32_t c, bool alt) {
  KeyToken t;
  t.code = c;
  t.alt = alt;
  return t;
}

KeyToken KeyToken::Byte(uint8_t b) {
  KeyToken t;
  t.kind = Kind::kByte;
  t.code = b;
  return t;
}

KeyToken KeyToken::Csi(std::string_view body, bool alt) {
  return Sequence(Kind::kCsi, body, alt);
}

KeyToken KeyToken::Ss3(std::string_view body, bool alt) {
  return Sequence(Kind::kSs3, body, alt);
}

KeyToken KeyToken::Listed(size_t index, bool alt) {
  KeyToken t;
  t.kind = Kind::kListed;
  t.code = static_cast<uint32_t>(index);
  t.alt = alt;
  return t;
}

long KeyToken::Param(size_t i, size_t j, long missing) const {
  if (i >= params.size() || j >= params[i].size() || params[i][j] < 0) {
    return missing;
  }
  return params[i][j];
}

// A marker or an intermediate counts too. Reading params[0][0] relies on there being at least one
// parameter.
bool KeyToken::HasParams() const {
  return marker != 0 || !intermediates.empty() || params.size() > 1 ||
         params[0].size() > 1 || params[0][0] >= 0;
}

std::string Describe(const KeyToken& t) {
  std::string s = t.alt ? "Alt-" : "";
  char buf[16];
  switch (t.kind) {
    case KeyToken::Kind::kChar:
      if (t.code > 0x20 && t.code < 0x7F) {
        s.push_back(static_cast<char>(t.code));
      } else {
        // Eight hex digits at most, so the text fits buf with its terminator.
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(t.code));
        s += buf;
      }
      return s;
    case KeyToken::Kind::kByte:
      std::snprintf(buf, sizeof buf, "byte %02X",
                    static_cast<unsigned>(t.code));
      return s + buf;
    case KeyToken::Kind::kListed:
      return s + "listed " + std::to_string(t.code);
    case KeyToken::Kind::kCsi:
    case KeyToken::Kind::kSs3:
      break;
  }
  s += t.kind == KeyToken::Kind::kCsi ? "CSI " : "SS3 ";
  if (t.marker != 0) s.push_back(t.marker);
  if (t.HasParams()) {
    for (size_t i = 0; i < t.params.size(); ++i) {
      if (i > 0) s.push_back(';');
      for (size_t j = 0; j < t.params[i].size(); ++j) {
        if (j > 0) s.push_back(':');
        // A number left out prints nothing, so {97}, {-1}, {233} gives "97;;233".
        if (t.params[i][j] >= 0) s += std::to_string(t.params[i][j]);
      }
    }
  }
  for (char c : t.intermediates) {
    if (c == ' ') {
      s += "SP";
    } else {
      s.push_back(c);
    }
  }
  if (t.HasParams()) s.push_back(' ');
  s.push_back(t.final_byte);
  return s;
}

void PrintTo(const KeyToken& token, std::ostream* os) {
  *os << Describe(token);
}

}  // namespace pc
