// Typing a new definition: the sequence of codes, its corrections and its
// limits.
#include "keyspec/key_menu.h"

namespace keyspec {
namespace {

// A new definition is refused when its key byte would stand here or later.
constexpr int kLastStartPosition = 505;
// A definition being typed is closed when its next free position gets here.
constexpr int kSequenceLimit = 509;
// The last column of the screen's rows, counted from 0.
constexpr int16_t kLastColumn = 79;

constexpr char kBell = 0x07;

// The code a key gives right after a "<WAIT>": the character-mode
// character for Del, Backspace, Ctrl-Enter and Enter whatever the mode;
// -1 for every other key.
int AfterWait(KeyCode key) {
  switch (key) {
    case kDelKey:
      return 0x7F;
    case kBackspaceKey:
      return 0x08;
    case kCtrlEnterKey:
      return 0x0A;
    case kEnterKey:
      return 0x0D;
    default:
      return -1;
  }
}

// Codes a definition cannot hold: F2h does nothing, FEh and FFh are the
// table's markers, and a file reader drops FDh; all of them can only come
// from a key that produces nothing or from Alt and the numeric keypad.
bool Refused(ProducedCode code) { return code == kNoOpCode || code >= 0xFD; }

}  // namespace

void KeyMenu::TableFullMessage() {
  console::TextFile& out = con_.output();
  out.WriteLineEnd();
  out.WriteLineEnd();
  out.Write("Definition table full.");
  out.Write(kBell);
  out.WriteLineEnd();
  out.WriteLineEnd();
}

void KeyMenu::EnterSequence(KeyCode key) {
  console::TextFile& out = con_.output();
  out.WriteLineEnd();
  int end = table_.EndPosition();
  // A last definition left open by its file is closed before the new key
  // byte, so the two never join.
  bool closeLast = table_.LastDefinitionOpen();
  int e = closeLast ? end + 1 : end;
  if (e >= kLastStartPosition) {
    TableFullMessage();
    Line("Add cancelled.");
    return;
  }
  noteChange_();
  if (closeLast) table_.set(end, kEndOfDefinition);
  table_.set(e, key);
  int n = e + 1;
  // The table stays ended behind the codes typed so far.
  table_.set(n, kEndOfTable);
  Line("Type definition sequence then press '+' on the right of the keyboard.");
  Line("Use '-' on the right of the keyboard to correct errors.");
  out.WriteLineEnd();
  out.Write(":");
  while (true) {
    ProducedCode code;
    KeyCode k;
    ReadKey(code, k);
    bool lastIsWait = n > e + 1 && table_.at(n - 1) == kWaitCode;
    if (k == kPadPlusKey) {
      if (lastIsWait) RemoveLastCode(n);
      if (n > e + 1) {
        table_.set(n, kEndOfDefinition);
        table_.set(n + 1, kEndOfTable);
        out.WriteLineEnd();
      } else {
        // The key byte goes again (with the FEh that closed an open last
        // definition for it): the key keeps its standard definition.
        table_.set(end, kEndOfTable);
        out.WriteLineEnd();
        Line("No new definition. Standard definition restored.");
      }
      return;
    }
    if (k == kPadMinusKey) {
      if (n > e + 1) {
        RemoveLastCode(n);
      } else {
        con_.bios().SpeakerBeep();
      }
      continue;
    }
    if (Refused(code)) {
      con_.bios().SpeakerBeep();
      continue;
    }
    if (lastIsWait) {
      // After a "<WAIT>" comes a character: a terminal function replaces it.
      int adjusted = AfterWait(k);
      if (adjusted >= 0) {
        code = static_cast<ProducedCode>(adjusted);
      } else if (code >= 0x80) {
        RemoveLastCode(n);
      }
    }
    table_.set(n, code);
    ++n;
    table_.set(n, kEndOfTable);
    names_.WriteCodeName(code, out);
    if (n >= kSequenceLimit) {
      TableFullMessage();
      table_.set(n, kEndOfDefinition);
      table_.set(n + 1, kEndOfTable);
      return;
    }
  }
}

void KeyMenu::RemoveLastCode(int& n) {
  --n;
  ProducedCode removed = table_.at(n);
  table_.set(n, kEndOfTable);
  char ch = 0;
  bool ok;
  EraseBack(ch, ok);
  if (ch == '>' && removed != '>' && ok) {
    // A name in angle brackets goes as a whole.
    do {
      EraseBack(ch, ok);
    } while (ch != '<' && ok);
  }
}

void KeyMenu::EraseBack(char& ch, bool& ok) {
  console::Bios& bios = con_.bios();
  int16_t row, col, top, bottom;
  bios.BiosGetCursor(0, row, col, top, bottom);
  ok = true;
  if (col >= 1) {
    --col;
  } else if (row >= 1) {
    --row;
    col = kLastColumn;
  } else {
    ok = false;
    return;
  }
  bios.BiosSetCursor(row, col, 0);
  uint8_t character, attribute;
  bios.BiosReadCell(0, character, attribute);
  ch = static_cast<char>(character);
  bios.BiosWriteChars(0, 1, ' ');
}

}  // namespace keyspec
