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

// The one owner of the terminal's modes for a run: it alone takes the
// terminal for the screen and gives it back, and arms the port with the
// same sequences (terminal_sequences.h) for the signals that do it in its
// stead (a stop, a continue, a terminating signal).
//
//   kNotTaken --Show--> kTaken --Suspend--> kSuspended --Show--> kTaken
//   kTaken --stop signal, then continue--> kTaken (the port gives the
//            terminal back and takes it again; Continued redraws it)
//   any state --End--> kGivenBack (the run is over)
//
// Each take and each give-back is one step with the port's signals held:
// a signal that arrives meanwhile acts once the step is complete, so that
// it never finds the modes half set, and what a take pushes (the kitty
// flags, xterm's saved mode 1035) is popped exactly once.
class TerminalSession {
 public:
  enum class State { kNotTaken, kTaken, kSuspended, kGivenBack };

  TerminalSession(TerminalPort& port, TerminalDescription& description);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  // Gives the terminal back if it is still taken.
  ~TerminalSession();

  State state() const { return state_; }
  // The screen fits the terminal (at the last drawing).
  bool fits() const { return fits_; }
  bool kitty() const { return kitty_; }

  // Takes the terminal unless it is taken, and shows image; false while
  // the terminal is too small for it. Without a terminal, or with a type
  // that cannot draw the screen, the run ends (PowerOff{2, why}) and
  // nothing is sent.
  bool Show(const ScreenImage& image);
  // Gives the terminal back until the next Show. On a terminal without an
  // alternate screen, latest (when given) stays on it, with the cursor at
  // its cursor.
  void Suspend(const ScreenImage* latest);
  // Gives it back for good. Without an alternate screen latest stays, with
  // the cursor at its cursor, or below_text: at the start of the line
  // below its last text.
  void End(const ScreenImage* latest, bool below_text);

  // The window has a new size.
  void Resized(const ScreenImage& image);
  // The port has taken the terminal again after a stop: the whole screen
  // anew, at the window's size of the moment.
  void Continued(const ScreenImage& image);
  // The terminal speaks the kitty protocol: its flags are pushed now, if
  // the terminal is taken, and at every take.
  void UseKitty();
  // Asks, once, whether the terminal speaks the kitty protocol, while it
  // is taken.
  void AskKeyboardProtocol();
  bool asked() const { return queried_; }
  // One bell, after the screen shows image (when taken).
  void Beep(const ScreenImage& image);
  // Text on the terminal as it is, for after the run.
  void Write(std::string_view text);

 private:
  enum class Leave { kAtCursor, kBelowText };
  void Open();
  void Take();
  void GiveBack(const ScreenImage* latest, Leave leave, State next);
  bool Draw(const ScreenImage& image);
  // What a signal gives back and takes again, for the state of now.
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
  bool armed_styled_ = false;  // the armed give-back resets a cursor style
};

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_SESSION_H_
