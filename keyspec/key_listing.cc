// The listing of every key with what it produces.
#include "keyspec/key_menu.h"

namespace keyspec {
namespace {

// Lines the listing shows before its first pause.
constexpr int16_t kFirstPage = 21;

}  // namespace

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

}  // namespace keyspec
