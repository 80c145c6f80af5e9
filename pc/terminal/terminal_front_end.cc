#include "pc/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/terminal/screen_image.h"
#include "pc/terminal/stream_look.h"
#include "pc/terminal/terminfo.h"
#include "pc/terminal/visible_text.h"

namespace pc {
namespace {

// xterm's modifyOtherKeys, level 2: keys with Ctrl or Alt (Ctrl-Enter,
// Ctrl-H, Alt-A, ...) get sequences of their own, whatever the terminal's
// Meta settings.
constexpr const char* kModifyOtherKeysOn = "\x1b[>4;2m";
constexpr const char* kModifyOtherKeysOff = "\x1b[>4;0m";
// xterm leaves the keypad numeric while Num Lock is on, whatever the
// application keypad mode says, unless its mode 1035 is reset: saved and
// reset while the terminal is taken, restored when it is given back.
constexpr const char* kNumLockKeypadOn = "\x1b[?1035s\x1b[?1035l";
constexpr const char* kNumLockKeypadOff = "\x1b[?1035r";
// The kitty keyboard protocol: ask whether the terminal has it; then push
// flags 1 (disambiguate), 8 (all keys as escape codes, so the keypad and
// the lock modifiers are reported) and 16 (the text of each key).
constexpr const char* kKittyQuery = "\x1b[?u";
constexpr const char* kKittyPush = "\x1b[>25u";
constexpr const char* kKittyPop = "\x1b[<u";

// Caps Lock as the PC's keyboard handler applies it: the case of letters
// is swapped (Shift with Caps Lock gives lower case).
uint16_t WithCapsLock(uint16_t word) {
  uint8_t ch = word & 0xFF;
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
    return static_cast<uint16_t>(word ^ 0x20);
  }
  return word;
}

// A Linux virtual console answers the keyboard type query; a
// pseudo-terminal does not.
bool IsLinuxConsole(int fd) {
  char type = 0;
  return ioctl(fd, KDGKBTYPE, &type) == 0;
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(const TerminalOptions& options)
    : options_(options),
      interactive_(isatty(STDIN_FILENO) == 1),
      decoder_(interactive_ ? KeyDecoder::Input::kTerminal
                            : KeyDecoder::Input::kScript) {
  if (!interactive_) return;
  tty_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_fd_ < 0) tty_fd_ = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  if (tty_fd_ < 0) return;
  int in_fd = fcntl(tty_fd_, F_DUPFD_CLOEXEC, 3);
  tty_out_ = fdopen(tty_fd_, "w");
  tty_in_ = in_fd >= 0 ? fdopen(in_fd, "r") : nullptr;
  have_shell_modes_ = tcgetattr(tty_fd_, &shell_modes_) == 0;
  UseUtf8Locale();
  colours_ = TerminfoColours(tty_fd_) >= 8;
  decoder_.SetLinuxConsole(IsLinuxConsole(tty_fd_));
}

TerminalFrontEnd::~TerminalFrontEnd() {
  Hide();
  renderer_.reset();
  if (tty_in_ != nullptr) std::fclose(tty_in_);
  if (tty_out_ != nullptr) {
    std::fclose(tty_out_);
  } else if (tty_fd_ >= 0) {
    close(tty_fd_);
  }
}

void TerminalFrontEnd::WriteTerminal(const std::string& bytes) {
  if (tty_out_ == nullptr) return;
  std::fflush(tty_out_);
  std::fwrite(bytes.data(), 1, bytes.size(), tty_out_);
  std::fflush(tty_out_);
}

std::string TerminalFrontEnd::ExtrasOn() const {
  std::string s = kModifyOtherKeysOn;
  s += kNumLockKeypadOn;
  if (kitty_) s += kKittyPush;
  return s;
}

std::string TerminalFrontEnd::ExtrasOff() const {
  std::string s = kModifyOtherKeysOff;
  s += kNumLockKeypadOff;
  if (kitty_) s += kKittyPop;
  return s;
}

void TerminalFrontEnd::ArmSignals() {
  if (!have_shell_modes_ || !have_program_modes_) return;
  SignalScope::Arm(tty_fd_, shell_modes_,
                   ExtrasOff() + renderer_->RestoreSequence(), program_modes_,
                   renderer_->TakeSequence() + ExtrasOn());
}

bool TerminalFrontEnd::Show(Machine& machine) {
  if (tty_out_ == nullptr) throw PowerOff{2, "cannot open the terminal"};
  bool taking = !shown_;
  bool resized = false;
  if (renderer_ == nullptr) {
    const char* term = std::getenv("TERM");
    std::string type = std::string("cannot use the terminal type ") +
                       (term != nullptr ? term : "(TERM is not set)");
    switch (TerminfoFit(tty_fd_)) {
      case TerminalFit::kUnknown:
        throw PowerOff{2, type};
      case TerminalFit::kCannotDraw:
        throw PowerOff{2, type + ": no cursor addressing or screen clear"};
      case TerminalFit::kUsable:
        break;
    }
    renderer_ = std::make_unique<ScreenRenderer>();
    if (!renderer_->Open(nullptr, tty_out_, tty_in_)) {
      renderer_.reset();
      throw PowerOff{2, type};
    }
    AddTerminfoKeys(decoder_);
  } else if (SignalScope::TakeResize()) {
    // Resized while the program ran without waiting.
    UpdateSize();
    resized = true;
  }
  if (SignalScope::TakeContinued()) {
    // Continued while the program ran without waiting.
    UpdateSize();
    renderer_->Repaint();
    resized = true;
  }
  fits_ = renderer_->Draw(ScreenImage::Of(machine));
  if (taking) {
    WriteTerminal(ExtrasOn());
    have_program_modes_ = tcgetattr(tty_fd_, &program_modes_) == 0;
    shown_ = true;
    ever_shown_ = true;
  }
  // A terminal without an alternate screen is left at its bottom row.
  if (taking || resized) ArmSignals();
  return fits_;
}

void TerminalFrontEnd::Hide(bool console_end) {
  if (!shown_) return;
  shown_ = false;
  // Without an alternate screen the program's screen stays: the latest
  // one, with the cursor where the next text belongs.
  bool stays = !renderer_->has_alternate_screen() && machine_ != nullptr;
  ScreenImage image;
  if (stays) {
    if (SignalScope::TakeContinued()) renderer_->Repaint();
    image = ScreenImage::Of(*machine_);
    stays = renderer_->Draw(image);
  }
  WriteTerminal(ExtrasOff());
  renderer_->Suspend();
  SignalScope::Disarm();
  if (!stays) return;
  if (!console_end) {
    renderer_->MoveCursor(image.cursor_row, image.cursor_col);
    return;
  }
  int last = image.LastTextRow();
  renderer_->MoveCursor(last < 0 ? 0 : last, 0);
  if (last >= 0) WriteTerminal("\n");
}

bool TerminalFrontEnd::ServeBreakRequest(Machine& machine) {
  SignalScope::SetBreakEnds(machine.BreakVectorIsDefault());
  if (!SignalScope::TakeBreakRequest()) return false;
  machine.CtrlBreak();
  return true;
}

void TerminalFrontEnd::UpdateSize() {
  if (renderer_ == nullptr) return;
  winsize ws{};
  if (ioctl(tty_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    renderer_->Resize(ws.ws_row, ws.ws_col);
  }
}

void TerminalFrontEnd::HandleResize(Machine& machine) {
  UpdateSize();
  if (!shown_) return;
  fits_ = renderer_->Draw(ScreenImage::Of(machine));
  // A terminal without an alternate screen is left at its bottom row.
  ArmSignals();
}

void TerminalFrontEnd::HandleContinue(Machine& machine) {
  // A resize while stopped went to the shell.
  UpdateSize();
  if (!shown_) return;
  renderer_->Repaint();
  fits_ = renderer_->Draw(ScreenImage::Of(machine));
  ArmSignals();
}

void TerminalFrontEnd::QueryKeyboardProtocol() {
  if (queried_ || !shown_ || decoder_.Pending() || decoder_.Ready() > 0) {
    return;
  }
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) return;
  WriteTerminal(kKittyQuery);
  queried_ = true;
}

bool TerminalFrontEnd::Deliver(Machine& machine) {
  // One key a look, from a terminal as from a script: the keys after it
  // wait in the decoder, or in the terminal's input queue.
  KeyEvent e;
  while (decoder_.Next(&e)) {
    // While the screen cannot be shown, keys are not taken; Ctrl-C and
    // Ctrl-\ end the run, since the program cannot be reached.
    if (interactive_ && !fits_ && e.kind != KeyEvent::Kind::kKittyReply) {
      if (e.kind == KeyEvent::Kind::kKey &&
          (e.word == key::ForChar(0x03) || e.word == key::ForChar(0x1C))) {
        throw PowerOff{130, ""};
      }
      continue;
    }
    switch (e.kind) {
      case KeyEvent::Kind::kKey:
        machine.PressKey(caps_by_toggle_ && (machine.keyboard_flags() & 0x40)
                             ? WithCapsLock(e.word)
                             : e.word);
        return true;
      case KeyEvent::Kind::kIns:
        machine.PressIns();
        return true;
      case KeyEvent::Kind::kCtrlBreak:
        machine.CtrlBreak();
        return true;
      case KeyEvent::Kind::kCapsToggle: {
        bool on = (machine.keyboard_flags() & 0x40) == 0;
        machine.SetCapsLock(on);
        caps_by_toggle_ = on;
        continue;
      }
      case KeyEvent::Kind::kCapsState:
        // The terminal applies its own Caps Lock to the text it sends.
        machine.SetCapsLock(e.word != 0);
        caps_by_toggle_ = false;
        continue;
      case KeyEvent::Kind::kKittyReply:
        if (!kitty_ && interactive_) {
          kitty_ = true;
          decoder_.SetKittyMode(true);
          if (shown_) {
            WriteTerminal(kKittyPush);
            ArmSignals();
          }
        }
        continue;
    }
  }
  return false;
}

bool TerminalFrontEnd::ReadInput(Machine& machine, int timeout_ms) {
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0},
                     {signals_.wake_fd(), POLLIN, 0}};
    int n = poll(fds, signals_.wake_fd() >= 0 ? 2 : 1, timeout_ms);
    if (n < 0) return true;  // interrupted: the caller looks again
    if (n == 0) {
      auto quiet = std::chrono::steady_clock::now() - last_input_;
      if (decoder_.Pending() &&
          quiet >= std::chrono::milliseconds(kEscTimeoutMs)) {
        decoder_.Timeout();
      }
      return true;
    }
    if (fds[1].revents != 0) {
      signals_.DrainWake();
      if (SignalScope::TakeResize()) HandleResize(machine);
      if (SignalScope::TakeContinued()) HandleContinue(machine);
    }
    if (fds[0].revents == 0) return true;
    // From a terminal a byte at a time, up to the end of one event: the
    // keys the program does not take stay in the terminal's input queue,
    // for the shell after the run. A script's bytes are all the program's.
    uint8_t buf[256];
    ssize_t got = read(STDIN_FILENO, buf, interactive_ ? 1 : sizeof buf);
    if (got > 0) {
      last_input_ = std::chrono::steady_clock::now();
      for (ssize_t i = 0; i < got; ++i) decoder_.Feed(buf[i]);
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      return false;
    }
    if (!interactive_ || decoder_.Ready() > 0) return true;
    // The rest of a sequence is on its way, or already there.
    timeout_ms = 0;
  }
}

void TerminalFrontEnd::WaitForKey(Machine& machine) {
  if (ServeBreakRequest(machine)) return;
  if (Deliver(machine)) return;
  if (interactive_) {
    Show(machine);
    QueryKeyboardProtocol();
  }
  for (;;) {
    if (input_ended_) {
      decoder_.Timeout();
      if (Deliver(machine)) return;
      if (!interactive_) throw PowerOff{2, kInputEnded};
      throw PowerOff{2, "the terminal was closed"};
    }
    if (!ReadInput(machine, decoder_.Pending() ? kEscTimeoutMs : -1)) {
      input_ended_ = true;
    }
    if (ServeBreakRequest(machine)) return;
    if (Deliver(machine)) return;
  }
}

void TerminalFrontEnd::PollKeys(Machine& machine, int empty_polls) {
  if (ServeBreakRequest(machine)) return;
  if (interactive_) {
    // Each look takes the next key the terminal has sent, so that the
    // program's discards of type-ahead find every key typed.
    if (Deliver(machine)) return;
    while (shown_ && !input_ended_) {
      if (!ReadInput(machine, 0)) input_ended_ = true;
      if (decoder_.Ready() == 0) break;
      if (Deliver(machine)) return;
    }
  }
  if (empty_polls >= kPollsThatWait) WaitForKey(machine);
}

void TerminalFrontEnd::Beep() {
  if (!interactive_) return;
  if (shown_ && machine_ != nullptr) {
    renderer_->Draw(ScreenImage::Of(*machine_));
    renderer_->Beep();
    return;
  }
  WriteTerminal("\a");
}

void TerminalFrontEnd::WriteStream(int handle, const uint8_t* data,
                                   size_t count) {
  Hide();
  FILE* to = handle == 2 ? stderr : stdout;
  NoteOutput(
      to, WriteHostStream(to, std::string_view(
                                  reinterpret_cast<const char*>(data), count)));
}

void TerminalFrontEnd::NoteOutput(FILE* to, bool written) {
  if (!written && to == stdout && output_error_ == 0) {
    output_error_ = errno != 0 ? errno : EIO;
  }
}

int TerminalFrontEnd::OutputError() {
  NoteOutput(stdout, std::fflush(stdout) == 0 && std::ferror(stdout) == 0);
  return output_error_;
}

bool TerminalFrontEnd::StreamIsConsole(int handle) {
  return handle >= 0 && handle <= 2 && isatty(handle) == 1;
}

void TerminalFrontEnd::WriteStreamInAttribute(int handle, const uint8_t* data,
                                              size_t count, uint8_t attribute) {
  uint8_t mode = machine_ != nullptr ? machine_->video().mode() : 3;
  // The characters become glyphs, control codes too, so the only control
  // sequences written are the look's own.
  std::string text =
      TextInLook(std::string_view(reinterpret_cast<const char*>(data), count),
                 attribute, mode, handle);
  Hide();
  FILE* to = handle == 2 ? stderr : stdout;
  NoteOutput(to, WritePlainHostStream(to, text));
}

void TerminalFrontEnd::EmitConsoleRow(Machine& machine, int row) {
  ScreenImage image = ScreenImage::Of(machine);
  if (row < 0 || row >= image.rows) return;
  std::string line = image.TrimmedRow(row);
  line.push_back('\n');
  NoteOutput(stdout, WritePlainHostStream(stdout, line));
}

void TerminalFrontEnd::Teletype(Machine& machine, uint8_t c) {
  SignalScope::SetBreakEnds(machine.BreakVectorIsDefault());
  if (interactive_ || !options_.console_program) return;
  // A row is complete when a line feed leaves it, or when a character in
  // the last column moves the cursor on; it is then the row just above the
  // cursor (the screen has scrolled if the cursor was at the bottom).
  bool wrapped = c != 0x07 && c != 0x08 && c != 0x0A && c != 0x0D &&
                 machine.video().cursor_col() == 0;
  if (c == 0x0A || wrapped) {
    EmitConsoleRow(machine, machine.video().cursor_row() - 1);
  }
}

void TerminalFrontEnd::Finish() {
  if (machine_ == nullptr) return;
  if (!options_.console_program) {
    Hide();
    return;
  }
  if (!interactive_) {
    // The line the program left unfinished (a prompt, say).
    ScreenImage image = ScreenImage::Of(*machine_);
    if (!image.TrimmedRow(image.cursor_row).empty()) {
      EmitConsoleRow(*machine_, image.cursor_row);
    }
    return;
  }
  // A terminal that was refused or never shown gets nothing.
  if (!ever_shown_) return;
  if (!renderer_->has_alternate_screen()) {
    Hide(true);
    return;
  }
  Hide();
  // The alternate screen is gone; its text is written on the normal one.
  ScreenImage image = ScreenImage::Of(*machine_);
  int last = image.LastTextRow();
  std::string text;
  for (int r = 0; r <= last; ++r) text += image.TrimmedRow(r) + "\n";
  WriteTerminal(text);
}

}  // namespace pc
