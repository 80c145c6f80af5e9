#ifndef HOST_TERMINAL_TERMINAL_SESSION_H_
#define HOST_TERMINAL_TERMINAL_SESSION_H_

#include <termios.h>

#include <memory>
#include <optional>
#include <string_view>

#include "host/terminal/screen_image.h"
#include "host/terminal/screen_renderer.h"
#include "host/terminal/terminal_description.h"
#include "host/terminal/terminal_port.h"

namespace pc {

// The single owner of the terminal's modes for a run. Only the session
// takes the terminal for the screen and gives it back. It also arms the
// port with the same sequences (terminal_sequences.h), so that the signal
// handlers can do this in its place on a stop, a continue or a terminating
// signal.
//
//   kNotTaken --Show--> kTaken --Suspend--> kSuspended --Show--> kTaken
//   kTaken --stop signal, then continue--> kTaken (the port gives the
//            terminal back and takes it again; Continued redraws it)
//   any state --End--> kGivenBack (the run is over)
//
// Each take and each give-back is one step during which the port's signals
// are held. A signal that arrives meanwhile acts once the step is
// complete, so it never finds the modes half set, and whatever a take
// pushes (the kitty flags, xterm's saved mode 1035) is popped exactly once.
class TerminalSession {
 public:
  enum class State { kNotTaken, kTaken, kSuspended, kGivenBack };

  TerminalSession(TerminalPort& port, TerminalDescription& description);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  // Gives the terminal back if it is still taken.
  ~TerminalSession();

  State state() const { return state_; }
  // Whether the screen fitted the terminal at the last drawing.
  bool fits() const { return fits_; }
  bool kitty() const { return kitty_; }

  // Takes the terminal unless it is already taken, and shows image.
  // Returns false while the terminal is too small for the image. If there
  // is no terminal, or its type cannot draw the screen, the run ends
  // (PowerOff{2, why}) and nothing is sent.
  bool Show(const ScreenImage& image);
  // Gives the terminal back until the next Show. On a terminal without an
  // alternate screen, latest (if not null) stays on the screen, with the
  // terminal's cursor at the image's cursor.
  void Suspend(const ScreenImage* latest);
  // Gives the terminal back for good. Without an alternate screen, latest
  // stays on the screen. The cursor is left at the image's cursor or, with
  // below_text, at the start of the line below the image's last text.
  void End(const ScreenImage* latest, bool below_text);

  // Tells the session that the window has a new size.
  void Resized(const ScreenImage& image);
  // Tells the session that the port has taken the terminal again after a
  // stop. The whole screen is drawn anew, at the window's current size.
  void Continued(const ScreenImage& image);
  // Tells the session that the terminal speaks the kitty protocol. The
  // protocol's flags are pushed now if the terminal is taken, and at every
  // later take.
  void UseKitty();
  // Asks the terminal, once and while it is taken, whether it speaks the
  // kitty protocol.
  void AskKeyboardProtocol();
  bool asked() const { return queried_; }
  // Rings the bell once. If the terminal is taken, the screen shows image
  // first.
  void Beep(const ScreenImage& image);
  // Writes text to the terminal unchanged, for output after the run.
  void Write(std::string_view text);

 private:
  enum class Leave { kAtCursor, kBelowText };
  void Open();
  void Take();
  void GiveBack(const ScreenImage* latest, Leave leave, State next);
  bool Draw(const ScreenImage& image);
  // Arms the port with what a signal gives back and takes again in the
  // current state.
  void Arm();
  void UpdateSize();

  TerminalPort& port_;
  TerminalDescription& description_;
  std::unique_ptr<ScreenRenderer> renderer_;
  State state_ = State::kNotTaken;
  std::optional<termios> shell_modes_;
  bool fits_ = true;
  bool kitty_ = false;
  bool queried_ = false;
  // Whether the armed give-back resets a cursor style.
  bool armed_styled_ = false;
};

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_SESSION_H_
