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
// A key is read only when the front end asks for one, and each request
// reads at most one key. From a terminal, the bytes are read one at a time
// up to the last byte of one key: a whole escape sequence, or a lone Esc
// once no byte has followed it for kEscTimeoutMs. The keys that the
// program has not taken therefore stay in the terminal's input queue, in
// order, for the shell after the run. From a script (input that is not a
// terminal), each read takes whatever the read returns, and the decoded
// keys wait in the decoder, one for each wait of the program.
//
// Whether an Esc and the byte after it belong together (as Alt with a key,
// or as the rest of a sequence) is decided by when the bytes arrived, not
// by when the program reads them. Watch notes how many bytes wait in the
// terminal's queue without taking any. A byte counts as arrived when a
// look first found it there, or when it is read if no look found it
// before. A byte that arrived more than kEscTimeoutMs after the byte
// before it starts anew, so the Esc before it is a key of its own. Bytes
// that arrived while nobody looked count as having arrived together.
//
// Deliver presses the decoded keys on the machine's keyboard
// (Machine::Press), up to the first key that gives a key word. Ctrl-Alt-P
// is pressed as PrtSc (see host/terminal/key_stand_ins.h). While Caps Lock
// is on because the toggle key (F11) switched it on, letters have their
// case swapped, as the PC's keyboard interrupt does. A terminal that
// reports its own Caps Lock (kitty) sets the flag instead, and the text it
// types keeps its case. While the screen cannot be shown (blocked), no key
// reaches the program, but Ctrl-C and Ctrl-\ end the run
// (PowerOff{130, ""}).
class KeyDelivery {
 public:
  // How long an Esc waits for the rest of a sequence.
  static constexpr int kEscTimeoutMs = 50;

  enum class Fill {
    kIdle,   // What there was has been read (maybe nothing).
    kEvent,  // The port has events waiting.
    kEnded,  // The input has ended.
  };

  KeyDelivery(TerminalPort& port, KeyDecoder::Input input);

  KeyDecoder& decoder() { return decoder_; }
  // Sets the function to call when the terminal answers the kitty
  // protocol's query. It is called once, and from then on the decoder reads
  // kitty's key reports. Without it (for a script), the answer is dropped.
  void OnKittyReply(std::function<void()> answered) {
    on_kitty_ = std::move(answered);
  }

  // Notes the bytes that have arrived in the terminal's queue since the
  // last look, without reading them. It looks at most once a millisecond,
  // so it may be called at every BIOS call.
  void Watch();
  // Reads input into the decoder, waiting up to timeout_ms (-1: forever)
  // for its first byte.
  Fill Read(int timeout_ms);
  // Returns the timeout for the next Read. While a sequence is pending, it
  // is what remains of kEscTimeoutMs after the arrival of the last byte;
  // otherwise it is -1 (forever).
  int WaitTimeout();
  // Whether keys are decoded and not yet delivered.
  bool ready() const { return decoder_.Ready() > 0; }
  // Whether a sequence has begun and is not complete.
  bool pending() const { return decoder_.Pending(); }
  // Called when the input has ended: decodes what is pending as it stands.
  void Flush() { decoder_.Timeout(); }

  // Moves decoded events into the machine, up to one key. Returns true if
  // a key word was queued (or Ctrl-Break was pressed).
  bool Deliver(Machine& machine, bool blocked);

 private:
  using Time = TerminalPort::Clock::time_point;
  // Bytes that a look found waiting, and when it found them.
  struct Arrival {
    size_t bytes;
    Time at;
  };

  // Notes the bytes that are waiting now and that no look has counted yet.
  void Look();
  // Returns when the next byte read from the queue arrived.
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
  // The unread bytes that Look has counted as waiting, oldest first.
  std::deque<Arrival> arrivals_;
  size_t counted_ = 0;  // The sum of their bytes.
  std::optional<Time> last_look_;
  Time last_arrival_{};  // The arrival of the last byte fed to the decoder.
};

}  // namespace pc

#endif  // HOST_TERMINAL_KEY_DELIVERY_H_
