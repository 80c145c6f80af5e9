#ifndef HOST_TERMINAL_TERMINAL_PORT_H_
#define HOST_TERMINAL_TERMINAL_PORT_H_

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// How the terminal is left by one step of taking or giving it back: the
// bytes written to it, then its line modes (none: the modes are left as
// they are).
struct TerminalState {
  std::string bytes;
  std::optional<termios> modes;
};

// Everything the front ends need of the host's terminal and standard
// streams: the one seam between them and the system. HostTerminalPort
// (host_terminal_port.h) is the real one; testing::ScriptedPort plays a
// script and records what it is sent.
//
// Input is standard input (descriptor 0), a terminal or not. Output for
// the screen goes to the terminal: the controlling terminal (/dev/tty), or
// the terminal on standard input when there is none. Standard output and
// error (1 and 2) are written as they are. A port is used by one caller,
// and none of its functions is called from a signal handler.
//
// Signals. From its creation to its end the port handles every signal that
// concerns the terminal; the caller sees them only as events:
// - window change: kResized;
// - a terminating signal (one whose default action ends the process, the
//   hang-up of the terminal included): while a state is armed (Arm) the
//   terminal is given back first (the armed give-back written and set),
//   then the registered temporary files are removed (host/temporary_files.h)
//   and the process ends by the signal's default action, so that its
//   parent sees the status of a death by that signal. SIGPIPE and SIGXFSZ
//   that the process's own writes raise are no signal: the write fails
//   (EPIPE, EFBIG). SIGINT and SIGQUIT become kBreak instead while
//   SetBreakEnds(false) is in force. A signal the process was started
//   with ignored stays ignored, except its own faults (SIGILL, SIGTRAP,
//   SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS);
// - stop (SIGTSTP): while armed, the give-back is written and set, then
//   the process stops; the continue after it takes the terminal again
//   (the armed take set and written) and reports kContinued. A continue
//   that finds the terminal still taken (after SIGSTOP, or SIGCONT alone)
//   gives it back and takes it again, so that what a take pushes is never
//   pushed twice, and reports kContinued too.
// Between Hold and Release none of these acts: a signal that arrives
// meanwhile acts at Release, after the step that was held is complete.
class TerminalPort {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Read {
    kBytes,     // *got bytes were read
    kTimedOut,  // nothing came before the deadline
    kEvent,     // an event may be waiting (TakeEvents): a signal cut the
                // wait short; nothing was read
    kEnded,     // the input has ended (end of file, or the terminal closed)
  };
  // Events, as bits of TakeEvents' result.
  static constexpr unsigned kResized = 1;
  static constexpr unsigned kContinued = 2;
  static constexpr unsigned kBreak = 4;

  virtual ~TerminalPort() = default;

  // --- The standard descriptors -------------------------------------------
  // Whether descriptor fd (0, 1 or 2) is a terminal.
  [[nodiscard]] virtual bool IsTerminal(int fd) = 0;
  // Reads up to size bytes of standard input into buffer, waiting up to
  // timeout_ms (-1: for ever, 0: not at all) for the first of them; an
  // event cuts the wait short.
  virtual Read ReadInput(uint8_t* buffer, size_t size, int timeout_ms,
                         size_t* got) = 0;
  // Whether bytes wait on standard input that have not been read.
  [[nodiscard]] virtual bool InputWaiting() = 0;
  // How many bytes wait on standard input unread (0 where it cannot tell):
  // a look that takes nothing, to note when bytes arrived.
  virtual size_t BytesWaiting() = 0;
  // Writes all of bytes to standard output (fd 1) or error (fd 2) and
  // flushes them; false with the reason (an errno value) in *error when
  // they did not all get out.
  [[nodiscard]] virtual bool WriteStream(int fd, std::string_view bytes,
                                         int* error) = 0;
  // The time, for the pauses that end an escape sequence, the arrival of
  // bytes and the BIOS clock.
  virtual Clock::time_point Now() = 0;
  // Waits timeout_ms without reading anything; an event cuts the wait
  // short.
  virtual void Sleep(int timeout_ms) = 0;
  // The terminal type ($TERM); nullopt when it is not set.
  virtual std::optional<std::string> TerminalType() = 0;
  // The environment variable name; nullopt when it is not set.
  virtual std::optional<std::string> Environment(const char* name) = 0;

  // --- The terminal -------------------------------------------------------
  // Opens the terminal for the screen; false when there is none.
  [[nodiscard]] virtual bool OpenTerminal() = 0;
  // Writes all of bytes to the terminal; false when they did not get out.
  // While the signals are held (Hold), a terminal that does not read holds
  // the write up only until a signal that ends the process arrives: the
  // write is then given up (false), and the signal acts at Release.
  [[nodiscard]] virtual bool WriteTerminal(std::string_view bytes) = 0;
  // The window's size; false when the terminal does not tell it.
  [[nodiscard]] virtual bool WindowSize(int* rows, int* cols) = 0;
  [[nodiscard]] virtual bool GetModes(termios* modes) = 0;
  [[nodiscard]] virtual bool SetModes(const termios& modes) = 0;
  // The terminal is a Linux virtual console (whose keypad sends codes of
  // its own).
  [[nodiscard]] virtual bool IsLinuxConsole() = 0;

  // --- Signals ------------------------------------------------------------
  // What a stop or a terminating signal gives back, and what a continue
  // takes again, from now on (each call replaces the last); Disarm: nothing.
  virtual void Arm(const TerminalState& give_back,
                   const TerminalState& take) = 0;
  virtual void Disarm() = 0;
  // Holds the signals above from acting until Release (calls nest).
  virtual void Hold() = 0;
  virtual void Release() = 0;
  // Whether SIGINT and SIGQUIT end the process (true, the start) or are
  // reported as kBreak.
  virtual void SetBreakEnds(bool ends) = 0;
  // The events that have happened since the last call, as bits; 0 for none.
  virtual unsigned TakeEvents() = 0;
};

// Holds the port's signals for the life of the guard.
class HeldSignals {
 public:
  explicit HeldSignals(TerminalPort& port) : port_(port) { port_.Hold(); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals() { port_.Release(); }

 private:
  TerminalPort& port_;
};

}  // namespace pc

#endif  // HOST_TERMINAL_TERMINAL_PORT_H_
