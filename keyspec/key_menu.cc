/*
 * Runs the key definition dialogue on the console. KeyDefinitionMenu sets the standard codes for
 * the mode, then loops: it reads a letter as a line, hands over to one action and waits for Enter.
 * The add, delete and find actions read the key itself as a single keystroke and turn ordinary
 * characters away before they touch the table. Adding and deleting share ConfirmDelete, which
 * removes an existing definition and reports the change through noteChange_.
 */
#include "keyspec/key_menu.h"

#include "keyspec/definition_key.h"

namespace keyspec {
namespace {

// upper must be a capital letter; its small form lies 32 higher in ASCII, as 'A' is 65 and 'a' is
// 97.
bool IsLetter(char c, char upper) { return c == upper || c == upper + 32; }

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

}  // namespace keyspec
