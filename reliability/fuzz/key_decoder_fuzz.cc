// The terminal's key decoder on any bytes: only PC key words (or the
// decoder's own events with their defined words) come out, nothing is left
// pending once the Esc timeout has passed, and the number of events stays
// within a small multiple of the bytes fed. Reading past the input is
// caught by AddressSanitizer (the bytes are fed from an exact-size copy),
// a hang by libFuzzer's timeout.
//
// Input: one options byte, then the bytes the terminal sends.
//   bit 0: script input (lines of a file) instead of a terminal
//   bit 1: the kitty keyboard protocol is on
//   bit 2: sequences from a terminal description are added
//   bit 3: the Esc timeout also strikes after every byte 1Bh
//   bit 4: the keys come from the Linux console
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "pc/terminal/key_decoder.h"
#include "reliability/fuzz/pc_key_words.h"

namespace {

using pc::KeyDecoder;
using pc::KeyEvent;

[[noreturn]] void Fail(const char* what, const KeyEvent& e) {
  std::fprintf(stderr, "key decoder: %s (kind %d, word %04X)\n", what,
               static_cast<int>(e.kind), e.word);
  std::abort();
}

void Check(const KeyEvent& e, const reliability::PcKeyWords& words) {
  switch (e.kind) {
    case KeyEvent::Kind::kKey:
      if (!words.contains(e.word)) Fail("not a PC key word", e);
      return;
    case KeyEvent::Kind::kCapsState:
      if (e.word > 1) Fail("Caps Lock state neither 0 nor 1", e);
      return;
    case KeyEvent::Kind::kIns:
    case KeyEvent::Kind::kCtrlBreak:
    case KeyEvent::Kind::kCapsToggle:
    case KeyEvent::Kind::kKittyReply:
      if (e.word != 0) Fail("event with a word it does not carry", e);
      return;
  }
  Fail("unknown event kind", e);
}

// Sequences of the kind a terminal description adds, some overlapping the
// built-in ones and each other.
void AddDescriptionSequences(KeyDecoder& d) {
  d.AddSequence("\x1b[[A", KeyEvent::Key(pc::key::F(1)));
  d.AddSequence("\x1b[[E", KeyEvent::Key(pc::key::F(5)));
  d.AddSequence("\x1bOP", KeyEvent::Key(pc::key::F(1)));
  d.AddSequence("\x1b[2~", KeyEvent::Of(KeyEvent::Kind::kIns));
  d.AddSequence("\x1b[7$", KeyEvent::Key(pc::key::kHome));
  d.AddSequence("\x1b[24~", KeyEvent::Of(KeyEvent::Kind::kCtrlBreak));
  d.AddSequence("\x1b[1", KeyEvent::Key(pc::key::kHome));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const reliability::PcKeyWords kWords;
  if (size == 0) return 0;
  const uint8_t options = data[0];
  // An exact-size copy: a read past the end lands in ASan's red zone.
  const size_t n = size - 1;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[n]);
  for (size_t i = 0; i < n; ++i) bytes[i] = data[1 + i];

  KeyDecoder decoder((options & 1) != 0 ? KeyDecoder::Input::kScript
                                        : KeyDecoder::Input::kTerminal);
  decoder.SetKittyMode((options & 2) != 0);
  if ((options & 4) != 0) AddDescriptionSequences(decoder);
  decoder.SetLinuxConsole((options & 16) != 0);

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
  // Each byte gives at most one key, and a Caps Lock report may come
  // with it.
  if (events > 2 * n + 2) Fail("more events than the bytes can give", e);
  return 0;
}
