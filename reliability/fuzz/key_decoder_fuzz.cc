// Feeds any bytes to the terminal's key decoder and checks that:
//   - only presses of the PC's keys come out. Whatever the lock states,
//     each press that gives a word at all gives a word of the 84-key
//     keyboard where programs read it with INT 16h AH=00h;
//   - nothing is left pending once the Esc timeout has passed;
//   - the number of events stays within a small multiple of the number of
//     bytes fed.
// AddressSanitizer catches a read past the end of the input, because the
// bytes are fed from a copy of exactly their size. libFuzzer's timeout
// catches a hang.
//
// The input is one options byte, followed by the bytes that the terminal
// sends. The bits of the options byte are:
//   bit 0: The input is a script (the lines of a file), not a terminal.
//   bit 1: The kitty keyboard protocol is on.
//   bit 2: Sequences from a terminal description are added.
//   bit 3: The Esc timeout also strikes after every byte 1Bh.
//   bit 4: The keys come from the Linux console.
//   bit 5: The function keys are numbered as on the VT220 (rxvt).
//   bit 6: The keypad sends the positions of its keys (rxvt, mlterm, st).
//   bit 7: LF is the keypad's Enter (alacritty).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "pc/key_press.h"
#include "pc/keyboard_bios.h"
#include "pc/memory.h"
#include "reliability/fuzz/pc_key_words.h"

namespace {

using pc::KeyDecoder;
using pc::KeyEvent;
using pc::KeyPress;

[[noreturn]] void Fail(const char* what, const KeyEvent& e) {
  std::fprintf(stderr, "key decoder: %s (%s)\n", what, pc::Describe(e).c_str());
  std::abort();
}

// Returns the shift flags while the press is held. The locks that the press
// sets are as it says, and the other locks are as given in locks.
uint8_t FlagsOf(const KeyPress& p, uint8_t locks) {
  namespace k = pc::keyboard;
  uint8_t flags = locks;
  if (p.held & KeyPress::kLeftShift) flags |= k::kLeftShiftDown;
  if (p.held & KeyPress::kRightShift) flags |= k::kRightShiftDown;
  if (p.held & KeyPress::kCtrl) flags |= k::kCtrlDown;
  if (p.held & KeyPress::kAlt) flags |= k::kAltDown;
  if (p.num_lock != KeyPress::Lock::kAsItIs) {
    flags = static_cast<uint8_t>(flags & ~k::kNumLockOn);
    if (p.num_lock == KeyPress::Lock::kOn) flags |= k::kNumLockOn;
  }
  if (p.caps_lock != KeyPress::Lock::kAsItIs) {
    flags = static_cast<uint8_t>(flags & ~pc::kCapsLockBit);
    if (p.caps_lock == KeyPress::Lock::kOn) flags |= pc::kCapsLockBit;
  }
  return flags;
}

void Check(const KeyEvent& e, const reliability::PcKeyWords& words) {
  const KeyPress& p = e.press;
  switch (e.kind) {
    case KeyEvent::Kind::kPress:
      break;
    case KeyEvent::Kind::kCapsState:
    case KeyEvent::Kind::kKittyReply:
      if (p != KeyPress{} || e.typed) Fail("report with a press", e);
      return;
    default:
      Fail("unknown event kind", e);
  }
  if (p.scan > pc::scan::kF12) Fail("no key of the PC", e);
  if (p.scan == 0 && (p.character == 0 || p.held != 0 || p.grey)) {
    Fail("a character typed on the keypad with keys held", e);
  }
  if (p.grey && pc::key::Name(p).find("Grey key") != std::string::npos) {
    Fail("no grey key of the PC", e);
  }
  for (uint8_t locks :
       {uint8_t{0},
        static_cast<uint8_t>(pc::keyboard::kNumLockOn | pc::kCapsLockBit)}) {
    pc::keyboard::Action a = pc::keyboard::Interpret(p, FlagsOf(p, locks));
    if (!a.word) continue;
    std::optional<uint16_t> seen = pc::keyboard::StandardWord(*a.word);
    if (seen && !words.contains(*seen)) Fail("not a PC key word", e);
  }
}

// Adds sequences of the kind that a terminal description adds. Some of them
// overlap the built-in sequences and each other.
void AddDescriptionSequences(KeyDecoder& d) {
  namespace s = pc::scan;
  d.AddSequence("\x1b[[A", KeyEvent::Press(pc::key::Press(s::kF1)));
  d.AddSequence("\x1b[[E", KeyEvent::Press(pc::key::Press(s::kF1 + 4)));
  d.AddSequence("\x1bOP", KeyEvent::Press(pc::key::Press(s::kF1)));
  d.AddSequence("\x1b[2~", KeyEvent::Press(pc::key::Grey(s::kIns)));
  d.AddSequence("\x1b[7$", KeyEvent::Press(pc::key::Grey(s::kHome)));
  d.AddSequence("\x1b[24~", KeyEvent::Press(pc::key::Grey(
                                s::kScrollLock, KeyPress::kLeftCtrl)));
  d.AddSequence("\x1b[1", KeyEvent::Press(pc::key::Grey(s::kHome)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const reliability::PcKeyWords kWords;
  if (size == 0) return 0;
  const uint8_t options = data[0];
  // Copy the bytes into a buffer of exactly their size, so that a read past
  // the end lands in ASan's red zone.
  const size_t n = size - 1;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[n]);
  for (size_t i = 0; i < n; ++i) bytes[i] = data[1 + i];

  KeyDecoder decoder((options & 1) != 0 ? KeyDecoder::Input::kScript
                                        : KeyDecoder::Input::kTerminal);
  decoder.SetKittyMode((options & 2) != 0);
  if ((options & 4) != 0) AddDescriptionSequences(decoder);
  decoder.SetLinuxConsole((options & 16) != 0);
  decoder.SetFunctionKeyLayout((options & 32) != 0
                                   ? pc::FunctionKeyLayout::kVt220
                                   : pc::FunctionKeyLayout::kTwelveKeys);
  decoder.SetKeypadPositions((options & 64) != 0);
  decoder.SetLineFeedIsPadEnter((options & 128) != 0);

  size_t events = 0;
  KeyEvent e;
  auto drain = [&] {
    while (decoder.Next(&e)) {
      Check(e, kWords);
      ++events;
    }
  };
  for (size_t i = 0; i < n; ++i) {
    decoder.Feed(bytes[i]);
    if ((options & 8) != 0 && bytes[i] == 0x1B) decoder.Timeout();
    drain();
  }
  decoder.Timeout();
  drain();
  if (decoder.Pending()) Fail("bytes left pending after the timeout", e);
  // Each byte gives at most one key, and a Caps Lock report may come with
  // that key.
  if (events > 2 * n + 2) Fail("more events than the bytes can give", e);
  return 0;
}
