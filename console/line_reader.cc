// The console line reader: the answer line and the operations on it.
#include "console/line_reader.h"

#include "pc/keys.h"

namespace console {
namespace {

constexpr uint8_t kBackspace = pc::key::CharOf(pc::key::kBackspace);
constexpr uint8_t kEnter = pc::key::CharOf(pc::key::kEnter);
// The scan code of the left arrow, which is also the 4 of the keypad.
constexpr uint8_t kLeftArrowScan = pc::key::ScanOf(pc::key::kLeft);
constexpr int16_t kLastColumn = 80;

}  // namespace

LineReader::LineReader(Bios& bios, Screen& screen, TextFile& echo)
    : bios_(bios), screen_(screen), echo_(echo) {
  line_[1] = kCarriageReturn;
}

void LineReader::StepCursorBack() {
  int16_t row = screen_.CursorRow();
  int16_t column = screen_.CursorColumn();
  if (column > 1) {
    screen_.MoveCursor(row, static_cast<int16_t>(column - 1));
  } else if (row > 1) {
    // The typed text has wrapped, so its previous character is at the end
    // of the row above.
    screen_.MoveCursor(static_cast<int16_t>(row - 1), kLastColumn);
  }
}

void LineReader::ReadKeyboardLine() {
  // The number of typed characters, which go to positions 1..count.
  int count = 0;
  for (;;) {
    uint8_t ch, scan;
    bios_.BiosReadKey(ch, scan);
    if (ch == kBackspace || scan == kLeftArrowScan) {
      if (count >= 1) {
        StepCursorBack();
        echo_.Write(' ');
        StepCursorBack();
        --count;
      }
      continue;
    }
    // A full line ends with whatever key comes next.
    if (count >= kLineCapacity) break;
    if (ch >= 0x20 && ch <= 0x7E) {
      ++count;
      line_[count] = static_cast<char>(ch);
      echo_.Write(static_cast<char>(ch));
    }
    if (ch == kEnter) break;
  }
  line_[count + 1] = kCarriageReturn;
  echo_.WriteLineEnd();
  position_ = 1;
}

char LineReader::PeekAnswerChar() {
  if (position_ == 0) ReadKeyboardLine();
  return line_[position_];
}

bool LineReader::AnswerAtEnd() { return PeekAnswerChar() == kCarriageReturn; }

char LineReader::AnswerChar() { return AnswerAtEnd() ? ' ' : PeekAnswerChar(); }

void LineReader::NextAnswerChar() {
  if (AnswerAtEnd()) {
    position_ = 0;
  } else {
    ++position_;
  }
}

void LineReader::SkipAnswerLine() {
  while (!AnswerAtEnd()) NextAnswerChar();
  NextAnswerChar();
}

void LineReader::ReadAnswerLine(int16_t capacity, std::string& text) {
  text.clear();
  while (!AnswerAtEnd() && static_cast<int>(text.size()) < capacity - 1) {
    text.push_back(AnswerChar());
    NextAnswerChar();
  }
  SkipAnswerLine();
}

void LineReader::SkipAnswerChars(CharSet chars) {
  while (!AnswerAtEnd() && chars.Has(AnswerChar())) NextAnswerChar();
}

char LineReader::ReadAnswerChar(bool& more) {
  SkipAnswerChars(kBlankSet);
  char c = kCarriageReturn;
  if (!AnswerAtEnd()) {
    c = AnswerChar();
    NextAnswerChar();
  }
  SkipAnswerChars(kBlankSet);
  more = !AnswerAtEnd();
  SkipAnswerLine();
  return c;
}

std::string LineReader::lastLine() const {
  std::string text;
  for (int i = 1;
       i < static_cast<int>(line_.size()) && line_[i] != kCarriageReturn; ++i) {
    text.push_back(line_[i]);
  }
  return text;
}

}  // namespace console
