#include "host/terminal/key_decoder.h"

#include <utility>

namespace pc {

void KeyDecoder::AddSequence(std::string bytes, KeyEvent event) {
  if (bytes.empty()) return;
  tokenizer_.AddSequence(std::move(bytes));
  mapper_.AddListed(event);
}

void KeyDecoder::Feed(std::string_view bytes) {
  // Feeds one byte at a time, so that what a key reveals about the terminal
  // applies to the bytes after it.
  for (char c : bytes) Feed(static_cast<uint8_t>(c));
}

void KeyDecoder::Feed(uint8_t byte) {
  tokenizer_.Feed(byte);
  MapTokens();
}

void KeyDecoder::Timeout() {
  tokenizer_.Timeout();
  MapTokens();
}

void KeyDecoder::MapTokens() {
  KeyToken token;
  while (tokenizer_.Next(&token)) {
    for (const KeyEvent& e : mapper_.Map(token)) out_.push_back(e);
  }
  if (mapper_.reports_alt()) tokenizer_.SetAltByEsc(false);
}

bool KeyDecoder::Next(KeyEvent* event) {
  if (out_.empty()) return false;
  *event = out_.front();
  out_.pop_front();
  return true;
}

std::vector<KeyEvent> KeyDecoder::DecodeAll(std::string_view bytes) {
  Feed(bytes);
  Timeout();
  std::vector<KeyEvent> events(out_.begin(), out_.end());
  out_.clear();
  return events;
}

}  // namespace pc
