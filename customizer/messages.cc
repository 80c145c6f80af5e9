#include "customizer/messages.h"

namespace customizer {

std::string with_name(std::string_view message, const std::string& name) {
  std::string text(message);
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

std::string lock_held_text(int seconds) {
  if (seconds == 0) return "locked by another program; nothing written";
  return "still locked by another program after " + std::to_string(seconds) +
         (seconds == 1 ? " second" : " seconds") + "; nothing written";
}

}  // namespace customizer
