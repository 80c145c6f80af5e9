#ifndef CONSOLE_CHAR_SET_H_
#define CONSOLE_CHAR_SET_H_

#include <array>
#include <cstdint>
#include <string_view>

namespace console {

// A set of the 256 character codes.
class CharSet {
 public:
  constexpr CharSet() = default;

  // Returns the set of the characters in chars.
  static constexpr CharSet Of(std::string_view chars) {
    CharSet s;
    for (char c : chars) s.Add(c);
    return s;
  }
  // Returns the set of the codes first..last, both included. The codes are
  // taken as unsigned bytes.
  static constexpr CharSet Range(uint8_t first, uint8_t last) {
    CharSet s;
    for (int c = first; c <= last; ++c) s.Add(static_cast<char>(c));
    return s;
  }

  constexpr void Add(char c) {
    uint8_t u = static_cast<uint8_t>(c);
    words_[u >> 6] |= uint64_t{1} << (u & 63);
  }
  constexpr bool Has(char c) const {
    uint8_t u = static_cast<uint8_t>(c);
    return (words_[u >> 6] >> (u & 63)) & 1;
  }
  constexpr bool empty() const {
    return (words_[0] | words_[1] | words_[2] | words_[3]) == 0;
  }

  // Union and difference.
  constexpr CharSet operator|(const CharSet& other) const {
    CharSet s;
    for (int i = 0; i < 4; ++i) s.words_[i] = words_[i] | other.words_[i];
    return s;
  }
  constexpr CharSet operator-(const CharSet& other) const {
    CharSet s;
    for (int i = 0; i < 4; ++i) s.words_[i] = words_[i] & ~other.words_[i];
    return s;
  }
  friend constexpr bool operator==(const CharSet&, const CharSet&) = default;

 private:
  std::array<uint64_t, 4> words_{};
};

// The blank characters: tab (09h) and blank (20h).
inline constexpr CharSet kBlankSet = CharSet::Of("\t ");

// The character that ends the answer line. The guarded output also writes
// it as a line end.
inline constexpr char kCarriageReturn = '\r';

}  // namespace console

#endif  // CONSOLE_CHAR_SET_H_
