/*
 * Simulates a terminal, its line modes and a process's signals in memory, driven by a queue of
 * timed items on a millisecond counter. The setup calls append items, the waits move the counter
 * from one item to the next, and Happen plays whatever is due. A signal, scripted or set off by a
 * write, passes through Arrive, which queues it during a hold, and then Act, which updates the
 * armed state, the pending events and the recorded steps. Once ended_by_ is set, writes are
 * dropped but reported as successful, and the next ReadInput or Sleep throws PowerOff.
 */
#include "host/terminal/testing/scripted_port.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>

#include "host/terminal/terminal_sequences.h"
#include "pc/front_end.h"

namespace pc::testing {
namespace {

// A shell's modes, as a new pseudo-terminal has them.
termios CookedModes() {
  termios t{};
  t.c_iflag = ICRNL | IXON;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
  t.c_cc[VINTR] = 0x03;
  t.c_cc[VQUIT] = 0x1C;
  t.c_cc[VERASE] = 0x7F;
  t.c_cc[VKILL] = 0x15;
  t.c_cc[VEOF] = 0x04;
  t.c_cc[VSUSP] = 0x1A;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

// The signals whose default action is not to end the process.
bool Spares(int sig) {
  // SIGTSTP, SIGSTOP, SIGCONT and SIGWINCH are not listed because Act handles them in cases of
  // their own before it asks here.
  return sig == SIGCHLD || sig == SIGURG || sig == SIGTTIN || sig == SIGTTOU;
}

}  // namespace

// Compares member by member, because a memcmp of the whole struct would also compare any padding.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

// modes_ copies shell_, which works because the class declares shell_ first and members are
// initialised in that order.
ScriptedPort::ScriptedPort() : shell_(CookedModes()), modes_(shell_) {}

ScriptedPort& ScriptedPort::Term(std::optional<std::string> type) {
  type_ = std::move(type);
  return *this;
}

ScriptedPort& ScriptedPort::Env(const std::string& name,
                                const std::string& value) {
  environment_[name] = value;
  return *this;
}

std::optional<std::string> ScriptedPort::Environment(const char* name) {
  // TERM comes from type_, so it agrees with TerminalType(), and a TERM stored through Env is not
  // seen.
  if (std::string_view(name) == "TERM") return type_;
  auto it = environment_.find(name);
  if (it == environment_.end()) return std::nullopt;
  return it->second;
}

ScriptedPort& ScriptedPort::Size(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  return *this;
}

ScriptedPort& ScriptedPort::Terminal(int fd, bool is) {
  terminal_[fd] = is;
  return *this;
}

ScriptedPort& ScriptedPort::NoTerminal() {
  has_terminal_ = false;
  return *this;
}

ScriptedPort& ScriptedPort::LinuxConsole() {
  linux_console_ = true;
  return *this;
}

ScriptedPort& ScriptedPort::FailStream(int fd, int error) {
  fail_[fd] = error;
  return *this;
}

ScriptedPort& ScriptedPort::SpeaksKitty() {
  kitty_ = true;
  return *this;
}

ScriptedPort& ScriptedPort::At(int ms) {
  // Keeps script_ sorted by time, which Happen and the waits rely on, since they look only at its
  // front. At(200) after At(500) leaves the time at 500.
  script_time_ = std::max(script_time_, ms);
  return *this;
}

ScriptedPort& ScriptedPort::Type(std::string_view bytes) {
  script_.push_back(Item{Item::Kind::kInput, script_time_, std::string(bytes)});
  return *this;
}

ScriptedPort& ScriptedPort::Resize(int rows, int cols) {
  script_.push_back(Item{Item::Kind::kResize, script_time_, "", rows, cols});
  return *this;
}

ScriptedPort& ScriptedPort::Signal(int sig) {
  script_.push_back(Item{Item::Kind::kSignal, script_time_, "", 0, 0, sig});
  return *this;
}

ScriptedPort& ScriptedPort::Close() {
  script_.push_back(Item{Item::Kind::kClose, script_time_, ""});
  return *this;
}

ScriptedPort& ScriptedPort::SignalAfterWrite(std::string needle, int sig) {
  write_triggers_.emplace_back(std::move(needle), sig);
  return *this;
}

std::string ScriptedPort::written() const {
  std::string all;
  for (const std::string& s : steps_) {
    // Marks such as {stop} are told from sent bytes by their first character, so a write that
    // begins with a brace counts as a mark.
    if (s.empty() || s[0] != '{') all += s;
  }
  return all;
}

std::vector<std::string> ScriptedPort::TakeSteps() {
  // The steps stay in steps_ and only the index moves, so written() still covers those already
  // taken.
  std::vector<std::string> some(steps_.begin() + steps_taken_, steps_.end());
  steps_taken_ = steps_.size();
  return some;
}

std::string ScriptedPort::unread() const {
  std::string all = queue_;
  for (const Item& item : script_) {
    if (item.kind == Item::Kind::kInput) all += item.bytes;
  }
  return all;
}

std::optional<TerminalState> ScriptedPort::armed_give_back() const {
  return armed_ ? give_back_ : std::nullopt;
}

std::optional<TerminalState> ScriptedPort::armed_take() const {
  return armed_ ? take_ : std::nullopt;
}

bool ScriptedPort::IsTerminal(int fd) {
  return fd >= 0 && fd <= 2 && terminal_[fd];
}

void ScriptedPort::Happen() {
  while (!script_.empty() && script_.front().at <= now_) {
    // The item leaves the queue before it acts, because a stop signal makes SleepUntilContinued
    // consume script_ itself and move now_.
    Item item = std::move(script_.front());
    script_.pop_front();
    switch (item.kind) {
      case Item::Kind::kInput:
        queue_ += item.bytes;
        break;
      case Item::Kind::kResize:
        // The new size is in place before the signal arrives. During a hold the size changes at
        // once, but the resize event waits for Release.
        rows_ = item.rows;
        cols_ = item.cols;
        Arrive(SIGWINCH);
        break;
      case Item::Kind::kSignal:
        Arrive(item.sig);
        break;
      case Item::Kind::kClose:
        closed_ = true;
        break;
    }
  }
}

TerminalPort::Read ScriptedPort::ReadInput(uint8_t* buffer, size_t size,
                                           int timeout_ms, size_t* got) {
  *got = 0;
  // A negative timeout waits without limit. The maximum never reaches now_, because no item is
  // later than it and an empty script returns before the time-out branch.
  const int deadline =
      timeout_ms < 0 ? std::numeric_limits<int>::max() : now_ + timeout_ms;
  for (;;) {
    Happen();
    if (ended_by_ != 0) throw PowerOff{128 + ended_by_, ""};
    // Events come before bytes, and reads keep returning kEvent until TakeEvents clears them.
    // Bytes in turn come before the end, so input typed before a close is still delivered.
    if (events_ != 0) return Read::kEvent;
    if (!queue_.empty()) {
      size_t n = std::min(size, queue_.size());
      std::memcpy(buffer, queue_.data(), n);
      queue_.erase(0, n);
      *got = n;
      return Read::kBytes;
    }
    if (closed_) return Read::kEnded;
    if (script_.empty() && timeout_ms < 0) {
      // Nothing more will come, so a wait forever would never end.
      closed_ = true;
      return Read::kEnded;
    }
    // At 100 with a timeout of 50 the deadline is 150. An item at 120 moves the clock to 120 and
    // is played on the next turn; one at 200 leaves the clock at 150 and times out. An item at
    // exactly 150 still happens.
    if (script_.empty() || script_.front().at > deadline) {
      now_ = deadline;
      return Read::kTimedOut;
    }
    now_ = std::max(now_, script_.front().at);
  }
}

void ScriptedPort::Sleep(int timeout_ms) {
  // A negative timeout counts as zero. Unlike ReadInput, typed input does not cut the sleep short;
  // only an event or the end of the process does.
  const int deadline = now_ + std::max(timeout_ms, 0);
  for (;;) {
    Happen();
    if (ended_by_ != 0) throw PowerOff{128 + ended_by_, ""};
    if (events_ != 0) return;
    if (script_.empty() || script_.front().at > deadline) {
      now_ = deadline;
      return;
    }
    now_ = std::max(now_, script_.front().at);
  }
}

bool ScriptedPort::InputWaiting() {
  // Plays what is already due without moving the clock, so polling in a loop never brings later
  // input closer.
  Happen();
  return !queue_.empty();
}

size_t ScriptedPort::BytesWaiting() {
  Happen();
  return queue_.size();
}

void ScriptedPort::Pass(int ms) {
  // The clock moves the whole way first, so an item due at 30 within Pass(100) from 0 acts with
  // now_ at 100.
  now_ += ms;
  Happen();
}

bool ScriptedPort::WriteStream(int fd, std::string_view bytes, int* error) {
  if (ended_by_ != 0) return true;
  if (fail_[fd == 2 ? 2 : 1] != 0) {
    *error = fail_[fd == 2 ? 2 : 1];
    return false;
  }
  (fd == 2 ? err_ : out_).append(bytes);
  return true;
}

TerminalPort::Clock::time_point ScriptedPort::Now() {
  return Clock::time_point{} + std::chrono::milliseconds(now_);
}

bool ScriptedPort::WriteTerminal(std::string_view bytes) {
  if (ended_by_ != 0) return true;
  if (!has_terminal_) return false;
  steps_.emplace_back(bytes);
  if (kitty_ && bytes.find(kKittyQuery) != std::string_view::npos) {
    queue_ += "\x1b[?1u";
  }
  for (auto& [needle, sig] : write_triggers_) {
    if (sig != 0 && bytes.find(needle) != std::string_view::npos) {
      // A zero signal marks a spent trigger, so each fires at most once. The write is already
      // recorded, so the signal's steps follow it.
      int arriving = sig;
      sig = 0;
      Arrive(arriving);
    }
  }
  // After a close the write reports failure, although its bytes have been recorded and its
  // triggers have fired.
  return !closed_;
}

bool ScriptedPort::WindowSize(int* rows, int* cols) {
  if (!has_terminal_) return false;
  *rows = rows_;
  *cols = cols_;
  return true;
}

bool ScriptedPort::GetModes(termios* modes) {
  if (!has_terminal_) return false;
  *modes = modes_;
  return true;
}

void ScriptedPort::NoteModes(const termios& modes) {
  modes_ = modes;
  steps_.push_back(SameModes(modes, shell_)                 ? "{shell}"
                   : SameModes(modes, ProgramModes(shell_)) ? "{program}"
                                                            : "{modes}");
}

bool ScriptedPort::SetModes(const termios& modes) {
  if (ended_by_ != 0) return true;
  if (!has_terminal_) return false;
  NoteModes(modes);
  return true;
}

void ScriptedPort::Arm(const TerminalState& give_back,
                       const TerminalState& take) {
  // Both states are stored before armed_ or stopped_ can become true, which lets Act dereference
  // them unchecked.
  give_back_ = give_back;
  take_ = take;
  armed_ = true;
  stopped_ = false;
}

void ScriptedPort::Disarm() {
  armed_ = false;
  stopped_ = false;
}

void ScriptedPort::Release() {
  // Holds nest: with two in force, the first Release only lowers the count, and the second lets
  // the held signals act in order of arrival.
  if (holds_ == 0 || --holds_ > 0) return;
  std::vector<int> arrived;
  arrived.swap(held_);
  for (int sig : arrived) Act(sig);
}

unsigned ScriptedPort::TakeEvents() {
  Happen();
  // Events are bits, so two resizes between calls are reported as one.
  unsigned events = events_;
  events_ = 0;
  return events;
}

void ScriptedPort::Arrive(int sig) {
  if (holds_ > 0) {
    held_.push_back(sig);
  } else {
    Act(sig);
  }
}

void ScriptedPort::Put(const TerminalState& state, bool modes_first) {
  // Giving back sends the bytes before the modes, and taking again does the reverse. The steps are
  // recorded directly, so these bytes set off no write trigger or kitty reply.
  if (modes_first && state.modes) NoteModes(*state.modes);
  if (!state.bytes.empty()) steps_.push_back(state.bytes);
  if (!modes_first && state.modes) NoteModes(*state.modes);
}

void ScriptedPort::SleepUntilContinued() {
  // Signals sent to a stopped process wait until it continues.
  std::vector<int> pending;
  // Plays items without regard to the interrupted wait's deadline. With SIGTERM at 20 and SIGCONT
  // at 30, the continue acts first, then SIGTERM ends the process. Items after the SIGCONT are
  // left for Happen.
  while (!script_.empty()) {
    Item item = std::move(script_.front());
    script_.pop_front();
    now_ = std::max(now_, item.at);
    switch (item.kind) {
      case Item::Kind::kInput:
        queue_ += item.bytes;
        break;
      case Item::Kind::kResize:
        rows_ = item.rows;
        cols_ = item.cols;
        events_ |= kResized;
        break;
      case Item::Kind::kClose:
        closed_ = true;
        break;
      case Item::Kind::kSignal:
        if (item.sig != SIGCONT) {
          pending.push_back(item.sig);
          break;
        }
        Act(SIGCONT);
        for (int sig : pending) Act(sig);
        return;
    }
  }
  // The process is never continued, so it sleeps for good.
  ended_by_ = SIGSTOP;
}

void ScriptedPort::Act(int sig) {
  if (ended_by_ != 0) return;
  switch (sig) {
    case SIGWINCH:
      events_ |= kResized;
      return;
    case SIGTSTP:
      if (armed_) {
        // Clearing armed_ prevents a second give-back, while stopped_ remembers that SIGCONT must
        // take the terminal again.
        armed_ = false;
        Put(*give_back_, false);
        stopped_ = true;
      }
      steps_.push_back("{stop}");
      SleepUntilContinued();
      return;
    case SIGSTOP:
      // SIGSTOP cannot be caught, so nothing is given back here and armed_ keeps its value.
      steps_.push_back("{stop}");
      SleepUntilContinued();
      return;
    case SIGCONT:
      steps_.push_back("{continue}");
      // A port that is neither armed nor stopped has nothing to retake, so the continue leaves its
      // mark but raises no event.
      if (!armed_ && !stopped_) return;
      // The terminal is still taken after a SIGSTOP, so it is given back
      // first.
      if (armed_) Put(*give_back_, false);
      Put(*take_, true);
      armed_ = true;
      stopped_ = false;
      events_ |= kContinued;
      return;
    case SIGINT:
    case SIGQUIT:
      // While breaks do not end the process, both signals become a kBreak event; otherwise they
      // fall to the ending steps below.
      if (!break_ends_) {
        events_ |= kBreak;
        return;
      }
      break;
    default:
      if (Spares(sig)) return;
      break;
  }
  // The give-back is recorded ahead of the end mark, and is skipped if the terminal is not
  // currently taken.
  if (armed_) {
    armed_ = false;
    Put(*give_back_, false);
  }
  steps_.push_back("{end " + std::to_string(sig) + "}");
  ended_by_ = sig;
}

}  // namespace pc::testing
