// Counted output with the status guard and the listing's pager.
#include "console/console.h"

#include <string>

namespace console {
namespace {

constexpr int16_t kLinesWrittenWrap = 32767;
constexpr int16_t kLinesAfterPause = 18;
constexpr int kPromptBlanks = 40;

}  // namespace

void Console::PauseIfPageFull() {
  if (!listingToScreen || CursorColumn() != 1) return;
  --linesLeft;
  if (linesLeft >= 1) return;
  linesLeft = kLinesAfterPause;
  output_.WriteLineEnd();
  // Keys typed ahead must not answer the prompt.
  uint16_t key;
  while (bios_.BiosKeyWaiting(key)) {
    uint8_t ch, scan;
    bios_.BiosReadKey(ch, scan);
  }
  output_.Write("Press Enter for more: ");
  SkipAnswerLine();
  MoveCursor(static_cast<int16_t>(CursorRow() - 1), 1);
  output_.Write(std::string(kPromptBlanks, ' '));
  MoveCursor(static_cast<int16_t>(CursorRow() - 1), 1);
}

void Console::WriteNumber(TextFile& f, int16_t n) {
  if (checkWrites && !FileStatusOk(f)) return;
  PauseIfPageFull();
  f.WriteDecimal(n);
}

void Console::EndLine(TextFile& f) {
  ++linesWritten;
  if (linesWritten == kLinesWrittenWrap) linesWritten = 0;
  f.WriteLineEnd();
}

void Console::WriteChar(TextFile& f, char c) {
  if (checkWrites && !FileStatusOk(f)) return;
  PauseIfPageFull();
  if (c == kCarriageReturn) {
    EndLine(f);
  } else {
    f.Write(c);
  }
}

void Console::WriteText(TextFile& f, std::string_view s) {
  for (char c : s) WriteChar(f, c);
}

void Console::PadToColumn(int16_t column) {
  if (!listingToScreen) return;
  for (int16_t at = CursorColumn(); at < column;) {
    WriteChar(output_, ' ');
    int16_t now = CursorColumn();
    // A column past the last one is never reached: stop at the wrap.
    if (now <= at) break;
    at = now;
  }
}

}  // namespace console
