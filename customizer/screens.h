#ifndef CUSTOMIZER_SCREENS_H_
#define CUSTOMIZER_SCREENS_H_

#include <cstddef>
#include <span>
#include <string_view>

#include "customizer/config_block.h"
#include "customizer/panel_table.h"
#include "pc/assert.h"

namespace customizer {

// The notices in rows 3 and 4 of the form, centred like the title.
inline constexpr std::string_view PROPRIETARY_NOTICE =
    "Proprietary program of its maker. All rights reserved.";
inline constexpr std::string_view INTERNAL_USE_NOTICE =
    "For internal use only. Not for distribution.";

// The layouts of the three screens, field by field.
std::span<const FieldSpec> main_form_layout();    // 45 fields
std::span<const FieldSpec> help_page_1_layout();  // 14 fields
std::span<const FieldSpec> help_page_2_layout();  // 16 fields

// Return the indexes of the form's input fields for command i (0..9) and
// for attribute byte k (0..5), both counted in block order.
constexpr size_t key_field_index(int i) {
  DOSUTILS_ASSERT(i >= 0 && i < COMMAND_COUNT);
  return static_cast<size_t>(2 * i + 6);
}
constexpr size_t colour_field_index(int k) {
  DOSUTILS_ASSERT(k >= 0 && k < ATTRIBUTE_COUNT);
  return static_cast<size_t>(2 * k + 28);
}

// In the last field of each help page, the three bytes from this text
// position onwards draw the Enter key.
inline constexpr size_t ENTER_KEY_POSITION = 7;

// The live tables of one program run. The caller fills and reads the form's
// input fields, and the panel engine edits them in place.
struct Screens {
  Screens();

  PanelTable main_form;
  PanelTable help_page_1;
  PanelTable help_page_2;
};

}  // namespace customizer

#endif  // CUSTOMIZER_SCREENS_H_
