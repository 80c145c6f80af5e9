#ifndef HOST_TERMINAL_KEY_DELIVERY_H_
#define HOST_TERMINAL_KEY_DELIVERY_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_port.h"
#include "pc/machine.h"

namespace pc {

// How keys get from standard input into the emulated PC's keyboard buffer.
//
// A key is read only when the front end asks, one key a look: from a
// terminal a byte at a time, up to the last byte of one key (an escape
// sequence whole, a lone Esc once no byte has followed it for
// kEscTimeoutMs), so that the keys the program has not taken stay in the
// terminal's input queue, in order, for the shell after the run. From a
// script (input that is not a terminal) what one read gives; its keys wait
// in the decoder, one for each wait.
//
// Whether an Esc and the byte after it belong together (Alt with a key,
// the rest of a sequence) is decided by when they arrived, not by when the
// program reads them: Watch notes how many bytes wait in the terminal's
// queue, without taking any, and each byte counts as arrived when a look
// first found it there (or when it is read, if no look came before). A
// byte that arrived more than kEscTimeoutMs after the byte before it
// starts anew, the Esc before it being a key of its own. Bytes that
// arrived while nobody looked count as arrived together.
//
// Deliver presses the decoded keys on the machine's keyboard
// (Machine::Press), up to the first that gives a word; Ctrl-Alt-P is
// pressed as PrtSc (host/terminal/key_stand_ins.h). Caps Lock switched
// on by the toggle key (F11) swaps the case of letters, as the PC's
// keyboard interrupt does; a terminal that reports its own Caps Lock
// (kitty) sets the flag instead, and the text it types keeps its case. While the screen
// cannot be shown (blocked), no key reaches the program, but Ctrl-C and
// Ctrl-\ end the run (PowerOff{130, ""}).
class KeyDelivery {
 public:
  // How long an Esc waits for the rest of a sequence.
  static constexpr int kEscTimeoutMs = 50;

  enum class Fill {
    kIdle,   // read what there was (maybe nothing)
    kEvent,  // the port has events waiting
    kEnded,  // the input has ended
  };

  KeyDelivery(TerminalPort& port, KeyDecoder::Input input);

  KeyDecoder& decoder() { return decoder_; }
  // The terminal answered the kitty protocol's query: called once, and the
  // decoder reads kitty's key reports from then on. Without it (a script)
  // the answer is dropped.
  void OnKittyReply(std::function<void()> answered) {
    on_kitty_ = std::move(answered);
  }

  // Notes the bytes that have arrived in the terminal's queue since the
  // last look, without reading them; at most one look a millisecond, so
  // that it may be called at every BIOS call.
  void Watch();
  // Reads input into the decoder, waiting up to timeout_ms (-1 for ever)
  // for its first byte.
  Fill Read(int timeout_ms);
  // The wait for the next Read: the rest of kEscTimeoutMs after the
  // arrival of the last byte while a sequence is pending, else for ever
  // (-1).
  int WaitTimeout();
  // Keys are decoded and not delivered yet.
  bool ready() const { return decoder_.Ready() > 0; }
  // A sequence has begun and is not complete.
  bool pending() const { return decoder_.Pending(); }
  // The input has ended: what is pending is decoded as it stands.
  void Flush() { decoder_.Timeout(); }

  // Moves decoded events into the machine, up to one key; true when a
  // word was queued (or Ctrl-Break pressed).
  bool Deliver(Machine& machine, bool blocked);

 private:
  using Time = TerminalPort::Clock::time_point;
  // Bytes that a look found waiting, and when.
  struct Arrival {
    size_t bytes;
    Time at;
  };

  // Notes the bytes waiting now that no look has counted.
  void Look();
  // When the next byte read from the queue arrived.
  Time ArrivalOfNextByte();
  // Feeds a byte that arrived at `at`, ending what is pending first if it
  // came too late to belong to it.
  void Feed(uint8_t byte, Time at);

  TerminalPort& port_;
  const bool one_at_a_time_;
  KeyDecoder decoder_;
  std::function<void()> on_kitty_;
  bool kitty_ = false;
  bool caps_by_toggle_ = false;
  // The bytes waiting unread that looks have counted, oldest first.
  std::deque<Arrival> arrivals_;
  size_t counted_ = 0;  // their sum
  std::optional<Time> last_look_;
  Time last_arrival_{};  // of the last byte fed to the decoder
};

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_DELIVERY_H_
