#ifndef HOST_TERMINAL_TESTING_SCRIPTED_PORT_H_
#define HOST_TERMINAL_TESTING_SCRIPTED_PORT_H_

#include <termios.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/terminal/terminal_port.h"

namespace pc::testing {

// A terminal port for tests. It plays a script on a clock of its own and
// records everything that it is sent.
//
// The script holds the typed input (each piece arrives at once, at its
// time), the window's sizes and the signals, each at a time in
// milliseconds from the start. Time passes only while the front end waits
// for input, so a script runs the same on every machine. The signals act
// as the TerminalPort contract says, with the armed states. A stop gives
// the armed state back, and the "process" sleeps until the script's next
// SIGCONT, which takes the terminal again; whatever comes meanwhile (typed
// keys and resizes) happens while it sleeps. A terminating signal gives
// the terminal back and ends the process: nothing that the process sends
// reaches the terminal any more, and its next read ends the run with
// PowerOff{128 + signal}.
//
// The record is a list of steps: each write to the terminal (its bytes),
// each change of its modes ("{shell}" for the shell's modes, "{program}"
// for ProgramModes of them, "{modes}" for any others), and each signal as
// it acts ("{stop}", "{continue}", "{end N}").
class ScriptedPort : public TerminalPort {
 public:
  ScriptedPort();

  // --- The setting --------------------------------------------------------
  ScriptedPort& Term(std::optional<std::string> type);
  // An environment variable other than TERM.
  ScriptedPort& Env(const std::string& name, const std::string& value);
  ScriptedPort& Size(int rows, int cols);
  // Sets whether descriptor fd (0, 1 or 2) is a terminal. At the start,
  // all three are.
  ScriptedPort& Terminal(int fd, bool is);
  // Makes OpenTerminal fail, as if there were no terminal to open.
  ScriptedPort& NoTerminal();
  ScriptedPort& LinuxConsole();
  // Makes writes to fd 1 or 2 fail with error (an errno value).
  ScriptedPort& FailStream(int fd, int error);
  // Makes the terminal answer the kitty protocol's query (CSI ? u) at once
  // with CSI ? 1 u, as if it were typed.
  ScriptedPort& SpeaksKitty();

  // --- The script ---------------------------------------------------------
  // Sets the time of the items that follow. It is never earlier than the
  // time of the previous items.
  ScriptedPort& At(int ms);
  ScriptedPort& Type(std::string_view bytes);
  ScriptedPort& Resize(int rows, int cols);
  ScriptedPort& Signal(int sig);
  // Closes the terminal (a hang-up), which ends the input.
  ScriptedPort& Close();
  // Lets the program work for ms without waiting for input. The script's
  // items that are due meanwhile happen, and the typed input waits unread
  // in the terminal's queue. Otherwise, time passes only in a wait for
  // input.
  void Pass(int ms);
  // Makes sig arrive right after the first write to the terminal that
  // contains needle.
  ScriptedPort& SignalAfterWrite(std::string needle, int sig);

  // --- What happened ------------------------------------------------------
  const std::vector<std::string>& steps() const { return steps_; }
  // Every byte written to the terminal, in order.
  std::string written() const;
  // Returns the steps since the last call.
  std::vector<std::string> TakeSteps();
  // The modes the terminal has now, and the shell's.
  const termios& modes() const { return modes_; }
  const termios& shell_modes() const { return shell_; }
  // Returns the input that has not been read: the terminal's queue,
  // followed by what is yet to be typed.
  std::string unread() const;
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  // The signal that ended the process, or 0 for none.
  int ended_by() const { return ended_by_; }
  // What a signal would give back and take again now, or nullopt if the
  // port is disarmed.
  std::optional<TerminalState> armed_give_back() const;
  std::optional<TerminalState> armed_take() const;
  int now_ms() const { return now_; }

  // --- TerminalPort -------------------------------------------------------
  bool IsTerminal(int fd) override;
  Read ReadInput(uint8_t* buffer, size_t size, int timeout_ms,
                 size_t* got) override;
  bool InputWaiting() override;
  size_t BytesWaiting() override;
  bool WriteStream(int fd, std::string_view bytes, int* error) override;
  Clock::time_point Now() override;
  void Sleep(int timeout_ms) override;
  std::optional<std::string> TerminalType() override { return type_; }
  std::optional<std::string> Environment(const char* name) override;
  bool OpenTerminal() override { return has_terminal_; }
  bool WriteTerminal(std::string_view bytes) override;
  bool WindowSize(int* rows, int* cols) override;
  bool GetModes(termios* modes) override;
  bool SetModes(const termios& modes) override;
  bool IsLinuxConsole() override { return linux_console_; }
  void Arm(const TerminalState& give_back, const TerminalState& take) override;
  void Disarm() override;
  void Hold() override { ++holds_; }
  void Release() override;
  void SetBreakEnds(bool ends) override { break_ends_ = ends; }
  unsigned TakeEvents() override;

 private:
  struct Item {
    enum class Kind { kInput, kResize, kSignal, kClose } kind;
    int at = 0;
    std::string bytes;
    int rows = 0;
    int cols = 0;
    int sig = 0;
  };
  // Makes the items that are due by now happen.
  void Happen();
  void Arrive(int sig);
  void Act(int sig);
  // Runs the script of a stopped process up to its next SIGCONT.
  void SleepUntilContinued();
  void Put(const TerminalState& state, bool modes_first);
  void NoteModes(const termios& modes);

  std::optional<std::string> type_ = "xterm-256color";
  std::map<std::string, std::string> environment_;
  int rows_ = 25;
  int cols_ = 80;
  bool terminal_[3] = {true, true, true};
  bool has_terminal_ = true;
  bool linux_console_ = false;
  bool kitty_ = false;
  int fail_[3] = {0, 0, 0};
  termios shell_{};
  termios modes_{};

  int now_ = 0;
  int script_time_ = 0;
  std::deque<Item> script_;
  std::string queue_;  // Typed and not yet read.
  bool closed_ = false;
  std::vector<std::pair<std::string, int>> write_triggers_;

  std::vector<std::string> steps_;
  size_t steps_taken_ = 0;
  std::string out_;
  std::string err_;

  std::optional<TerminalState> give_back_;
  std::optional<TerminalState> take_;
  bool armed_ = false;
  bool stopped_ = false;
  int holds_ = 0;
  std::vector<int> held_;
  bool break_ends_ = true;
  unsigned events_ = 0;
  int ended_by_ = 0;
};

// Whether two sets of line modes are the same.
bool SameModes(const termios& a, const termios& b);

}  // namespace pc::testing

#endif  // HOST_TERMINAL_TESTING_SCRIPTED_PORT_H_
