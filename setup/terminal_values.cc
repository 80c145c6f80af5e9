#include "setup/terminal_values.h"

namespace setup {
namespace {

constexpr std::array<std::string_view, kValueCount> kQuestions = {
    "Line Speed (Baud Rate) to be used?",
    "Block Mode? (Y=Block N=Character)",
    "Half-Duplex? (Y=Half-Duplex N=Full-Duplex)",
    "Parity? (1=Odd 2=Even 3=Mark 4=Space)",
    "Stop Bits? (1 or 2)",
    "Automatic New Line? (Y=Yes N=No)",
    "Automatic Line Feed? (Y=Yes N=No)",
    "Carriage Return? (Y=CR N=CR-LF)",
    "Null Suppress? (Y=Yes N=No)",
    "Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)",
    "Scrolling? (Y=Yes N=No)",
    "Prompt Character from Host? (0=none)",
    "START/STOP (XON/XOFF) enabled? (Y=Yes N=No)",
    "Would you like to change any of the above entries?",
    "Do you wish to modify any key definitions? (Y=Yes N=No)",
    "To save specification values enter filename",
};

}  // namespace

std::string_view QuestionText(int line) { return kQuestions[line - 1]; }

}  // namespace setup
