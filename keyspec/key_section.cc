#include "keyspec/key_section.h"

#include "keyspec/scoped_flag.h"

namespace keyspec {
namespace {

// The line the definitions start at when n is 0 or more.
constexpr int16_t kFirstDefinitionLine = 20;

constexpr char kBell = 0x07;

}  // namespace

void KeySection::WriteKeySection(console::TextFile& file, int16_t n) {
  using console::FileStatusOk;
  for (int i = n; i < kFirstDefinitionLine; ++i) {
    if (!FileStatusOk(file)) return;
    con_.EndLine(file);
  }
  int end = table_.EndPosition();
  for (int p = 1; p < end && p <= KeyDefinitionTable::kSize; ++p) {
    if (!FileStatusOk(file)) return;
    uint8_t b = table_.at(p);
    if (b == kEndOfDefinition) {
      con_.EndLine(file);
      continue;
    }
    if (b < 10) con_.WriteChar(file, ' ');
    con_.WriteNumber(file, b);
    con_.WriteChar(file, ' ');
  }
  if (table_.LastDefinitionOpen()) {
    if (!FileStatusOk(file)) return;
    con_.EndLine(file);
  }
  // Nothing more reaches a file once a write to it has failed.
  ScopedFlag guard(con_.checkWrites);
  const std::array<bool, 256> defined = table_.DefinedKeys();
  for (int key = 0; key <= kLastKey; ++key) {
    if (!defined[key]) continue;
    bool userDefined;
    names_.WriteKeyDescription(static_cast<KeyCode>(key), userDefined, file);
  }
}

void KeySection::ReadKeySection(console::TextFile& file, int16_t n) {
  notes_ = {};
  for (int i = n; i < kFirstDefinitionLine; ++i) {
    if (!file.AtEndOfFile()) file.SkipLine();
  }
  table_.Create();
  ReadDefinitions(file);
  if (file.status() != console::kNoError) {
    notes_.failedAt = file.line();
    notes_.status = file.status();
    if (notes_.status == console::kDataFormatError) {
      notes_.number = file.last_integer_text();
    }
  }
}

void KeySection::ReadDefinitions(console::TextFile& file) {
  int count = 0;
  int16_t previous = kEndOfLine;
  while (count < kReadLimit) {
    bool end_of_data;
    // A number counts as the byte it is stored as, so 509, 510 and 511 act
    // as 253, 254 and 255 do: every byte of the table is then written back
    // as a number that reads as the same byte.
    int16_t t = static_cast<int16_t>(NextToken(file, end_of_data) & 0xFF);
    if (t == kNothingYet) continue;
    if (end_of_data && previous != kEndOfLine) {
      // The last line stops without a line end: end its definition as a
      // line end would. count is at most 510 here, so both bytes fit.
      table_.set(++count, kEndOfDefinition);
      table_.set(++count, kEndOfTable);
      return;
    }
    if (!(t == kEndOfLine && previous == kEndOfLine)) {
      table_.set(++count, static_cast<uint8_t>(t & 0xFF));
    }
    if (t == kEndOfFile) return;
    previous = t;
  }
  // The table is full: say so and close it within its 512 bytes.
  notes_.fullAt = file.line();
  console::TextFile& out = con_.output();
  out.Write("Definition table full.");
  out.Write(kBell);
  out.WriteLineEnd();
  if (table_.at(kReadLimit - 1) == kEndOfDefinition) {
    table_.set(kReadLimit, kEndOfTable);
  } else {
    table_.set(kReadLimit, kEndOfDefinition);
    table_.set(kReadLimit + 1, kEndOfTable);
  }
}

int16_t KeySection::ReadDefinitionToken(console::TextFile& file) {
  bool end_of_data;
  return NextToken(file, end_of_data);
}

int16_t KeySection::NextToken(console::TextFile& file, bool& end_of_data) {
  end_of_data = false;
  int16_t result = kNothingYet;
  while (result == kNothingYet) {
    // A failed read does not move in the file: end the section rather than
    // wait for an end that never comes.
    if (file.status() != console::kNoError) return kEndOfFile;
    if (file.AtEndOfFile()) {
      end_of_data = true;
      return kEndOfFile;
    }
    if (file.AtEndOfLine()) {
      file.SkipLine();
      return kEndOfLine;
    }
    char c = file.CurrentChar();
    if (c == ' ' || c == '\t') {
      file.ReadChar();
    } else if (c >= '0' && c <= '9') {
      if (!file.ReadInteger(result)) return kEndOfFile;
    } else {
      file.SkipLine();
      return kEndOfLine;
    }
  }
  return result;
}

}  // namespace keyspec
