#include "customizer/messages.h"

namespace customizer {

std::string with_name(std::string_view message, const std::string& name) {
  std::string text(message);
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace customizer
