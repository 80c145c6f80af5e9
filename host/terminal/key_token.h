#ifndef HOST_TERMINAL_KEY_TOKEN_H_
#define HOST_TERMINAL_KEY_TOKEN_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// One thing a terminal sent, as the key tokenizer cuts its bytes: a
// character, a byte that is no character, a control sequence (CSI or SS3)
// or one of the sequences added from the terminal's description.
struct KeyToken {
  enum class Kind : uint8_t {
    kChar,    // code: a Unicode character (00h..7Fh: the ASCII byte)
    kByte,    // code: a byte 80h..FFh that starts no UTF-8 character
    kCsi,     // ESC [, a private marker, parameters, intermediates, final
    kSs3,     // ESC O, parameters (digits and ';'), final
    kListed,  // code: the index of an added sequence
  };
  Kind kind = Kind::kChar;
  bool alt = false;  // an Esc came just before it: Alt with it
  uint32_t code = 0;
  char marker = 0;            // CSI: the private marker < = > or ?, or 0
  std::string intermediates;  // CSI: bytes 20h..2Fh
  // The parameters separated by ';', each a list of numbers separated by
  // ':' (the first and its sub-parameters); -1 where one is left out. There
  // is always at least one, left out where the sequence has none.
  std::vector<std::vector<long>> params{{-1}};
  char final_byte = 0;

  static KeyToken Char(uint32_t c, bool alt = false);
  static KeyToken Byte(uint8_t b);
  // body: the bytes after ESC [ (or ESC O) up to and with the final byte.
  static KeyToken Csi(std::string_view body, bool alt = false);
  static KeyToken Ss3(std::string_view body, bool alt = false);
  static KeyToken Listed(size_t index, bool alt = false);

  // Parameter i's number j (0: the parameter, 1..: its sub-parameters),
  // missing where there is none or it is left out.
  long Param(size_t i, size_t j = 0, long missing = -1) const;
  // Whether the sequence has any parameter byte.
  bool HasParams() const;

  friend bool operator==(const KeyToken&, const KeyToken&) = default;
};

// A readable form: "a", "Alt-a", "U+000D", "U+00E9", "byte E9",
// "CSI 1;5 D", "CSI ?62;22 c", "Alt-SS3 P", "listed 2".
std::string Describe(const KeyToken& token);
void PrintTo(const KeyToken& token, std::ostream* os);

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_TOKEN_H_
