#ifndef CUSTOMIZER_PANEL_TABLE_H_
#define CUSTOMIZER_PANEL_TABLE_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "panel/panel_field.h"

namespace customizer {

// The layout of one field of a screen. A col of CENTRED centres the text on
// the 80 columns.
struct FieldSpec {
  uint8_t row;
  uint8_t col;
  uint8_t attr;
  uint8_t flags;
  std::string_view text;  // a static text, or an input field's initial text
};
inline constexpr uint8_t CENTRED = 0;

// Returns the first column of a text of length characters that is centred
// on 80 columns.
constexpr uint8_t centred_column(size_t length) {
  return static_cast<uint8_t>((80 - length + 1) / 2 + 1);
}

// A field table for show_panel with buffers of its own. The text buffer of
// each field holds its len characters followed by a NUL, which no edit
// touches, so the text of a field can be read as a C string.
class PanelTable {
 public:
  explicit PanelTable(std::span<const FieldSpec> specs);
  PanelTable(const PanelTable&) = delete;
  PanelTable& operator=(const PanelTable&) = delete;

  panel::PanelField* fields() { return fields_.data(); }
  uint16_t count() const { return static_cast<uint16_t>(fields_.size()); }
  panel::PanelField& operator[](size_t i) { return fields_[i]; }
  const panel::PanelField& operator[](size_t i) const { return fields_[i]; }
  // Returns the text of field i up to its first NUL.
  std::string text(size_t i) const;

 private:
  std::vector<panel::PanelField> fields_;
  std::vector<std::unique_ptr<uint8_t[]>> buffers_;
};

}  // namespace customizer

#endif  // CUSTOMIZER_PANEL_TABLE_H_
