#ifndef HOST_TERMINAL_KEY_TOKENIZER_H_
#define HOST_TERMINAL_KEY_TOKENIZER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/terminal/key_token.h"

namespace pc {

// The first stage of reading a terminal's keys: cuts its bytes into tokens
// (host/terminal/key_token.h) and knows nothing of keys. A pure state
// machine: bytes go in through Feed, tokens come out through Next, and the
// caller calls Timeout when no byte has come for the Esc timeout while
// Pending() is true (a lone Esc, or a cut-off sequence).
//
// ASCII and UTF-8 become characters, other high bytes bytes. ESC [ and
// ESC O start a CSI or SS3 sequence; an Esc before a character or before
// such a sequence is Alt with it, as terminals send Alt, except before
// Enter (CR), Tab, Backspace (DEL or BS) and a character beyond ASCII:
// these follow an Esc key of their own. A lone Esc, ESC ESC, and ESC [ or
// ESC O without more are the Esc key, two Esc keys, Alt-[ and Alt-O once
// the timeout has passed; a sequence cut off is an Esc and its bytes typed
// again. Sequences added with AddSequence are matched first.
class KeyTokenizer {
 public:
  // A sequence (starting with Esc) that comes as a kListed token with the
  // index of its addition (0 for the first).
  void AddSequence(std::string bytes);
  // Whether an Esc before a key is Alt with it (true, the start). Where
  // the terminal reports Alt in sequences of its own (the kitty protocol,
  // modifyOtherKeys that encodes Alt), an Esc byte is the Esc key or the
  // start of a sequence, never Alt.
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

  std::string seq_;   // an escape sequence being read, from ESC on
  bool alt_ = false;  // an Esc came before seq_
  bool alt_by_esc_ = true;
  std::string utf8_;  // a UTF-8 character being read
  std::vector<std::string> table_;
  std::deque<KeyToken> out_;
};

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_TOKENIZER_H_
