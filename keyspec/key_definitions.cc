#include "keyspec/key_definitions.h"

namespace keyspec {

KeyDefinitions::KeyDefinitions(console::Console& con, bool& changesMade)
    : names_(con, standardCodes_, table_),
      section_(con, names_, table_),
      menu_(con, standardCodes_, table_, names_, changesMade) {}

}  // namespace keyspec
