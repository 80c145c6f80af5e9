#ifndef HOST_TERMINAL_KEY_TOKENIZER_H_
#define HOST_TERMINAL_KEY_TOKENIZER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/terminal/key_token.h"

namespace pc {

// The first stage of reading a terminal's keys. The tokenizer cuts the
// terminal's bytes into tokens (host/terminal/key_token.h) and knows
// nothing about keys. It is a pure state machine: bytes go in through Feed
// and tokens come out through Next. While Pending() is true (after a lone
// Esc or a sequence that was cut off), the caller calls Timeout once no
// byte has come for the Esc timeout.
//
// ASCII and UTF-8 become characters, and other high bytes become byte
// tokens. ESC [ and ESC O start a CSI or SS3 sequence. An Esc before a
// character or before such a sequence means Alt with it, since that is how
// terminals send Alt. The exceptions are Enter (CR), Tab, Backspace (DEL or
// BS) and characters beyond ASCII: an Esc before one of these is an Esc key
// of its own, followed by the key. Once the timeout has passed, a lone Esc
// is the Esc key, ESC ESC is two Esc keys, and ESC [ or ESC O with nothing
// after it is Alt-[ or Alt-O. A sequence that is cut off becomes an Esc key
// followed by its other bytes as typed characters. Sequences added with
// AddSequence are matched first.
class KeyTokenizer {
 public:
  // Adds a sequence, which starts with Esc. When it arrives, it comes out
  // as a kListed token whose code is the index of the addition (0 for the
  // first).
  void AddSequence(std::string bytes);
  // Sets whether an Esc before a key means Alt with it; this is true at
  // the start. Where the terminal reports Alt in sequences of its own (the
  // kitty protocol, or modifyOtherKeys when it encodes Alt), an Esc byte is
  // the Esc key or the start of a sequence, and never Alt.
  void SetAltByEsc(bool on) { alt_by_esc_ = on; }

  void Feed(uint8_t byte);
  bool Pending() const { return !seq_.empty() || !utf8_.empty(); }
  void Timeout();
  bool Next(KeyToken* token);

 private:
  void Ground(uint8_t byte);
  void SequenceByte(uint8_t byte);
  void Utf8Byte(uint8_t byte);
  void Dispatch();
  void Clear() {
    seq_.clear();
    alt_ = false;
  }
  bool PrefixOfTable() const;

  std::string seq_;   // The escape sequence being read, from its ESC on.
  bool alt_ = false;  // Whether an Esc came before seq_.
  bool alt_by_esc_ = true;
  std::string utf8_;  // The UTF-8 character being read.
  std::vector<std::string> table_;
  std::deque<KeyToken> out_;
};

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_TOKENIZER_H_
