#ifndef HOST_TERMINAL_KEY_TOKEN_H_
#define HOST_TERMINAL_KEY_TOKEN_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// One unit of what a terminal sent, as the key tokenizer cuts its bytes: a
// character, a byte that is not a character, a control sequence (CSI or
// SS3), or one of the sequences added from the terminal's description.
struct KeyToken {
  enum class Kind : uint8_t {
    kChar,    // code is a Unicode character (00h..7Fh: the ASCII byte).
    kByte,    // code is a byte 80h..FFh that starts no UTF-8 character.
    kCsi,     // ESC [, a private marker, parameters, intermediates, final.
    kSs3,     // ESC O, parameters (digits and ';'), final byte.
    kListed,  // code is the index of an added sequence.
  };
  Kind kind = Kind::kChar;
  bool alt = false;  // An Esc came just before it, so it has Alt.
  uint32_t code = 0;
  char marker = 0;            // CSI: the private marker < = > or ?, or 0.
  std::string intermediates;  // CSI: the bytes 20h..2Fh.
  // The parameters, which are separated by ';'. Each is a list of numbers
  // separated by ':': the parameter and its sub-parameters. A number that
  // is left out is -1. There is always at least one parameter; where the
  // sequence has none, it is a single one that is left out.
  std::vector<std::vector<long>> params{{-1}};
  char final_byte = 0;

  static KeyToken Char(uint32_t c, bool alt = false);
  static KeyToken Byte(uint8_t b);
  // body holds the bytes after ESC [ (or ESC O), up to and including the
  // final byte.
  static KeyToken Csi(std::string_view body, bool alt = false);
  static KeyToken Ss3(std::string_view body, bool alt = false);
  static KeyToken Listed(size_t index, bool alt = false);

  // Returns number j of parameter i (0 for the parameter, 1 and up for its
  // sub-parameters), or missing if there is no such number or it is left
  // out.
  long Param(size_t i, size_t j = 0, long missing = -1) const;
  // Whether the sequence has any parameter byte.
  bool HasParams() const;

  friend bool operator==(const KeyToken&, const KeyToken&) = default;
};

// Returns a readable form of token, such as "a", "Alt-a", "U+000D",
// "U+00E9", "byte E9", "CSI 1;5 D", "CSI ?62;22 c", "Alt-SS3 P" or
// "listed 2".
std::string Describe(const KeyToken& token);
void PrintTo(const KeyToken& token, std::ostream* os);

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_TOKEN_H_
