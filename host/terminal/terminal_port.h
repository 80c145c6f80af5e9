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

// The state that one step of taking or giving back the terminal leaves it
// in: the bytes written to it, followed by its line modes. With no modes,
// the line modes are left as they are.
struct TerminalState {
  std::string bytes;
  std::optional<termios> modes;
};

// Everything that the front ends need of the host's terminal and standard
// streams. The port is the only seam between the front ends and the
// system. HostTerminalPort (host_terminal_port.h) is the real port;
// testing::ScriptedPort plays a script and records what it is sent.
//
// Input comes from standard input (descriptor 0), which may or may not be
// a terminal. Output for the screen goes to the terminal: the controlling
// terminal (/dev/tty), or the terminal on standard input if there is no
// controlling terminal. Standard output and error (descriptors 1 and 2)
// are written unchanged. A port has one caller, and none of its functions
// is called from a signal handler.
//
// Signals. From its creation to its destruction, the port handles every
// signal that concerns the terminal. The caller sees them only as events:
// - A window change is reported as kResized.
// - A terminating signal is one whose default action ends the process,
//   including the hang-up of the terminal. While a state is armed (see
//   Arm), the terminal is given back first: the armed give-back is written
//   and its modes are set. Then the registered temporary files are removed
//   (host/temporary_files.h), and the process ends by the signal's default
//   action, so that its parent sees the status of a death by that signal.
//   SIGPIPE and SIGXFSZ do not count as signals when the process's own
//   writes raise them: the write fails instead (EPIPE, EFBIG). While
//   SetBreakEnds(false) is in force, SIGINT and SIGQUIT are reported as
//   kBreak instead. A signal that was ignored when the process started
//   stays ignored, except for the process's own faults (SIGILL, SIGTRAP,
//   SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS).
// - On a stop (SIGTSTP) while a state is armed, the give-back is written
//   and set, and then the process stops. The continue after it takes the
//   terminal again (the armed take is set and written) and reports
//   kContinued. A continue that finds the terminal still taken (after
//   SIGSTOP, or a SIGCONT alone) gives it back and takes it again, so that
//   what a take pushes is never pushed twice; it reports kContinued too.
// Between Hold and Release, none of these signals acts. A signal that
// arrives meanwhile acts at Release, after the held step is complete.
class TerminalPort {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Read {
    kBytes,     // *got bytes were read.
    kTimedOut,  // Nothing came before the deadline.
    kEvent,     // A signal cut the wait short, so an event may be waiting
                // (see TakeEvents). Nothing was read.
    kEnded,     // The input has ended (end of file, or the terminal closed).
  };
  // Events, as bits of TakeEvents' result.
  static constexpr unsigned kResized = 1;
  static constexpr unsigned kContinued = 2;
  static constexpr unsigned kBreak = 4;

  virtual ~TerminalPort() = default;

  // --- The standard descriptors -------------------------------------------
  // Whether descriptor fd (0, 1 or 2) is a terminal.
  [[nodiscard]] virtual bool IsTerminal(int fd) = 0;
  // Reads up to size bytes of standard input into buffer. Waits up to
  // timeout_ms for the first byte (-1: forever, 0: not at all); an event
  // cuts the wait short.
  virtual Read ReadInput(uint8_t* buffer, size_t size, int timeout_ms,
                         size_t* got) = 0;
  // Whether bytes wait on standard input that have not been read.
  [[nodiscard]] virtual bool InputWaiting() = 0;
  // Returns how many unread bytes wait on standard input, or 0 if the port
  // cannot tell. It reads nothing, so the caller can use it to note when
  // bytes arrived.
  virtual size_t BytesWaiting() = 0;
  // Writes all of bytes to standard output (fd 1) or error (fd 2) and
  // flushes them. Returns false, with the reason (an errno value) in
  // *error, if they did not all get out.
  [[nodiscard]] virtual bool WriteStream(int fd, std::string_view bytes,
                                         int* error) = 0;
  // Returns the current time. It times the pauses that end an escape
  // sequence, the arrival of bytes and the BIOS clock.
  virtual Clock::time_point Now() = 0;
  // Waits timeout_ms without reading anything; an event cuts the wait
  // short.
  virtual void Sleep(int timeout_ms) = 0;
  // Returns the terminal type ($TERM), or nullopt if it is not set.
  virtual std::optional<std::string> TerminalType() = 0;
  // Returns the value of the environment variable name, or nullopt if it
  // is not set.
  virtual std::optional<std::string> Environment(const char* name) = 0;

  // --- The terminal -------------------------------------------------------
  // Opens the terminal for the screen. Returns false if there is none.
  [[nodiscard]] virtual bool OpenTerminal() = 0;
  // Writes all of bytes to the terminal. Returns false if they did not get
  // out. While the signals are held (see Hold), a terminal that does not
  // read blocks the write only until a signal that ends the process
  // arrives. The write is then abandoned (false is returned), and the
  // signal acts at Release.
  [[nodiscard]] virtual bool WriteTerminal(std::string_view bytes) = 0;
  // Gets the window's size. Returns false if the terminal does not report
  // it.
  [[nodiscard]] virtual bool WindowSize(int* rows, int* cols) = 0;
  [[nodiscard]] virtual bool GetModes(termios* modes) = 0;
  [[nodiscard]] virtual bool SetModes(const termios& modes) = 0;
  // Whether the terminal is a Linux virtual console, whose keypad sends
  // codes of its own.
  [[nodiscard]] virtual bool IsLinuxConsole() = 0;

  // --- Signals ------------------------------------------------------------
  // Sets what a stop or a terminating signal gives back from now on, and
  // what a continue takes again. Each call replaces the previous one.
  // Disarm removes both, so the signals give back and take nothing.
  virtual void Arm(const TerminalState& give_back,
                   const TerminalState& take) = 0;
  virtual void Disarm() = 0;
  // Keeps the signals above from acting until Release. Calls nest.
  virtual void Hold() = 0;
  virtual void Release() = 0;
  // Sets whether SIGINT and SIGQUIT end the process (true, the initial
  // setting) or are reported as kBreak.
  virtual void SetBreakEnds(bool ends) = 0;
  // Returns the events that have happened since the last call, as bits, or
  // 0 for none.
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
