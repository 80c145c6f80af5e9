#include "host/terminal/key_tokenizer.h"

#include <string_view>
#include <utility>

namespace pc {
namespace {

constexpr uint8_t kEscByte = 0x1B;
// Escape sequences longer than this are garbage and are dropped.
constexpr size_t kMaxSequence = 48;

// Returns whether byte is a key for which an Esc before it is not an Alt
// prefix: Enter, Tab and Backspace, with or without Ctrl, as terminals send
// them. The 84-key keyboard had no Alt forms of these keys, so a program
// that reads INT 16h AH=00h would lose both keys. A user who types Esc and
// then one of these keys (as in a sequence of keys) means the two keys.
bool EscIsAKeyBefore(uint8_t byte) {
  return byte == '\r' || byte == '\t' || byte == 0x7F || byte == 0x08;
}

}  // namespace

void KeyTokenizer::AddSequence(std::string bytes) {
  table_.push_back(std::move(bytes));
}

void KeyTokenizer::Feed(uint8_t byte) {
  if (!utf8_.empty()) {
    Utf8Byte(byte);
  } else if (!seq_.empty()) {
    SequenceByte(byte);
  } else {
    Ground(byte);
  }
}

bool KeyTokenizer::Next(KeyToken* token) {
  if (out_.empty()) return false;
  *token = std::move(out_.front());
  out_.pop_front();
  return true;
}

void KeyTokenizer::Ground(uint8_t byte) {
  if (byte == kEscByte) {
    seq_.assign(1, static_cast<char>(byte));
    return;
  }
  if (byte >= 0x80) {
    // A UTF-8 lead byte starts a character; any other high byte stands
    // for itself.
    if (byte >= 0xC2 && byte <= 0xF4) {
      utf8_.push_back(static_cast<char>(byte));
    } else {
      out_.push_back(KeyToken::Byte(byte));
    }
    return;
  }
  out_.push_back(KeyToken::Char(byte));
}

void KeyTokenizer::Utf8Byte(uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    std::string bad;
    bad.swap(utf8_);
    for (char c : bad) out_.push_back(KeyToken::Byte(static_cast<uint8_t>(c)));
    Feed(byte);
    return;
  }
  utf8_.push_back(static_cast<char>(byte));
  uint8_t lead = static_cast<uint8_t>(utf8_[0]);
  size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (utf8_.size() < need) return;
  uint32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < need; ++i) {
    cp = (cp << 6) | (static_cast<uint8_t>(utf8_[i]) & 0x3F);
  }
  utf8_.clear();
  out_.push_back(KeyToken::Char(cp));
}

bool KeyTokenizer::PrefixOfTable() const {
  for (const std::string& entry : table_) {
    if (entry.size() > seq_.size() && entry.compare(0, seq_.size(), seq_) == 0)
      return true;
  }
  return false;
}

void KeyTokenizer::SequenceByte(uint8_t byte) {
  if (seq_.size() >= kMaxSequence) {
    Clear();
    Ground(byte);
    return;
  }
  seq_.push_back(static_cast<char>(byte));
  for (size_t i = 0; i < table_.size(); ++i) {
    if (table_[i] == seq_) {
      out_.push_back(KeyToken::Listed(i, alt_));
      Clear();
      return;
    }
  }
  if (PrefixOfTable()) return;
  if (seq_.size() == 2) {
    if (byte == '[' || byte == 'O') return;
    // ESC ESC waits too, since it is either two Esc keys or Alt with a
    // sequence.
    if (byte == kEscByte && alt_by_esc_) return;
    Clear();
    if (!alt_by_esc_ || byte >= 0x80 || EscIsAKeyBefore(byte)) {
      // Emits an Esc and reads the byte again. A character beyond ASCII
      // does not get Alt either.
      out_.push_back(KeyToken::Char(kEscByte));
      Ground(byte);
    } else {
      out_.push_back(KeyToken::Char(byte, /*alt=*/true));
    }
    return;
  }
  if (seq_[1] == kEscByte) {
    seq_.assign(1, static_cast<char>(kEscByte));
    if (byte == '[' || byte == 'O') {
      // This is Alt with a key that has a sequence of its own.
      seq_.push_back(static_cast<char>(byte));
      alt_ = true;
      return;
    }
    out_.push_back(KeyToken::Char(kEscByte));
    SequenceByte(byte);
    return;
  }
  bool csi = seq_[1] == '[';
  // rxvt ends its Shift forms with '$' (CSI 2 $), which is otherwise an
  // intermediate byte.
  bool rxvt_shift = csi && byte == '$' && seq_[2] >= '0' && seq_[2] <= '9';
  if ((byte >= 0x40 && byte <= 0x7E) || rxvt_shift) {
    Dispatch();
    return;
  }
  if (csi ? (byte >= 0x20 && byte <= 0x3F)
          : ((byte >= '0' && byte <= '9') || byte == ';')) {
    return;
  }
  // The byte is not part of a sequence: drop what came so far and read the
  // byte again.
  Clear();
  Ground(byte);
}

void KeyTokenizer::Dispatch() {
  std::string_view body(seq_);
  body.remove_prefix(2);
  out_.push_back(seq_[1] == '[' ? KeyToken::Csi(body, alt_)
                                : KeyToken::Ss3(body, alt_));
  Clear();
}

void KeyTokenizer::Timeout() {
  if (!utf8_.empty()) {
    std::string bad;
    bad.swap(utf8_);
    for (char c : bad) out_.push_back(KeyToken::Byte(static_cast<uint8_t>(c)));
  }
  if (seq_.empty()) return;
  std::string s;
  s.swap(seq_);
  alt_ = false;
  if (s.size() == 1) {
    out_.push_back(KeyToken::Char(kEscByte));
  } else if (s == "\x1b\x1b") {
    out_.push_back(KeyToken::Char(kEscByte));
    out_.push_back(KeyToken::Char(kEscByte));
  } else if (s.size() == 2 && alt_by_esc_) {
    // ESC [ and ESC O alone are Alt with that character.
    out_.push_back(KeyToken::Char(static_cast<uint8_t>(s[1]), /*alt=*/true));
  } else {
    // A sequence that was cut off becomes an Esc, followed by the rest as
    // typed characters.
    out_.push_back(KeyToken::Char(kEscByte));
    for (size_t i = 1; i < s.size(); ++i) Feed(static_cast<uint8_t>(s[i]));
  }
}

}  // namespace pc
