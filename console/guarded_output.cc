// Counted output with the status guard and the pager of the listing.
#include "console/guarded_output.h"

#include <string>

namespace console {
namespace {

constexpr int16_t kLinesWrittenWrap = 32767;
constexpr int16_t kLinesAfterPause = 18;
constexpr int kPromptBlanks = 40;

}  // namespace

GuardedOutput::Listing::Listing(GuardedOutput& out, int16_t linesLeft)
    : out_(out) {
  out_.listingToScreen_ = true;
  out_.linesLeft_ = linesLeft;
}

// The flag is also cleared when the run is stopped in the middle of the
// listing.
GuardedOutput::Listing::~Listing() { out_.listingToScreen_ = false; }

GuardedOutput::CheckedWrites::CheckedWrites(GuardedOutput& out) : out_(out) {
  out_.checkWrites_ = true;
}

GuardedOutput::CheckedWrites::~CheckedWrites() { out_.checkWrites_ = false; }

GuardedOutput::GuardedOutput(Bios& bios, Screen& screen, TextFile& console,
                             LineReader& reader)
    : bios_(bios), screen_(screen), console_(console), reader_(reader) {}

void GuardedOutput::PauseIfPageFull() {
  if (!listingToScreen_ || screen_.CursorColumn() != 1) return;
  --linesLeft_;
  if (linesLeft_ >= 1) return;
  linesLeft_ = kLinesAfterPause;
  console_.WriteLineEnd();
  // Keys typed ahead must not answer the prompt.
  uint16_t key;
  while (bios_.BiosKeyWaiting(key)) {
    uint8_t ch, scan;
    bios_.BiosReadKey(ch, scan);
  }
  console_.Write("Press Enter for more: ");
  reader_.SkipAnswerLine();
  screen_.MoveCursor(static_cast<int16_t>(screen_.CursorRow() - 1), 1);
  console_.Write(std::string(kPromptBlanks, ' '));
  screen_.MoveCursor(static_cast<int16_t>(screen_.CursorRow() - 1), 1);
}

void GuardedOutput::WriteNumber(TextFile& f, int16_t n) {
  if (checkWrites_ && !FileStatusOk(f)) return;
  PauseIfPageFull();
  f.WriteDecimal(n);
}

void GuardedOutput::EndLine(TextFile& f) {
  ++linesWritten_;
  if (linesWritten_ == kLinesWrittenWrap) linesWritten_ = 0;
  f.WriteLineEnd();
}

void GuardedOutput::WriteChar(TextFile& f, char c) {
  if (checkWrites_ && !FileStatusOk(f)) return;
  PauseIfPageFull();
  if (c == kCarriageReturn) {
    EndLine(f);
  } else {
    f.Write(c);
  }
}

void GuardedOutput::WriteText(TextFile& f, std::string_view s) {
  for (char c : s) WriteChar(f, c);
}

void GuardedOutput::PadToColumn(int16_t column) {
  if (!listingToScreen_) return;
  for (int16_t at = screen_.CursorColumn(); at < column;) {
    WriteChar(console_, ' ');
    int16_t now = screen_.CursorColumn();
    // A column past the last one is never reached: stop at the wrap.
    if (now <= at) break;
    at = now;
  }
}

}  // namespace console
