/*
 * Builds the editor's parts around one shared table and set of standard codes, which the class
 * declares first and so constructs first.
 */
#include "keyspec/key_definitions.h"

#include <utility>

namespace keyspec {

KeyDefinitions::KeyDefinitions(console::Console& con,
                               std::function<void()> noteChange)
    : names_(con.guarded(), standardCodes_, table_),
      section_(con, names_, table_),
      menu_(con, standardCodes_, table_, names_, std::move(noteChange)) {}

}  // namespace keyspec
