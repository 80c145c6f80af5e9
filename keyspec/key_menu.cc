#include "keyspec/key_menu.h"

#include "keyspec/definition_key.h"

namespace keyspec {
namespace {

// upper must be a capital letter; its small form lies 32 higher in ASCII, as 'A' is 65 and 'a' is
// 97.
bool IsLetter(char c, char upper) { return c == upper || c == upper + 32; }

// The number of lines that the listing shows before its first pause.
constexpr int16_t kFirstPage = 21;

// A new definition is refused when its key byte would stand here or later.
constexpr int kLastStartPosition = 505;
// A definition being typed is closed when its next free position reaches
// this one.
constexpr int kSequenceLimit = 509;
// The last column of the rows of the screen, counted from 0.
constexpr int16_t kLastColumn = 79;

constexpr char kBell = 0x07;

// Returns the code that a key produces right after a "<WAIT>". For Del,
// Backspace, Ctrl-Enter and Enter, this is their character in character
// mode, whatever the mode. Returns -1 for every other key.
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

// Returns true for the codes that a definition cannot hold. F2h does
// nothing, FEh and FFh are the markers of the table, and a file reader
// drops FDh. All of them can only come from a key that produces nothing,
// or from Alt and the numeric keypad.
bool Refused(ProducedCode code) { return code == kNoOpCode || code >= 0xFD; }

}  // namespace

void KeyMenu::Line(std::string_view text) {
  con_.output().Write(text);
  con_.output().WriteLineEnd();
}

void KeyMenu::ReadKey(ProducedCode& code, KeyCode& key) {
  ReadDefinitionKey(con_.bios(), standardCodes_, code, key);
}

// The flag is dropped here; the listing is what uses it, to choose its closing message.
void KeyMenu::Describe(KeyCode key) {
  bool userDefined;
  names_.WriteKeyDescription(key, userDefined, con_.output());
}

void KeyMenu::DropTypedAhead() {
  uint16_t waiting;
  // BiosKeyWaiting only looks at the next key; BiosReadKey takes it out, without which this loop
  // would not end.
  while (con_.bios().BiosKeyWaiting(waiting)) {
    uint8_t c, s;
    con_.bios().BiosReadKey(c, s);
  }
}

void KeyMenu::KeyDefinitionMenu(bool blockMode) {
  console::TextFile& out = con_.output();
  out.WriteLineEnd();
  if (blockMode) {
    standardCodes_.SetBlockModeKeys();
  } else {
    standardCodes_.SetCharacterModeKeys();
  }
  while (true) {
    ShowKeyMenu();
    out.Write("   Type a letter and press Enter: ");
    bool more;
    char c = con_.reader().ReadAnswerChar(more);
    // '?' matches none of the letters, so an answer with more set gets the error message and is
    // not judged by its first character.
    if (more) c = '?';
    out.WriteLineEnd();
    if (IsLetter(c, 'A')) {
      AddKeyDefinition();
    } else if (IsLetter(c, 'D')) {
      DeleteKeyDefinition();
    } else if (IsLetter(c, 'F')) {
      FindKeyDefinition();
    } else if (IsLetter(c, 'L')) {
      ListKeyDefinitions();
    } else if (IsLetter(c, 'Q')) {
      // Leaves at once, without the Enter prompt below; the standard codes set above stay in
      // force.
      return;
    } else {
      out.WriteLineEnd();
      Line("You did not enter A, D, F, L, or Q.");
    }
    out.WriteLineEnd();
    out.WriteLineEnd();
    // Keys typed ahead must not answer the prompt.
    DropTypedAhead();
    out.Write("Press Enter: ");
    con_.reader().SkipAnswerLine();
  }
}

void KeyMenu::ShowKeyMenu() {
  con_.screen().ClearScreen();
  Line("Key Definition Menu");
  Line();
  Line("Choose:");
  Line();
  Line("   A : ADD a key definition");
  Line("   D : DELETE a key definition");
  Line("   F : FIND a key definition");
  Line("   L : LIST all key definitions");
  Line("   Q : QUIT definition editing");
  Line();
}

bool KeyMenu::EchoOrdinaryKey(ProducedCode code, KeyCode key) {
  if (!IsOrdinaryKey(key)) return false;
  con_.output().Write(static_cast<char>(code));
  con_.output().WriteLineEnd();
  return true;
}

void KeyMenu::AddKeyDefinition() {
  console::TextFile& out = con_.output();
  out.Write("Add definition for which key (press 'C' to cancel)? ");
  ProducedCode code;
  KeyCode key;
  ReadKey(code, key);
  if (EchoOrdinaryKey(code, key)) {
    // C is itself an ordinary character, so cancelling is a case within this branch, and a small c
    // does as well.
    if (IsLetter(static_cast<char>(code), 'C')) return;
    out.WriteLineEnd();
    out.Write("'");
    out.Write(static_cast<char>(code));
    Line("' is an ordinary character.");
    out.WriteLineEnd();
    Line("Only special keys (Ctrl-, Alt-, F1-F10, Cursor keys etc.)");
    Line("can be given new definitions.");
    return;
  }
  names_.WriteKeyName(key, out);
  out.WriteLineEnd();
  int first, last;
  // ConfirmDelete runs only when the key has a definition. That one must go first: FindDefinition
  // reports the first definition of a key, so a new one stored at the end would stay hidden behind
  // it. On yes the old definition is gone before EnterSequence starts.
  if (!table_.FindDefinition(key, first, last) || ConfirmDelete(key)) {
    EnterSequence(key);
  } else {
    Line("Add cancelled.");
  }
  out.WriteLineEnd();
  Describe(key);
  out.WriteLineEnd();
}

void KeyMenu::DeleteKeyDefinition() {
  console::TextFile& out = con_.output();
  out.Write("Delete definition for which key (press 'C' to cancel)? ");
  ProducedCode code;
  KeyCode key;
  ReadKey(code, key);
  if (IsOrdinaryKey(key)) {
    out.Write(static_cast<char>(code));
    out.WriteLineEnd();
    out.WriteLineEnd();
    if (!IsLetter(static_cast<char>(code), 'C')) {
      out.Write(
          "Cannot delete the definition of an ordinary character, such as '");
      out.Write(static_cast<char>(code));
      Line("'");
    }
    return;
  }
  names_.WriteKeyName(key, out);
  out.WriteLineEnd();
  // The answer makes no difference here: Describe shows what the key produces now, whether or not
  // a definition was removed.
  ConfirmDelete(key);
  Describe(key);
  out.WriteLineEnd();
}

void KeyMenu::FindKeyDefinition() {
  console::TextFile& out = con_.output();
  out.Write("Find definition for which key (press that key)? ");
  ProducedCode code;
  KeyCode key;
  ReadKey(code, key);
  if (EchoOrdinaryKey(code, key)) {
    out.WriteLineEnd();
    out.Write("'");
    out.Write(static_cast<char>(code));
    Line("' is an ordinary character.");
    return;
  }
  names_.WriteKeyName(key, out);
  out.WriteLineEnd();
  out.WriteLineEnd();
  Describe(key);
}

bool KeyMenu::ConfirmDelete(KeyCode key) {
  console::TextFile& out = con_.output();
  int first, last;
  if (!table_.FindDefinition(key, first, last)) {
    out.WriteLineEnd();
    out.Write("Cannot delete standard definition of ");
    names_.WriteKeyName(key, out);
    out.WriteLineEnd();
    out.WriteLineEnd();
    // True although nothing was deleted: false is kept for a user who says no.
    return true;
  }
  // Any answer but Y or N shows the definition and asks again; there is no default.
  while (true) {
    out.WriteLineEnd();
    Describe(key);
    out.WriteLineEnd();
    out.Write("Are you sure you want to delete? (Y=Yes N=No): ");
    bool more;
    char c = con_.reader().ReadAnswerChar(more);
    out.WriteLineEnd();
    if (more) c = '?';
    if (IsLetter(c, 'Y')) {
      // The owner is told only when the table reports that it really changed.
      if (table_.DeleteDefinition(key)) noteChange_();
      return true;
    }
    if (IsLetter(c, 'N')) return false;
    Line("Please answer 'Y' (for YES) or 'N' (for NO).");
  }
}

// The listing of every key and what it produces.

void KeyMenu::ListKeyDefinitions() {
  console::TextFile& out = con_.output();
  console::GuardedOutput& guarded = con_.guarded();
  // The pager and the column padding act only during the listing.
  console::GuardedOutput::Listing listing(guarded, kFirstPage);
  bool any = false;
  for (int k = 0; k <= kLastKey; ++k) {
    KeyCode key = static_cast<KeyCode>(k);
    int first, last;
    bool defined = table_.FindDefinition(key, first, last);
    if ((standardCodes_[key] != kNoOpCode && IsListableKey(key)) || defined) {
      bool userDefined;
      names_.WriteKeyDescription(key, userDefined, out);
      any = any || userDefined;
    }
  }
  guarded.WriteChar(out, console::kCarriageReturn);
  if (any) {
    guarded.WriteText(
        out,
        "(U) indicates non-standard definition supplied by user or "
        "by specification file.");
  } else {
    guarded.WriteText(out, "All keys produce their standard definitions.");
  }
  guarded.WriteChar(out, console::kCarriageReturn);
}

// The typing of a new definition: the sequence of codes, its corrections
// and its limits.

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
  con_.output().WriteLineEnd();
  const int end = table_.EndPosition();
  // When the file left the last definition open, it is closed before the
  // new key byte, so that the two never join.
  const bool closeLast = table_.LastDefinitionOpen();
  const int first = closeLast ? end + 1 : end;
  if (first >= kLastStartPosition) {
    TableFullMessage();
    Line("Add cancelled.");
    return;
  }
  noteChange_();
  if (closeLast) table_.set(end, kEndOfDefinition);
  table_.set(first, key);
  int n = first + 1;
  // The table stays ended after the codes typed so far.
  table_.set(n, kEndOfTable);
  ShowSequencePrompt();
  while (true) {
    ProducedCode code;
    KeyCode k;
    ReadKey(code, k);
    const bool lastIsWait = n > first + 1 && table_.at(n - 1) == kWaitCode;
    if (k == kPadPlusKey) {
      if (lastIsWait) RemoveLastCode(n);
      EndSequence(end, first, n);
      return;
    }
    if (k == kPadMinusKey) {
      if (n > first + 1) {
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
      // A character must follow a "<WAIT>", so for these keys it replaces
      // the terminal function.
      int adjusted = AfterWait(k);
      if (adjusted >= 0) {
        code = static_cast<ProducedCode>(adjusted);
      } else if (code >= 0x80) {
        RemoveLastCode(n);
      }
    }
    if (!AppendCode(code, n)) return;
  }
}

void KeyMenu::ShowSequencePrompt() {
  Line("Type definition sequence then press '+' on the right of the keyboard.");
  Line("Use '-' on the right of the keyboard to correct errors.");
  console::TextFile& out = con_.output();
  out.WriteLineEnd();
  out.Write(":");
}

void KeyMenu::EndSequence(int end, int first, int n) {
  console::TextFile& out = con_.output();
  if (n > first + 1) {
    table_.set(n, kEndOfDefinition);
    table_.set(n + 1, kEndOfTable);
    out.WriteLineEnd();
    return;
  }
  // The key byte is removed again, together with the FEh that closed an
  // open last definition for it, so the key keeps its standard definition.
  table_.set(end, kEndOfTable);
  out.WriteLineEnd();
  Line("No new definition. Standard definition restored.");
}

bool KeyMenu::AppendCode(ProducedCode code, int& n) {
  table_.set(n, code);
  ++n;
  table_.set(n, kEndOfTable);
  names_.WriteCodeName(code, con_.output());
  if (n < kSequenceLimit) return true;
  TableFullMessage();
  table_.set(n, kEndOfDefinition);
  table_.set(n + 1, kEndOfTable);
  return false;
}

void KeyMenu::RemoveLastCode(int& n) {
  --n;
  ProducedCode removed = table_.at(n);
  table_.set(n, kEndOfTable);
  char ch = 0;
  bool ok;
  EraseBack(ch, ok);
  if (ch == '>' && removed != '>' && ok) {
    // A name in angle brackets is erased as a whole.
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
