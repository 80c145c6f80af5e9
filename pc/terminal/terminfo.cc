#include "pc/terminal/terminfo.h"

#include <cstring>

#include "pc/key_press.h"
#include "pc/terminal/key_stand_ins.h"
#include "pc/terminal/terminal_description.h"

namespace pc {

void AppendUnpadded(std::string& to, const char* s) {
  if (s == nullptr) return;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    to.push_back(*p);
  }
}

void AddTerminfoKeys(const TerminalDescription& description,
                     KeyDecoder& decoder) {
  struct Named {
    const char* cap;
    KeyPress press;
  };
  constexpr uint8_t kShift = KeyPress::kLeftShift;
  constexpr uint8_t kCtrl = KeyPress::kLeftCtrl;
  const Named keys[] = {
      {"kf1", key::Press(scan::kF1)},
      {"kf2", key::Press(scan::kF1 + 1)},
      {"kf3", key::Press(scan::kF1 + 2)},
      {"kf4", key::Press(scan::kF1 + 3)},
      {"kf5", key::Press(scan::kF1 + 4)},
      {"kf6", key::Press(scan::kF1 + 5)},
      {"kf7", key::Press(scan::kF1 + 6)},
      {"kf8", key::Press(scan::kF1 + 7)},
      {"kf9", key::Press(scan::kF1 + 8)},
      {"kf10", key::Press(scan::kF1 + 9)},
      // F11 and F12, and with Shift, Ctrl and both as terminfo numbers
      // them (kf13 on: Shift-F1, kf25 on: Ctrl-F1, kf37 on: Ctrl-Shift-F1).
      {"kf11", FunctionKeyStandIn(11, 0)},
      {"kf12", FunctionKeyStandIn(12, 0)},
      {"kf23", FunctionKeyStandIn(11, kShift)},
      {"kf24", FunctionKeyStandIn(12, kShift)},
      {"kf35", FunctionKeyStandIn(11, kCtrl)},
      {"kf36", FunctionKeyStandIn(12, kCtrl)},
      {"kf47", FunctionKeyStandIn(11, kCtrl | kShift)},
      {"khome", key::Grey(scan::kHome)},
      {"kend", key::Grey(scan::kEnd)},
      {"kpp", key::Grey(scan::kPgUp)},
      {"knp", key::Grey(scan::kPgDn)},
      {"kich1", key::Grey(scan::kIns)},
      {"kdch1", key::Grey(scan::kDel)},
      {"kcuu1", key::Grey(scan::kUp)},
      {"kcud1", key::Grey(scan::kDown)},
      {"kcub1", key::Grey(scan::kLeft)},
      {"kcuf1", key::Grey(scan::kRight)},
      {"kcbt", key::Press(scan::kTab, kShift)},
      {"kb2", KeyPress{scan::kPadCenter, false, 0, KeyPress::Lock::kAsItIs,
                       KeyPress::Lock::kOff}},
  };
  const char* bs = description.Capability("kbs");
  if (bs != nullptr && bs[0] == '\b' && bs[1] == '\0') {
    decoder.SetBackspaceByte(0x08);
  }
  for (const Named& k : keys) {
    const char* s = description.Capability(k.cap);
    if (s == nullptr) continue;
    // Only escape sequences: single bytes are read as characters.
    if (s[0] != '\x1b' || s[1] == '\0') continue;
    // The application keypad's digits keep their Num Lock key words, even
    // where the description calls one of them the keypad's centre (xterm's
    // kb2 is keypad 5, SS3 u).
    if (s[1] == 'O' && s[2] >= 'p' && s[2] <= 'y' && s[3] == '\0') continue;
    decoder.AddSequence(s, KeyEvent::Press(k.press));
  }
}

}  // namespace pc
