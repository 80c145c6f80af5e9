#include "keyspec/key_section.h"

#include <utility>

namespace keyspec {
namespace {

// The line where the definitions start when n is 0 or more.
constexpr int16_t kFirstDefinitionLine = 20;

constexpr char kBell = 0x07;

// Text after a number is noted up to a blank, a tab or a control
// character, and at most kWordLength characters of it are kept.
constexpr size_t kWordLength = 20;
bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > ' ' && u != 0x7F;
}

}  // namespace

void KeySection::WriteKeySection(console::TextFile& file, int16_t n) {
  using console::FileStatusOk;
  console::GuardedOutput& guarded = con_.guarded();
  for (int i = n; i < kFirstDefinitionLine; ++i) {
    if (!FileStatusOk(file)) return;
    guarded.EndLine(file);
  }
  int end = table_.EndPosition();
  for (int p = 1; p < end && p <= KeyDefinitionTable::kSize; ++p) {
    if (!FileStatusOk(file)) return;
    uint8_t b = table_.at(p);
    if (b == kEndOfDefinition) {
      guarded.EndLine(file);
      continue;
    }
    if (b < 10) guarded.WriteChar(file, ' ');
    guarded.WriteNumber(file, b);
    guarded.WriteChar(file, ' ');
  }
  if (table_.LastDefinitionOpen()) {
    if (!FileStatusOk(file)) return;
    guarded.EndLine(file);
  }
  // Nothing more reaches a file once a write to it has failed.
  console::GuardedOutput::CheckedWrites checked(guarded);
  const std::array<bool, 256> defined = table_.DefinedKeys();
  for (int key = 0; key <= kLastKey; ++key) {
    if (!defined[key]) continue;
    bool userDefined;
    names_.WriteKeyDescription(static_cast<KeyCode>(key), userDefined, file);
  }
}

void KeySection::ReadKeySection(console::TextFile& file, int16_t n,
                                bool forReport) {
  notes_ = {};
  for (int i = n; i < kFirstDefinitionLine; ++i) {
    if (!file.AtEndOfFile()) file.SkipLine();
  }
  table_.Create();
  ReadDefinitions(file, forReport);
  if (file.status() != console::kNoError) {
    notes_.failedAt =
        file.status() == console::kLineTooLong ? file.lineStart() : file.line();
    notes_.status = file.status();
    if (notes_.status == console::kDataFormatError) {
      notes_.number = file.lastIntegerText();
    }
  }
  // When the last byte read into the table ended a definition, only the
  // rest of the section can tell whether definitions were lost, and only a
  // read for a report goes on to learn it.
  if (notes_.fullAt != 0 && !notes_.fullDrops) {
    notes_.fullDrops = !forReport || DefinitionFollows(file);
  }
}

void KeySection::Note(const Change& change) {
  if (static_cast<int>(notes_.changes.size()) < kNotedChanges) {
    notes_.changes.push_back(change);
  } else {
    ++notes_.changesLeftOut;
  }
}

void KeySection::ReadDefinitions(console::TextFile& file, bool forReport) {
  using Kind = Change::Kind;
  int count = 0;
  int16_t previous = kEndOfLine;
  while (count < kReadLimit) {
    Token token = NextToken(file, forReport);
    // A number counts as the byte it is stored as, so 509, 510 and 511 act
    // as 253, 254 and 255 do: every byte of the table is then written back
    // as a number that reads as the same byte.
    int16_t t = static_cast<int16_t>(token.value & 0xFF);
    const bool open = previous != kEndOfLine;  // A definition is being read.
    if (token.kind == Token::Kind::kNumber) {
      Change change{Kind::kLowByte, token.line, std::move(token.text), t};
      if (t == kNothingYet || (t == kEndOfLine && !open)) {
        change.kind = Kind::kSkipped;
      } else if (t == kEndOfLine) {
        change.kind = Kind::kSplit;
      } else if (t == kEndOfFile) {
        change.kind = Kind::kEndsSection;
      }
      if (change.kind != Kind::kLowByte || token.value > 0xFF) Note(change);
    } else if (token.kind == Token::Kind::kStopped && open) {
      Note({Kind::kStopped, token.line, std::move(token.text)});
    }
    if (t == kNothingYet) continue;
    if (token.kind == Token::Kind::kEnd && open) {
      // The last line stops without a line end, so its definition is ended
      // as a line end would end it. count is at most 510 here, so both
      // bytes fit.
      table_.set(++count, kEndOfDefinition);
      table_.set(++count, kEndOfTable);
      return;
    }
    if (!(t == kEndOfLine && previous == kEndOfLine)) {
      if (!open && t != kEndOfFile) {
        notes_.definitions.emplace_back(count + 1, token.line);
      }
      table_.set(++count, static_cast<uint8_t>(t & 0xFF));
    }
    if (t == kEndOfFile) return;
    previous = t;
  }
  // The table is full. Says so and closes the table within its 512 bytes.
  // Closing it loses the byte at 511 unless that byte ended a definition.
  notes_.fullAt = file.line();
  console::TextFile& out = con_.output();
  out.Write("Definition table full.");
  out.Write(kBell);
  out.WriteLineEnd();
  notes_.fullDrops = table_.at(kReadLimit) != kEndOfDefinition;
  if (table_.at(kReadLimit - 1) == kEndOfDefinition) {
    table_.set(kReadLimit, kEndOfTable);
  } else {
    table_.set(kReadLimit, kEndOfDefinition);
    table_.set(kReadLimit + 1, kEndOfTable);
  }
}

bool KeySection::DefinitionFollows(console::TextFile& file) {
  for (;;) {
    const Token token = NextToken(file, false);
    switch (token.kind) {
      case Token::Kind::kNumber: {
        const int t = token.value & 0xFF;
        if (t == kEndOfFile) return false;
        if (t != kNothingYet && t != kEndOfLine) return true;
        break;
      }
      case Token::Kind::kLineEnd:
      case Token::Kind::kStopped:
        break;
      case Token::Kind::kEnd:
        return false;
      case Token::Kind::kFailed:
        // A number that does not convert would have ended the section.
        // After any other failure, nobody can tell.
        return file.status() != console::kDataFormatError;
    }
  }
}

int16_t KeySection::ReadDefinitionToken(console::TextFile& file) {
  for (;;) {
    const Token token = NextToken(file, false);
    if (token.kind != Token::Kind::kNumber || token.value != kNothingYet) {
      return token.value;
    }
  }
}

KeySection::Token KeySection::NextToken(console::TextFile& file, bool words) {
  using Kind = Token::Kind;
  for (;;) {
    const int line = file.line();
    // A failed read does not move in the file, so the section ends here
    // rather than wait for an end that never comes.
    if (file.status() != console::kNoError) {
      return {Kind::kFailed, kEndOfFile, line, {}};
    }
    if (file.AtEndOfFile()) return {Kind::kEnd, kEndOfFile, line, {}};
    if (file.AtEndOfLine()) {
      file.SkipLine();
      return {Kind::kLineEnd, kEndOfLine, line, {}};
    }
    char c = file.CurrentChar();
    if (c == ' ' || c == '\t') {
      file.ReadChar();
    } else if (c >= '0' && c <= '9') {
      int16_t value;
      if (!file.ReadInteger(value)) {
        return {Kind::kFailed, kEndOfFile, line, {}};
      }
      return {Kind::kNumber, value, line, file.lastIntegerText()};
    } else {
      Token token{Kind::kStopped, kEndOfLine, line, {}};
      // The line is skipped next, so taking some of it first changes
      // nothing.
      if (words) {
        token.text.push_back(file.ReadChar());
        while (token.text.size() < kWordLength &&
               file.status() == console::kNoError && !file.AtEndOfLine() &&
               IsWordChar(file.CurrentChar())) {
          token.text.push_back(file.ReadChar());
        }
      }
      file.SkipLine();
      return token;
    }
  }
}

}  // namespace keyspec
