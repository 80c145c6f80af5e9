#ifndef HOST_TERMINAL_KEY_DECODER_H_
#define HOST_TERMINAL_KEY_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/key_event.h"
#include "host/terminal/key_mapper.h"
#include "host/terminal/key_tokenizer.h"

namespace pc {

// Turns the bytes that a terminal sends into PC key presses, in two stages.
// The tokenizer cuts the bytes into characters and sequences
// (host/terminal/key_tokenizer.h), and the mapper turns these into key
// presses (host/terminal/key_mapper.h).
//
// The decoder is a pure state machine. Bytes go in through Feed and events
// come out through Next. While Pending() is true (after a lone Esc or a
// sequence that was cut off), the caller calls Timeout once no byte has
// come for the Esc timeout. Once the terminal has shown that it reports Alt
// in sequences of its own (the kitty protocol, or a key reported as Alt
// with a character in modifyOtherKeys' form), an Esc never means Alt.
class KeyDecoder {
 public:
  using Input = KeyInput;

  explicit KeyDecoder(Input input = Input::kTerminal) : mapper_(input) {}

  // Adds a sequence that the terminal's description names. Added sequences
  // are matched before the built-in rules.
  void AddSequence(std::string bytes, KeyEvent event);
  // See KeyMapper.
  void SetBackspaceByte(uint8_t byte) { mapper_.SetBackspaceByte(byte); }
  // The kitty protocol reports Alt itself, so in kitty mode an Esc is not
  // an Alt prefix.
  void SetKittyMode(bool on) {
    mapper_.SetKittyMode(on);
    tokenizer_.SetAltByEsc(!on && !mapper_.reports_alt());
  }
  void SetLinuxConsole(bool on) { mapper_.SetLinuxConsole(on); }
  void SetFunctionKeyLayout(FunctionKeyLayout layout) {
    mapper_.SetFunctionKeyLayout(layout);
  }
  void SetKeypadPositions(bool on) { mapper_.SetKeypadPositions(on); }
  void SetLineFeedIsPadEnter(bool on) { mapper_.SetLineFeedIsPadEnter(on); }

  void Feed(std::string_view bytes);
  void Feed(uint8_t byte);
  bool Pending() const { return tokenizer_.Pending(); }
  // Returns the number of events that are decoded and not yet taken by
  // Next.
  size_t Ready() const { return out_.size(); }
  void Timeout();
  bool Next(KeyEvent* event);

  // Feeds bytes, times out what is left, and returns every event.
  std::vector<KeyEvent> DecodeAll(std::string_view bytes);

 private:
  void MapTokens();

  KeyTokenizer tokenizer_;
  KeyMapper mapper_;
  std::deque<KeyEvent> out_;
};

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_DECODER_H_
