#include "customizer/panel_table.h"

#include <algorithm>

namespace customizer {

PanelTable::PanelTable(std::span<const FieldSpec> specs) {
  fields_.reserve(specs.size());
  buffers_.reserve(specs.size());
  for (const FieldSpec& spec : specs) {
    const size_t len = spec.text.size();
    auto buffer = std::make_unique<uint8_t[]>(len + 1);  // zeroed: the NUL
    std::copy(spec.text.begin(), spec.text.end(), buffer.get());
    panel::PanelField field;
    field.flags = spec.flags;
    field.attr = spec.attr;
    field.row = spec.row;
    field.col = spec.col == CENTRED ? centred_column(len) : spec.col;
    field.len = static_cast<uint16_t>(len);
    field.text = buffer.get();
    fields_.push_back(field);
    buffers_.push_back(std::move(buffer));
  }
}

std::string PanelTable::text(size_t i) const {
  const panel::PanelField& f = fields_[i];
  const char* chars = reinterpret_cast<const char*>(f.text);
  return std::string(chars, std::find(chars, chars + f.length(), '\0'));
}

}  // namespace customizer
