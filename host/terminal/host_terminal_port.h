#ifndef HOST_TERMINAL_HOST_TERMINAL_PORT_H_
#define HOST_TERMINAL_HOST_TERMINAL_PORT_H_

#include "host/terminal/host_signals.h"
#include "host/terminal/terminal_port.h"

namespace pc {

// The host's terminal and standard streams, used through the system calls.
// From construction to destruction, the port handles the signals as the
// TerminalPort contract says. Only one port may exist at a time.
class HostTerminalPort : public TerminalPort {
 public:
  HostTerminalPort() = default;
  HostTerminalPort(const HostTerminalPort&) = delete;
  HostTerminalPort& operator=(const HostTerminalPort&) = delete;
  ~HostTerminalPort() override;

  bool IsTerminal(int fd) override;
  Read ReadInput(uint8_t* buffer, size_t size, int timeout_ms,
                 size_t* got) override;
  bool InputWaiting() override;
  size_t BytesWaiting() override;
  bool WriteStream(int fd, std::string_view bytes, int* error) override;
  Clock::time_point Now() override;
  void Sleep(int timeout_ms) override;
  std::optional<std::string> TerminalType() override;
  std::optional<std::string> Environment(const char* name) override;

  bool OpenTerminal() override;
  bool WriteTerminal(std::string_view bytes) override;
  bool WindowSize(int* rows, int* cols) override;
  bool GetModes(termios* modes) override;
  bool SetModes(const termios& modes) override;
  bool IsLinuxConsole() override;

  void Arm(const TerminalState& give_back, const TerminalState& take) override;
  void Disarm() override;
  void Hold() override;
  void Release() override;
  void SetBreakEnds(bool ends) override;
  unsigned TakeEvents() override;

 private:
  HostSignals signals_;
  int tty_fd_ = -1;
  bool opened_ = false;
};

}  // namespace pc

#endif  // HOST_TERMINAL_HOST_TERMINAL_PORT_H_
