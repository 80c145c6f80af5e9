#include "pckeys/key_viewer.h"

#include <cstdio>

#include "pc/keys.h"
#include "pc/memory.h"

namespace pckeys {
namespace {

constexpr uint8_t kBreakVector = 0x1B;
constexpr int kColumns = 80;

struct Look {
  uint8_t title;
  uint8_t text;
  uint8_t header;
  uint8_t status;
};
constexpr Look kColourLook{0x1F, 0x07, 0x0E, 0x30};
constexpr Look kMonoLook{0x70, 0x07, 0x0F, 0x70};

// Writes text at row, col in the attribute attr, through the video BIOS.
void WriteAt(pc::Machine& m, int row, int col, const std::string& text,
             uint8_t attr) {
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) < kColumns;
       ++i) {
    pc::Regs r;
    r.set_ah(0x02);
    r.set_bh(0);
    r.set_dh(static_cast<uint8_t>(row));
    r.set_dl(static_cast<uint8_t>(col + static_cast<int>(i)));
    m.Int(0x10, r);
    r = pc::Regs{};
    r.set_ah(0x09);
    r.set_al(static_cast<uint8_t>(text[i]));
    r.set_bh(0);
    r.set_bl(attr);
    r.cx = 1;
    m.Int(0x10, r);
  }
}

// Writes a whole row: text, padded with blanks to the last column.
void WriteRow(pc::Machine& m, int row, const std::string& text, uint8_t attr) {
  std::string line = text;
  line.resize(kColumns, ' ');
  WriteAt(m, row, 0, line, attr);
}

void SetCursorShape(pc::Machine& m, uint16_t shape) {
  pc::Regs r;
  r.set_ah(0x01);
  r.cx = shape;
  m.Int(0x10, r);
}

pc::FarPtr ReadVector(pc::Machine& m, uint8_t n) {
  pc::FarPtr v = pc::VectorAddress(n);
  return pc::FarPtr{
      m.PeekWord(v),
      m.PeekWord(pc::FarPtr{static_cast<uint16_t>(v.offset + 2), 0})};
}

void WriteVector(pc::Machine& m, uint8_t n, pc::FarPtr to) {
  pc::FarPtr v = pc::VectorAddress(n);
  m.PokeWord(v, to.offset);
  m.PokeWord(pc::FarPtr{static_cast<uint16_t>(v.offset + 2), 0}, to.segment);
}

// Points the Ctrl-Break vector at a routine that counts its calls, for the
// lifetime of the object.
class BreakCounter {
 public:
  explicit BreakCounter(pc::Machine& m)
      : m_(m), saved_(ReadVector(m, kBreakVector)) {
    WriteVector(m, kBreakVector, m.InstallRoutine([this] { ++calls_; }));
  }
  BreakCounter(const BreakCounter&) = delete;
  BreakCounter& operator=(const BreakCounter&) = delete;
  ~BreakCounter() { WriteVector(m_, kBreakVector, saved_); }
  int calls() const { return calls_; }

 private:
  pc::Machine& m_;
  pc::FarPtr saved_;
  int calls_ = 0;
};

const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string StatusLine(uint8_t flags, int breaks, uint8_t mode) {
  char buf[96];
  std::snprintf(buf, sizeof buf,
                " Insert %-3s   Caps Lock %-3s   Ctrl-Break routine calls: %d"
                "   Video mode %d",
                OnOff(flags & pc::kInsertBit), OnOff(flags & pc::kCapsLockBit),
                breaks, mode);
  return buf;
}

std::string Hex(uint16_t word) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", word);
  return buf;
}

// Returns the offset of the word after `at` in the keyboard ring, whose
// bounds are stored at 0040:0080 and 0040:0082.
uint16_t After(pc::Machine& m, uint16_t at) {
  uint16_t start = m.PeekWord(pc::kBufferStartPointer);
  uint16_t end = m.PeekWord(pc::kBufferEndPointer);
  uint16_t next = static_cast<uint16_t>(at + 2);
  return next >= end ? start : next;
}

// Sets the text mode for the viewer and returns it. The viewer keeps the
// current mode when it is 2, 3 or 7, and uses mode 3 otherwise.
uint8_t SetTextMode(pc::Machine& m) {
  pc::Regs r;
  r.set_ah(0x0F);
  m.Int(0x10, r);
  uint8_t mode = r.al();
  if (mode != 2 && mode != 3 && mode != 7) mode = 3;
  r = pc::Regs{};
  r.set_ah(0x00);
  r.set_al(mode);
  m.Int(0x10, r);
  return mode;
}

// Writes the title, the help lines and the column headings.
void WriteHeading(pc::Machine& m, const Look& look) {
  WriteRow(m, kTitleRow, " pckeys: the PC key words of the keys you press",
           look.title);
  WriteRow(m, kHelpRow,
           " Esc twice in a row ends.  F12 is Ctrl-Break, F11 toggles Caps "
           "Lock.",
           look.text);
  WriteRow(m, kKeypadHelpRow,
           " Shift-F11, Shift-F12 and Ctrl-Shift-F11 are the keypad's -, + "
           "and *.",
           look.text);
  WriteRow(m, kHeaderRow,
           "   No.  AH=10h AH=00h Name                        AH=12h Insert  "
           "Caps Lock",
           look.header);
}

// Scrolls the rows of the keys up by one, for the next key at the bottom.
void ScrollKeyRows(pc::Machine& m, const Look& look) {
  pc::Regs s;
  s.set_ah(0x06);
  s.set_al(1);
  s.set_bh(look.text);
  s.set_ch(kFirstKeyRow);
  s.set_cl(0);
  s.set_dh(kLastKeyRow);
  s.set_dl(kColumns - 1);
  m.Int(0x10, s);
}

}  // namespace

KeyRead ReadKeyBothWays(pc::Machine& m) {
  // AH=10h takes the word at the head. When the ring is empty, the next
  // key is stored there.
  const uint16_t at = m.PeekWord(pc::kBufferHead);
  KeyRead key;
  pc::Regs r;
  r.set_ah(0x10);
  m.Int(0x16, r);
  key.extended = r.ax;
  // Read the flags before AH=01h, because AH=01h lets the keys go when it
  // finds the ring empty.
  r = pc::Regs{};
  r.set_ah(0x12);
  m.Int(0x16, r);
  key.shift_flags = r.ax;
  // The word is still in its slot, so AH=01h can look at it again as AH=00h
  // would. If AH=01h drops the word, the head moves on and AX holds a later
  // word.
  m.PokeWord(pc::kBufferHead, at);
  r = pc::Regs{};
  r.set_ah(0x01);
  m.Int(0x16, r);
  if (!r.zf && m.PeekWord(pc::kBufferHead) == at) key.standard = r.ax;
  // Move the head past this word only. The words after it that AH=01h
  // dropped stay in the ring for the next reads, which judge them on their
  // own.
  m.PokeWord(pc::kBufferHead, After(m, at));
  return key;
}

std::string KeyLine(int number, const KeyRead& key) {
  const uint8_t flags = static_cast<uint8_t>(key.shift_flags & 0xFF);
  const std::string standard = key.standard ? Hex(*key.standard) + "h" : "none";
  char buf[112];
  std::snprintf(buf, sizeof buf, "%6d  %04Xh  %-5s  %-26s  %04Xh  %-6s  %s",
                number, key.extended, standard.c_str(),
                pc::key::Name(key.extended).c_str(), key.shift_flags,
                OnOff(flags & pc::kInsertBit), OnOff(flags & pc::kCapsLockBit));
  return buf;
}

std::string LogLine(const KeyRead& key) {
  return Hex(key.extended) + " " +
         (key.standard ? Hex(*key.standard) : std::string("none")) + " " +
         Hex(key.shift_flags) + "\n";
}

int RunKeyViewer(pc::Machine& m) { return RunKeyViewerLogged(m, nullptr); }

int RunKeyViewerLogged(pc::Machine& m, std::FILE* log) {
  const uint8_t mode = SetTextMode(m);
  const Look& look = mode == 7 ? kMonoLook : kColourLook;
  uint16_t normal_shape = mode == 7 ? 0x0B0C : 0x0607;
  WriteHeading(m, look);
  SetCursorShape(m, 0x2000);

  BreakCounter breaks(m);
  int number = 0;
  int row = kFirstKeyRow;
  uint16_t previous = 0xFFFF;
  for (;;) {
    WriteRow(m, kStatusRow,
             StatusLine(m.Peek(pc::kKeyboardFlags), breaks.calls(), mode),
             look.status);
    KeyRead key = ReadKeyBothWays(m);
    if (row > kLastKeyRow) {
      ScrollKeyRows(m, look);
      row = kLastKeyRow;
    }
    WriteRow(m, row, KeyLine(++number, key), look.text);
    if (log != nullptr) {
      std::fputs(LogLine(key).c_str(), log);
      std::fflush(log);
    }
    ++row;
    if (key.extended == pc::key::kEsc && previous == pc::key::kEsc) break;
    previous = key.extended;
  }
  SetCursorShape(m, normal_shape);
  return 0;
}

}  // namespace pckeys
