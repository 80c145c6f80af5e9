#include "host/terminal/terminfo.h"

#include <cstring>
#include <string>

#include "host/terminal/key_stand_ins.h"
#include "host/terminal/terminal_description.h"
#include "pc/key_press.h"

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

FunctionKeyLayout FunctionKeyLayoutOf(const TerminalDescription& description) {
  const char* f13 = description.Capability("kf13");
  return f13 != nullptr && std::strcmp(f13, "\x1b[25~") == 0
             ? FunctionKeyLayout::kVt220
             : FunctionKeyLayout::kTwelveKeys;
}

DescribedFunctionKey FunctionKeyOfCapability(int n, FunctionKeyLayout layout) {
  constexpr uint8_t kShift = KeyPress::kLeftShift;
  constexpr uint8_t kCtrl = KeyPress::kLeftCtrl;
  constexpr uint8_t kAlt = KeyPress::kLeftAlt;
  if (layout == FunctionKeyLayout::kTwelveKeys) {
    constexpr uint8_t kLevels[] = {0,    kShift,       kCtrl, kCtrl | kShift,
                                   kAlt, kAlt | kShift};
    if (n < 1 || n > 63) return {};
    return {(n - 1) % 12 + 1, kLevels[(n - 1) / 12]};
  }
  if (n < 1 || n > 44) return {};
  const uint8_t ctrl = n > 22 ? kCtrl : 0;
  const int i = (n - 1) % 22 + 1;  // 1..22 within its set.
  // kf11 to kf20 are F1 to F10 with Shift, and kf21 and kf22 are F11 and
  // F12.
  if (i <= 10) return {i, ctrl};
  return {i - 10, static_cast<uint8_t>(ctrl | kShift)};
}

void AddTerminfoKeys(const TerminalDescription& description,
                     KeyDecoder& decoder) {
  struct Named {
    const char* cap;
    KeyPress press;
  };
  constexpr uint8_t kShift = KeyPress::kLeftShift;
  const Named keys[] = {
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
  const FunctionKeyLayout layout = FunctionKeyLayoutOf(description);
  decoder.SetFunctionKeyLayout(layout);
  auto add = [&](const char* s, const KeyPress& press) {
    if (s == nullptr) return;
    // Only escape sequences are added, since single bytes are read as
    // characters.
    if (s[0] != '\x1b' || s[1] == '\0') return;
    // The application keypad's digits keep their Num Lock key words, even
    // where the description calls one of them the keypad's centre (xterm's
    // kb2 is keypad 5, SS3 u).
    if (s[1] == 'O' && s[2] >= 'p' && s[2] <= 'y' && s[3] == '\0') return;
    decoder.AddSequence(s, KeyEvent::Press(press));
  };
  // The function keys come first. Every function key that the description
  // names arrives as the key that its number gives, whatever the built-in
  // rules would make of its bytes.
  for (int n = 1; n <= 63; ++n) {
    DescribedFunctionKey f = FunctionKeyOfCapability(n, layout);
    if (f.key == 0) continue;
    const std::string cap = "kf" + std::to_string(n);
    add(description.Capability(cap.c_str()),
        FunctionKeyPress(f.key, f.held, layout));
  }
  for (const Named& k : keys) add(description.Capability(k.cap), k.press);
}

}  // namespace pc
