#ifndef PC_TERMINAL_TERMINAL_FRONT_END_H_
#define PC_TERMINAL_TERMINAL_FRONT_END_H_

#include <termios.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "pc/front_end.h"
#include "pc/terminal/key_decoder.h"
#include "pc/terminal/screen_renderer.h"
#include "pc/terminal/terminal_host.h"
#include "pc/terminal/terminal_signals.h"

namespace pc {

// The front end for users: the emulated screen on the controlling
// terminal, keys from standard input.
//
// When standard input is a terminal, the terminal is taken over (alternate
// screen, raw modes, application keypad, modifyOtherKeys and, where the
// terminal answers for it, the kitty keyboard protocol) the first time the
// program waits for a key, and given back before anything goes to the
// host's standard output or error, while the process is stopped (SIGTSTP;
// SIGCONT takes it again and draws the whole screen) and when the run
// ends. A terminal without an alternate screen keeps the program's latest
// screen, with the cursor where the program left it. The screen is drawn
// on /dev/tty, so redirected streams do not move it. A terminal type that
// cannot address the cursor is refused (PowerOff{2, ...}). While the
// terminal is too small for the screen, no key reaches the program, and
// Ctrl-C or Ctrl-\ ends the run with PowerOff{130, ""}. A key is taken
// from the terminal only when the program waits for one (INT 16h AH=00h)
// or looks for one (AH=01h) and the BIOS keyboard buffer is empty: one key
// a time, reading only its own bytes, so that the keys the program has
// not taken stay in the terminal's input queue and reach the shell after
// the run. The kitty keyboard protocol is asked for at the first wait that
// finds nothing typed, so that the terminal's answer comes before any key
// typed after the screen appeared.
//
// When standard input is not a terminal, its bytes are decoded as script
// lines (LF, CR and CR LF are one Enter each), one key for each wait, and
// nothing is drawn; a console program's teletype text goes to standard
// output as plain lines.
// When that input ends while the program waits, the run stops with
// PowerOff{2, kInputEnded}.
class TerminalFrontEnd : public FrontEnd {
 public:
  static constexpr const char* kInputEnded =
      "input ended while the program was waiting for a key";
  // How long an Esc waits for the rest of a sequence.
  static constexpr int kEscTimeoutMs = 50;

  explicit TerminalFrontEnd(const TerminalOptions& options);
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;
  ~TerminalFrontEnd() override;

  bool interactive() const { return interactive_; }
  // The display has colours (the machine then starts in mode 3, else 7).
  bool colours() const { return colours_; }
  void Attach(Machine& machine) { machine_ = &machine; }
  // The run is over: the terminal is given back, and a console program's
  // last screen lines are left readable.
  void Finish();

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine, int empty_polls) override;
  void Beep() override;
  void WriteStream(int handle, const uint8_t* data, size_t count) override;
  // The host's descriptor of the same number is a terminal.
  bool StreamIsConsole(int handle) override;
  // In the look the screen gives the attribute in the current mode.
  void WriteStreamInAttribute(int handle, const uint8_t* data, size_t count,
                              uint8_t attribute) override;
  void Teletype(Machine& machine, uint8_t c) override;

  // Flushes standard output; the errno of the first write to it that
  // failed in the run (the flush included), or 0 when all got out.
  int OutputError();

 private:
  // Keeps the errno of a failed write to standard output.
  void NoteOutput(FILE* to, bool written);
  // Takes the terminal over if needed and draws the screen; false while
  // the terminal is too small for it.
  bool Show(Machine& machine);
  // Gives the terminal back; console_end: the run is over, and the
  // cursor goes below the text of a screen that stays on the terminal.
  void Hide(bool console_end = false);
  void WriteTerminal(const std::string& bytes);
  // The modes beyond ncurses' own that taking the terminal turns on, and
  // their undoing.
  std::string ExtrasOn() const;
  std::string ExtrasOff() const;
  // What the signal handlers send and set to give the terminal back and
  // to take it again.
  void ArmSignals();
  // Reads stdin into the decoder (waiting up to timeout_ms, -1 for ever,
  // for its first byte): from a terminal byte by byte until an event is
  // decoded or no byte is there, from a script what one read gives;
  // handles signals. Returns false when the input has ended.
  bool ReadInput(Machine& machine, int timeout_ms);
  // Moves decoded events into the machine, up to one key. True when a key
  // was queued.
  bool Deliver(Machine& machine);
  // Sends the kitty protocol's query, once, when no typed byte waits.
  void QueryKeyboardProtocol();
  bool ServeBreakRequest(Machine& machine);
  // Takes the terminal's size from the terminal.
  void UpdateSize();
  void HandleResize(Machine& machine);
  // The terminal was taken again after a stop: the whole screen anew.
  void HandleContinue(Machine& machine);
  void EmitConsoleRow(Machine& machine, int row);

  TerminalOptions options_;
  bool interactive_ = false;
  bool colours_ = false;
  Machine* machine_ = nullptr;
  int tty_fd_ = -1;
  FILE* tty_out_ = nullptr;
  FILE* tty_in_ = nullptr;
  termios shell_modes_{};
  bool have_shell_modes_ = false;
  termios program_modes_{};  // the raw modes while the terminal is taken
  bool have_program_modes_ = false;
  std::unique_ptr<ScreenRenderer> renderer_;
  bool shown_ = false;
  bool ever_shown_ = false;
  bool fits_ = true;
  bool kitty_ = false;    // the terminal speaks the kitty keyboard protocol
  bool queried_ = false;  // the kitty protocol's query is sent
  bool caps_by_toggle_ = false;
  bool input_ended_ = false;
  int output_error_ = 0;
  std::chrono::steady_clock::time_point last_input_;  // the last byte read
  KeyDecoder decoder_;
  SignalScope signals_;
};

}  // namespace pc

#endif  // PC_TERMINAL_TERMINAL_FRONT_END_H_
