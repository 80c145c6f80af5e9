#include "pc/terminal/terminfo.h"

#include <cstring>

#include "pc/keys.h"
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
  using Kind = KeyEvent::Kind;
  struct Named {
    const char* cap;
    KeyEvent event;
  };
  const Named keys[] = {
      {"kf1", KeyEvent::Key(key::F(1))},
      {"kf2", KeyEvent::Key(key::F(2))},
      {"kf3", KeyEvent::Key(key::F(3))},
      {"kf4", KeyEvent::Key(key::F(4))},
      {"kf5", KeyEvent::Key(key::F(5))},
      {"kf6", KeyEvent::Key(key::F(6))},
      {"kf7", KeyEvent::Key(key::F(7))},
      {"kf8", KeyEvent::Key(key::F(8))},
      {"kf9", KeyEvent::Key(key::F(9))},
      {"kf10", KeyEvent::Key(key::F(10))},
      {"kf11", KeyEvent::Of(Kind::kCapsToggle)},
      {"kf12", KeyEvent::Of(Kind::kCtrlBreak)},
      {"khome", KeyEvent::Key(key::kHome)},
      {"kend", KeyEvent::Key(key::kEnd)},
      {"kpp", KeyEvent::Key(key::kPgUp)},
      {"knp", KeyEvent::Key(key::kPgDn)},
      {"kich1", KeyEvent::Of(Kind::kIns)},
      {"kdch1", KeyEvent::Key(key::kDel)},
      {"kcuu1", KeyEvent::Key(key::kUp)},
      {"kcud1", KeyEvent::Key(key::kDown)},
      {"kcub1", KeyEvent::Key(key::kLeft)},
      {"kcuf1", KeyEvent::Key(key::kRight)},
      {"kcbt", KeyEvent::Key(key::kBackTab)},
      {"kb2", KeyEvent::Key(key::kPadCenter)},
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
    decoder.AddSequence(s, k.event);
  }
}

}  // namespace pc
