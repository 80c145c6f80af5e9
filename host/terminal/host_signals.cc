#include "host/terminal/host_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include "host/temporary_files.h"
#include "pc/assert.h"

namespace pc {
namespace {

// Returns whether the default action of sig ends the process, with or
// without a core dump. SIGKILL is left out, since it cannot be caught.
bool EndsTheProcess(int sig) {
  if (sig >= SIGRTMIN && sig <= SIGRTMAX) return true;
  switch (sig) {
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGUSR1:
    case SIGSEGV:
    case SIGUSR2:
    case SIGPIPE:
    case SIGALRM:
    case SIGTERM:
#ifdef SIGSTKFLT
    case SIGSTKFLT:
#endif
    case SIGXCPU:
    case SIGXFSZ:
    case SIGVTALRM:
    case SIGPROF:
    case SIGIO:
#ifdef SIGPWR
    case SIGPWR:
#endif
    case SIGSYS:
      return true;
    default:
      return false;
  }
}

// Returns whether sig is a fault of the process itself. A fault is handled
// even where it was ignored, since the kernel ends the process for it
// anyway.
bool IsCrash(int sig) {
  return sig == SIGILL || sig == SIGTRAP || sig == SIGABRT || sig == SIGBUS ||
         sig == SIGFPE || sig == SIGSEGV || sig == SIGSYS;
}

// Returns whether sig is one that the process's own writes raise (to a
// closed pipe, or past the file-size limit). The write then fails with
// EPIPE or EFBIG instead, and the program reports that as it reports any
// failed write.
bool IsWriteSignal(int sig) { return sig == SIGPIPE || sig == SIGXFSZ; }

void AddFatalSignals(sigset_t* set) {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (EndsTheProcess(sig)) sigaddset(set, sig);
  }
}

// What the handlers write and set. It is complete before it is armed.
struct Armed {
  int fd = -1;
  TerminalState give_back;
  TerminalState take;
};

// The state that the handlers read. It is written only while the signals
// are blocked, or as single sig_atomic_t stores.
std::unique_ptr<Armed> g_owned;
Armed* volatile g_state = nullptr;
volatile sig_atomic_t g_armed = 0;
// Set when a stop has given the terminal back, so that the continue takes
// it again.
volatile sig_atomic_t g_stopped = 0;
volatile sig_atomic_t g_break_ends = 1;
volatile sig_atomic_t g_break_request = 0;
volatile sig_atomic_t g_resize = 0;
volatile sig_atomic_t g_continued = 0;
int g_wake[2] = {-1, -1};
// The signals that Hold blocks, and the signal mask from before the
// outermost Hold.
sigset_t g_held;
sigset_t g_before_hold;
int g_holds = 0;
bool g_scope_open = false;

struct sigaction g_previous[NSIG];
bool g_installed[NSIG];
struct sigaction g_previous_winch;
struct sigaction g_previous_tstp;
struct sigaction g_previous_cont;
bool g_tstp_installed = false;
stack_t g_previous_stack;
// An alternate signal stack, so that a crash from a stack overflow still
// restores the terminal.
alignas(16) char g_alt_stack[64 * 1024];

void Wake() {
  if (g_wake[1] < 0) return;
  char c = 1;
  ssize_t ignored = write(g_wake[1], &c, 1);
  (void)ignored;
}

// The longest time that a handler spends on a terminal that does not read,
// such as a frozen ssh session or a pseudo-terminal that nobody reads. What
// the terminal accepts in that time is written and the rest is dropped, so
// that the signal always goes on to end or stop the process.
constexpr long kWriteBudgetMs = 250;

long MillisecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 +
         (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Writes bytes without ever blocking. The descriptor is made non-blocking
// for the duration of the write, and its flags are restored afterwards,
// since a terminal on standard input shares them with the shell. A full
// terminal is waited for only within kWriteBudgetMs. The function is
// async-signal-safe.
void WriteBounded(int fd, const char* bytes, size_t length) {
  const int flags = fcntl(fd, F_GETFL);
  const bool made_nonblocking = flags >= 0 && (flags & O_NONBLOCK) == 0 &&
                                fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) break;
    const long left = kWriteBudgetMs - MillisecondsSince(start);
    if (left <= 0) break;
    pollfd out = {fd, POLLOUT, 0};
    poll(&out, 1, static_cast<int>(left));
  }
  if (made_nonblocking) fcntl(fd, F_SETFL, flags);
}

void Put(const Armed& armed, const TerminalState& state, bool modes_first) {
  if (modes_first && state.modes) {
    tcsetattr(armed.fd, TCSANOW, &*state.modes);
  }
  WriteBounded(armed.fd, state.bytes.data(), state.bytes.size());
  if (!modes_first && state.modes) {
    tcsetattr(armed.fd, TCSANOW, &*state.modes);
  }
}

void RestoreTerminal() {
  if (!g_armed || g_state == nullptr) return;
  g_armed = 0;
  Put(*g_state, g_state->give_back, false);
}

// Raises the handler's signal again with its default action. For SIGTSTP,
// that stops the process until SIGCONT.
void RaiseDefault(int sig) {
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
}

void OnFatal(int sig, siginfo_t* info, void*) {
  if ((sig == SIGINT || sig == SIGQUIT) && !g_break_ends) {
    g_break_request = 1;
    Wake();
    return;
  }
  // The kernel sends these for a write of this process as if the process
  // had sent them itself. Only one that another process sends ends the
  // program.
  if (IsWriteSignal(sig) && (info->si_pid == 0 || info->si_pid == getpid())) {
    return;
  }
  int saved_errno = errno;
  RestoreTerminal();
  RemoveTemporaryFiles();
  RaiseDefault(sig);
  errno = saved_errno;
}

void OnStop(int sig);

void InstallStop() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  AddFatalSignals(&sa.sa_mask);
  sa.sa_flags = SA_ONSTACK | SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
}

// Takes the terminal again after RestoreTerminal.
void TakeTerminal() {
  // The modes are set first. In the background, this stops the process
  // (SIGTTOU) until it is in the foreground again, before any byte is
  // written.
  if (g_state != nullptr) Put(*g_state, g_state->take, true);
  g_stopped = 0;
  g_armed = 1;
  g_continued = 1;
  Wake();
}

void OnStop(int sig) {
  int saved_errno = errno;
  if (g_armed) {
    RestoreTerminal();
    g_stopped = 1;
  }
  RaiseDefault(sig);
  // Either the process was continued and OnContinue has taken the terminal
  // again, or the stop was discarded (in an orphaned process group) and
  // nothing else will take the terminal again.
  if (g_stopped) TakeTerminal();
  InstallStop();
  errno = saved_errno;
}

// Takes the terminal again on every continue. This includes a continue
// after a SIGSTOP, which nothing can catch, since the shell may have set
// its own modes meanwhile, and a second SIGCONT (bg, then fg). A terminal
// that is still taken is given back first: the kitty flags are a stack and
// xterm's saved mode 1035 has one slot, so taking the terminal twice would
// leave them changed after the run.
void OnContinue(int) {
  if (!g_armed && !g_stopped) return;
  int saved_errno = errno;
  RestoreTerminal();
  TakeTerminal();
  errno = saved_errno;
}

void OnWinch(int) {
  g_resize = 1;
  Wake();
}

// The handlers run on a stack of their own, so that a stack overflow
// still gives the terminal back.
void UseAlternateStack() {
  stack_t st;
  st.ss_sp = g_alt_stack;
  st.ss_size = sizeof g_alt_stack;
  st.ss_flags = 0;
  sigaltstack(&st, &g_previous_stack);
}

// Installs OnFatal for every signal that ends the process, except those
// that were ignored when the program started. The program's own faults
// are installed even then.
void InstallEndingHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = OnFatal;
  sigemptyset(&sa.sa_mask);
  AddFatalSignals(&sa.sa_mask);
  sa.sa_flags = SA_ONSTACK | SA_SIGINFO;
  // Each handler is installed with one call, and the signals are blocked
  // meanwhile. A signal that was ignored thus gets its SIG_IGN back before
  // it can arrive, and setting SIG_IGN drops it if it is pending.
  sigset_t fatal, before;
  sigemptyset(&fatal);
  AddFatalSignals(&fatal);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (IsCrash(sig)) sigdelset(&fatal, sig);
  }
  sigprocmask(SIG_BLOCK, &fatal, &before);
  for (int sig = 1; sig < NSIG; ++sig) {
    g_installed[sig] = false;
    if (!EndsTheProcess(sig)) continue;
    if (sigaction(sig, &sa, &g_previous[sig]) != 0) continue;
    if (!IsCrash(sig) && g_previous[sig].sa_handler == SIG_IGN) {
      sigaction(sig, &g_previous[sig], nullptr);
      continue;
    }
    g_installed[sig] = true;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Installs the handlers of a resize, a stop (unless SIGTSTP was ignored)
// and a continue.
void InstallJobControlHandlers() {
  struct sigaction winch;
  std::memset(&winch, 0, sizeof winch);
  winch.sa_handler = OnWinch;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, &g_previous_winch);
  g_tstp_installed = sigaction(SIGTSTP, nullptr, &g_previous_tstp) == 0 &&
                     g_previous_tstp.sa_handler != SIG_IGN;
  if (g_tstp_installed) InstallStop();
  struct sigaction cont;
  std::memset(&cont, 0, sizeof cont);
  cont.sa_handler = OnContinue;
  sigemptyset(&cont.sa_mask);
  AddFatalSignals(&cont.sa_mask);
  sigaddset(&cont.sa_mask, SIGTSTP);
  cont.sa_flags = SA_ONSTACK | SA_RESTART;
  sigaction(SIGCONT, &cont, &g_previous_cont);
}

// Sets what Hold blocks: every signal handled above except the faults,
// which the kernel delivers anyway.
void SetHeldSignals() {
  sigemptyset(&g_held);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (EndsTheProcess(sig) && !IsCrash(sig)) sigaddset(&g_held, sig);
  }
  sigaddset(&g_held, SIGTSTP);
  sigaddset(&g_held, SIGCONT);
  sigaddset(&g_held, SIGWINCH);
}

}  // namespace

HostSignals::HostSignals() {
  DOSUTILS_ASSERT(!g_scope_open);
  g_scope_open = true;
  if (pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  UseAlternateStack();
  InstallEndingHandlers();
  InstallJobControlHandlers();
  g_break_ends = 1;
  g_break_request = 0;
  g_resize = 0;
  g_continued = 0;
  g_stopped = 0;
  SetHeldSignals();
  g_holds = 0;
}

HostSignals::~HostSignals() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_installed[sig]) sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
  }
  sigaction(SIGWINCH, &g_previous_winch, nullptr);
  if (g_tstp_installed) sigaction(SIGTSTP, &g_previous_tstp, nullptr);
  g_tstp_installed = false;
  sigaction(SIGCONT, &g_previous_cont, nullptr);
  sigaltstack(&g_previous_stack, nullptr);
  g_armed = 0;
  g_state = nullptr;
  g_owned.reset();
  for (int& fd : g_wake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  g_scope_open = false;
}

int HostSignals::wake_fd() const { return g_wake[0]; }

void HostSignals::Arm(int fd, const TerminalState& give_back,
                      const TerminalState& take) {
  // The new state is completed first, so that a handler sees either the
  // old state or the new one.
  auto next = std::make_unique<Armed>(Armed{fd, give_back, take});
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  g_owned.swap(next);
  g_state = g_owned.get();
  g_armed = 1;
  g_stopped = 0;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void HostSignals::Disarm() {
  g_armed = 0;
  g_stopped = 0;
}

void HostSignals::Hold() {
  if (g_holds++ == 0) sigprocmask(SIG_BLOCK, &g_held, &g_before_hold);
}

void HostSignals::Release() {
  if (g_holds > 0 && --g_holds == 0) {
    sigprocmask(SIG_SETMASK, &g_before_hold, nullptr);
  }
}

bool HostSignals::held() const { return g_holds > 0; }

bool HostSignals::EndingSignalPending() const {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g_installed[sig] || IsWriteSignal(sig) ||
        sigismember(&pending, sig) != 1) {
      continue;
    }
    if ((sig == SIGINT || sig == SIGQUIT) && !g_break_ends) continue;
    return true;
  }
  return false;
}

void HostSignals::SetBreakEnds(bool ends) { g_break_ends = ends ? 1 : 0; }

void HostSignals::DrainWake() {
  char buf[64];
  while (g_wake[0] >= 0 && read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

unsigned HostSignals::TakeEvents() {
  auto take = [](volatile sig_atomic_t& flag, unsigned event) -> unsigned {
    if (!flag) return 0;
    flag = 0;
    return event;
  };
  return take(g_resize, TerminalPort::kResized) |
         take(g_continued, TerminalPort::kContinued) |
         take(g_break_request, TerminalPort::kBreak);
}

}  // namespace pc
