#include "pc/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace pc {
namespace {

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT,
                                 SIGQUIT, SIGSEGV, SIGABRT};
constexpr int kSignalCount = static_cast<int>(std::size(kFatalSignals));
constexpr size_t kMaxRestore = 256;

// State the handlers read; written only with signals blocked or as single
// sig_atomic_t stores.
volatile sig_atomic_t g_armed = 0;
int g_restore_fd = -1;
termios g_restore_modes;
char g_restore_bytes[kMaxRestore];
size_t g_restore_length = 0;
volatile sig_atomic_t g_break_ends = 1;
volatile sig_atomic_t g_break_request = 0;
volatile sig_atomic_t g_resize = 0;
int g_wake[2] = {-1, -1};

struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount];
struct sigaction g_previous_winch;
stack_t g_previous_stack;
// An alternate stack, so that a crash from a stack overflow still
// restores the terminal.
alignas(16) char g_alt_stack[64 * 1024];

void Wake() {
  if (g_wake[1] < 0) return;
  char c = 1;
  ssize_t ignored = write(g_wake[1], &c, 1);
  (void)ignored;
}

void RestoreTerminal() {
  if (!g_armed) return;
  g_armed = 0;
  size_t done = 0;
  while (done < g_restore_length) {
    ssize_t n = write(g_restore_fd, g_restore_bytes + done,
                      g_restore_length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  tcsetattr(g_restore_fd, TCSANOW, &g_restore_modes);
}

void OnFatal(int sig) {
  if ((sig == SIGINT || sig == SIGQUIT) && !g_break_ends) {
    g_break_request = 1;
    Wake();
    return;
  }
  int saved_errno = errno;
  RestoreTerminal();
  // End with the signal's default action.
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  errno = saved_errno;
}

void OnWinch(int) {
  g_resize = 1;
  Wake();
}

}  // namespace

SignalScope::SignalScope() {
  if (pipe(g_wake) == 0) {
    for (int fd : g_wake) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  } else {
    g_wake[0] = g_wake[1] = -1;
  }
  stack_t st;
  st.ss_sp = g_alt_stack;
  st.ss_size = sizeof g_alt_stack;
  st.ss_flags = 0;
  sigaltstack(&st, &g_previous_stack);

  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnFatal;
  sigemptyset(&sa.sa_mask);
  for (int s : kFatalSignals) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = SA_ONSTACK;
  for (int i = 0; i < kSignalCount; ++i) {
    int sig = kFatalSignals[i];
    g_installed[i] = false;
    if (sigaction(sig, nullptr, &g_previous[i]) != 0) continue;
    bool crash = sig == SIGSEGV || sig == SIGABRT;
    if (!crash && g_previous[i].sa_handler == SIG_IGN) continue;
    if (sigaction(sig, &sa, nullptr) == 0) g_installed[i] = true;
  }
  struct sigaction winch;
  std::memset(&winch, 0, sizeof winch);
  winch.sa_handler = OnWinch;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, &g_previous_winch);
  g_break_ends = 1;
  g_break_request = 0;
  g_resize = 0;
}

SignalScope::~SignalScope() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_installed[i]) sigaction(kFatalSignals[i], &g_previous[i], nullptr);
    g_installed[i] = false;
  }
  sigaction(SIGWINCH, &g_previous_winch, nullptr);
  sigaltstack(&g_previous_stack, nullptr);
  g_armed = 0;
  for (int& fd : g_wake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int SignalScope::wake_fd() const { return g_wake[0]; }

void SignalScope::DrainWake() {
  char buf[64];
  while (g_wake[0] >= 0 && read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

void SignalScope::Arm(int fd, const termios& modes, std::string_view bytes) {
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  g_restore_fd = fd;
  g_restore_modes = modes;
  g_restore_length = bytes.size() < kMaxRestore ? bytes.size() : kMaxRestore;
  std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
  g_armed = 1;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void SignalScope::Disarm() { g_armed = 0; }

void SignalScope::SetBreakEnds(bool ends) { g_break_ends = ends ? 1 : 0; }

bool SignalScope::TakeBreakRequest() {
  if (!g_break_request) return false;
  g_break_request = 0;
  return true;
}

bool SignalScope::TakeResize() {
  if (!g_resize) return false;
  g_resize = 0;
  return true;
}

}  // namespace pc
