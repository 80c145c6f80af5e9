#ifndef KEYSPEC_KEY_MENU_H_
#define KEYSPEC_KEY_MENU_H_

#include <functional>
#include <utility>

#include "console/console.h"
#include "keyspec/codes.h"
#include "keyspec/definition_table.h"
#include "keyspec/key_names.h"

namespace keyspec {

// The Key Definition Menu: add, delete, find and list definitions, quit.
// Prompts and messages go straight to the console output; descriptions and
// the listing through the guarded output. Keys are read one keystroke at a
// time (ReadDefinitionKey), choices and yes/no answers as lines.
class KeyMenu {
 public:
  // noteChange is called on every added or deleted definition: it sets the
  // program's modified flag, which is never cleared here.
  KeyMenu(console::Console& con, StandardCodes& standardCodes,
          KeyDefinitionTable& table, KeyNames& names,
          std::function<void()> noteChange)
      : con_(con),
        standardCodes_(standardCodes),
        table_(table),
        names_(names),
        noteChange_(std::move(noteChange)) {}

  // Sets the standard codes of the mode, then runs the menu until Q.
  void KeyDefinitionMenu(bool blockMode);

  // Clears the screen and writes the menu.
  void ShowKeyMenu();
  void AddKeyDefinition();
  void DeleteKeyDefinition();
  void FindKeyDefinition();
  // Every listable key with a standard code other than F2h, and every
  // defined key, one line each, with the pager.
  void ListKeyDefinitions();

  // When key is an ordinary key: writes code as a character and a line end
  // and returns true; otherwise writes nothing and returns false.
  bool EchoOrdinaryKey(ProducedCode code, KeyCode key);
  // Shows the key's definition and asks whether to delete it; deletes it on
  // yes. False only when the user answers no.
  bool ConfirmDelete(KeyCode key);
  // Reads the codes of a new definition for key, echoing their names after
  // a colon, and stores it at the end of the table.
  void EnterSequence(KeyCode key);
  // Takes the last code of the sequence back: n (the next free position)
  // goes down by one and its name is erased from the screen, a whole
  // "<NAME>" at once.
  void RemoveLastCode(int& n);
  // Steps the cursor back one cell (to column 79 of the row above from
  // column 0), reads the character there into ch and blanks the cell;
  // ok := false, and nothing done, in the top left corner.
  void EraseBack(char& ch, bool& ok);

 private:
  void ReadKey(ProducedCode& code, KeyCode& key);
  void Describe(KeyCode key);
  // Discards every key waiting in the keyboard buffer.
  void DropTypedAhead();
  void TableFullMessage();
  // The lines that EnterSequence shows before the codes, and the colon
  // after which they are echoed.
  void ShowSequencePrompt();
  // '+' ends the sequence of the definition whose key byte stands at first
  // (end: where the table ended before it), n its next free position:
  // closed by FEh, or without codes taken back whole.
  void EndSequence(int end, int first, int n);
  // Stores code at n, which goes up by one, and echoes its name; false when
  // that filled the sequence, which is then closed.
  bool AppendCode(ProducedCode code, int& n);
  void Line(std::string_view text = {});

  console::Console& con_;
  StandardCodes& standardCodes_;
  KeyDefinitionTable& table_;
  KeyNames& names_;
  std::function<void()> noteChange_;
};

}  // namespace keyspec

#endif  // KEYSPEC_KEY_MENU_H_
