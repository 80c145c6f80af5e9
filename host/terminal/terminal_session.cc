#include "host/terminal/terminal_session.h"

#include <algorithm>
#include <string>

#include "host/terminal/terminal_sequences.h"
#include "pc/front_end.h"

namespace pc {
namespace {

// Writes bytes to the terminal. A write fails only when the terminal has
// gone away or stops reading; the session then carries on, since the run
// can still end cleanly and nothing better can be done with the bytes.
void Send(TerminalPort& port, std::string_view bytes) {
  (void)port.WriteTerminal(bytes);
}

// Sets the terminal's modes. A terminal whose modes cannot be set is used
// with the modes it has.
void SetModes(TerminalPort& port, const termios& modes) {
  (void)port.SetModes(modes);
}

}  // namespace

TerminalSession::TerminalSession(TerminalPort& port,
                                 TerminalDescription& description)
    : port_(port), description_(description) {}

TerminalSession::~TerminalSession() {
  if (state_ == State::kTaken) End(nullptr, false);
}

void TerminalSession::Open() {
  if (!port_.OpenTerminal()) throw PowerOff{2, "cannot open the terminal"};
  const std::optional<std::string>& type = description_.type();
  std::string refused = "cannot use the terminal type " +
                        (type.has_value() ? *type : "(TERM is not set)");
  switch (description_.fit()) {
    case TerminalFit::kUnknown:
      throw PowerOff{2, refused};
    case TerminalFit::kCannotDraw:
      throw PowerOff{2, refused + ": no cursor addressing or screen clear"};
    case TerminalFit::kUsable:
      break;
  }
  int rows = 0, cols = 0;
  if (!port_.WindowSize(&rows, &cols)) {
    rows = description_.rows();
    cols = description_.cols();
  }
  renderer_ = std::make_unique<ScreenRenderer>(description_, rows, cols);
}

bool TerminalSession::Show(const ScreenImage& image) {
  if (state_ == State::kGivenBack) return false;
  if (renderer_ == nullptr) Open();
  if (state_ != State::kTaken) Take();
  return Draw(image);
}

void TerminalSession::Take() {
  HeldSignals held(port_);
  if (!shell_modes_.has_value()) {
    termios modes;
    if (port_.GetModes(&modes)) shell_modes_ = modes;
  }
  // Modes first: in the background the process stops here (SIGTTOU)
  // until it is in the foreground again, before any byte is sent.
  if (shell_modes_.has_value()) SetModes(port_, ProgramModes(*shell_modes_));
  Send(port_, TakeBytes(description_, kitty_));
  state_ = State::kTaken;
  Arm();
}

bool TerminalSession::Draw(const ScreenImage& image) {
  fits_ = renderer_->Draw(image);
  std::string bytes = renderer_->TakeOutput();
  if (!bytes.empty()) Send(port_, bytes);
  // A cursor style now set is reset by a signal's give-back too.
  if (state_ == State::kTaken && renderer_->cursor_styled() != armed_styled_) {
    Arm();
  }
  return fits_;
}

void TerminalSession::Arm() {
  std::optional<termios> program;
  if (shell_modes_.has_value()) program = ProgramModes(*shell_modes_);
  armed_styled_ = renderer_->cursor_styled();
  // A signal leaves a screen without an alternate one at its bottom row.
  CursorPlace bottom{std::max(renderer_->lines() - 1, 0), 0};
  port_.Arm(
      TerminalState{GiveBackBytes(description_, kitty_, armed_styled_, bottom),
                    shell_modes_},
      TerminalState{TakeBytes(description_, kitty_), program});
}

void TerminalSession::Suspend(const ScreenImage* latest) {
  GiveBack(latest, Leave::kAtCursor, State::kSuspended);
}

void TerminalSession::End(const ScreenImage* latest, bool below_text) {
  GiveBack(latest, below_text ? Leave::kBelowText : Leave::kAtCursor,
           State::kGivenBack);
}

void TerminalSession::GiveBack(const ScreenImage* latest, Leave leave,
                               State next) {
  if (state_ != State::kTaken) {
    if (next == State::kGivenBack) state_ = next;
    return;
  }
  CursorPlace place{std::max(renderer_->lines() - 1, 0), 0};
  bool line_below = false;
  // Without an alternate screen the program's latest screen stays, with
  // the cursor where the next text belongs.
  if (!description_.has_alternate_screen() && latest != nullptr &&
      Draw(*latest)) {
    if (leave == Leave::kAtCursor) {
      place = CursorPlace{latest->cursor_row, latest->cursor_col};
    } else {
      int last = latest->LastTextRow();
      place = CursorPlace{std::max(last, 0), 0};
      line_below = last >= 0;
    }
  }
  {
    HeldSignals held(port_);
    port_.Disarm();
    Send(port_, GiveBackBytes(description_, kitty_, renderer_->cursor_styled(),
                              place));
    if (shell_modes_.has_value()) SetModes(port_, *shell_modes_);
    if (line_below) Send(port_, "\n");
    state_ = next;
  }
  renderer_->Suspend();
}

void TerminalSession::UpdateSize() {
  int rows = 0, cols = 0;
  if (renderer_ != nullptr && port_.WindowSize(&rows, &cols)) {
    renderer_->Resize(rows, cols);
  }
}

void TerminalSession::Resized(const ScreenImage& image) {
  UpdateSize();
  if (state_ != State::kTaken) return;
  Draw(image);
  // The bottom row a signal leaves the cursor at has moved.
  Arm();
}

void TerminalSession::Continued(const ScreenImage& image) {
  // A resize while stopped went to the shell.
  UpdateSize();
  if (state_ != State::kTaken) return;
  // The port took the terminal again behind ncurses' back.
  renderer_->Suspend();
  Draw(image);
  Arm();
}

void TerminalSession::UseKitty() {
  if (kitty_) return;
  kitty_ = true;
  if (state_ != State::kTaken) return;
  HeldSignals held(port_);
  Send(port_, kKittyPush);
  Arm();
}

void TerminalSession::AskKeyboardProtocol() {
  if (queried_ || state_ != State::kTaken) return;
  queried_ = true;
  std::string query =
      KittyQueryBytes(description_, renderer_->CursorPlacement());
  if (!query.empty()) Send(port_, query);
}

void TerminalSession::Beep(const ScreenImage& image) {
  if (state_ != State::kTaken) {
    Send(port_, "\a");
    return;
  }
  Draw(image);
  renderer_->Beep();
  Send(port_, renderer_->TakeOutput());
}

void TerminalSession::Write(std::string_view text) { Send(port_, text); }

}  // namespace pc
