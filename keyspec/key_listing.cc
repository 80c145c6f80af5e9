// The listing of every key with what it produces.
#include "keyspec/key_menu.h"
#include "keyspec/scoped_flag.h"

namespace keyspec {
namespace {

// Lines the listing shows before its first pause.
constexpr int16_t kFirstPage = 21;

}  // namespace

void KeyMenu::ListKeyDefinitions() {
  console::TextFile& out = con_.output();
  // The pager and the column padding act only while this is set.
  ScopedFlag listing(con_.listingToScreen);
  con_.linesLeft = kFirstPage;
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
  con_.WriteChar(out, console::Console::kCarriageReturn);
  if (any) {
    con_.WriteText(out,
                   "(U) indicates non-standard definition supplied by user or "
                   "by specification file.");
  } else {
    con_.WriteText(out, "All keys produce their standard definitions.");
  }
  con_.WriteChar(out, console::Console::kCarriageReturn);
}

}  // namespace keyspec
