#ifndef KEYSPEC_KEY_MENU_H_
#define KEYSPEC_KEY_MENU_H_

#include <functional>
#include <utility>

#include "console/console.h"
#include "keyspec/codes.h"
#include "keyspec/definition_table.h"
#include "keyspec/key_names.h"

namespace keyspec {

// The Key Definition Menu, which adds, deletes, finds and lists definitions
// until the user quits. Prompts and messages go straight to the console
// output; descriptions and the listing go through the guarded output. Keys
// are read one keystroke at a time (ReadDefinitionKey), and choices and
// yes/no answers are read as lines.
class KeyMenu {
 public:
  // noteChange is called for every definition that is added or deleted. It
  // sets the modified flag of the program, which is never cleared here.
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
  // Lists every listable key with a standard code other than F2h, and every
  // defined key, one line each, through the pager.
  void ListKeyDefinitions();

  // When key is an ordinary key: writes code as a character and a line end
  // and returns true; otherwise writes nothing and returns false.
  bool EchoOrdinaryKey(ProducedCode code, KeyCode key);
  // Shows the definition of the key and asks whether to delete it, and
  // deletes it when the user answers yes. Returns false only when the user
  // answers no.
  bool ConfirmDelete(KeyCode key);
  // Reads the codes of a new definition for key, echoing their names after
  // a colon, and stores it at the end of the table.
  void EnterSequence(KeyCode key);
  // Takes the last code of the sequence back: n (the next free position)
  // goes down by one, and the name of the code is erased from the screen. A
  // name such as "<NAME>" is erased as a whole.
  void RemoveLastCode(int& n);
  // Steps the cursor back one cell (from column 0 to column 79 of the row
  // above), reads the character there into ch and blanks the cell. In the
  // top left corner, sets ok to false and does nothing else.
  void EraseBack(char& ch, bool& ok);

 private:
  void ReadKey(ProducedCode& code, KeyCode& key);
  void Describe(KeyCode key);
  // Discards every key waiting in the keyboard buffer.
  void DropTypedAhead();
  void TableFullMessage();
  // Writes the lines that EnterSequence shows before the codes, and the
  // colon after which the codes are echoed.
  void ShowSequencePrompt();
  // Ends the sequence when the user types '+'. The key byte of the
  // definition stands at first, end is where the table ended before the
  // definition, and n is its next free position. The definition is closed
  // by FEh or, when it has no codes, taken back as a whole.
  void EndSequence(int end, int first, int n);
  // Stores code at n, which goes up by one, and echoes its name. Returns
  // false when that filled the sequence, which is then closed.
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
