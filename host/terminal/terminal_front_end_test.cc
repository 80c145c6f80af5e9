#include "host/terminal/terminal_front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "host/terminal/terminal_sequences.h"
#include "host/terminal/testing/program_runs.h"
#include "host/terminal/testing/scripted_port.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {
namespace {

using testing::Outcome;
using testing::ReadKey;
using testing::RunProgramOn;
using testing::ScriptedPort;
using testing::Show;
using testing::UntilQ;

// Checks for a key with INT 16h AH=01h. Returns whether one is waiting.
bool LookForKey(Machine& m) {
  Regs r;
  r.set_ah(0x01);
  m.Int(0x16, r);
  return !r.zf;
}

void Write(Machine& m, int handle, const std::string& text) {
  FileError error;
  m.dos().Write(handle, text, &error);
}

// A burst of 20 keys arrives in one write. Each check for a key takes the
// next key, in order, and the keys that the program never asked for stay
// in the terminal's queue for the shell. Since they were typed before the
// screen showed, they also keep the program from asking about the kitty
// protocol.
TEST(TerminalFrontEndTest, KeysTypedAheadAreTakenALookAtATime) {
  const std::string burst = "abcdefghij\x1b[Aklmnopqr";
  ScriptedPort port;
  port.SpeaksKitty().Type(burst);
  Outcome run = RunProgramOn(port, [](Machine& m, Outcome& r) {
    Show(m, "probe");
    // The first wait takes the terminal. From then on, a check for a key
    // reads from the terminal too.
    r.keys.push_back(ReadKey(m));
    for (int i = 0; i < 4; ++i) {
      if (!LookForKey(m)) return 1;
      r.keys.push_back(ReadKey(m));
    }
    return 0;
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys,
            (std::vector<uint16_t>{0x1E61, 0x3062, 0x2E63, 0x2064, 0x1265}));
  EXPECT_EQ(port.unread(), burst.substr(5));
  EXPECT_EQ(port.written().find(kKittyQuery), std::string::npos);
  EXPECT_TRUE(testing::SameModes(port.modes(), port.shell_modes()));
}

// When the keys are typed after the screen shows, the query comes first,
// at the wait that finds nothing typed, and its answer is not read as a
// key.
TEST(TerminalFrontEndTest, TheKittyQueryIsAskedAtAWaitWithNothingTyped) {
  ScriptedPort port;
  port.SpeaksKitty().At(10).Type("ab\x1b[113u");
  Outcome run = RunProgramOn(port, UntilQ);
  EXPECT_EQ(run.status, 0);
  // Once the flags are pushed, kitty sends its own code for q.
  EXPECT_EQ(run.keys, (std::vector<uint16_t>{0x1E61, 0x3062, 0x1071}));
  std::string all = port.written();
  size_t query = all.find(kKittyQuery);
  ASSERT_NE(query, std::string::npos);
  EXPECT_LT(all.find("probe"), query);
  EXPECT_EQ(all.find(kKittyQuery, query + 1), std::string::npos);
  EXPECT_NE(all.find(kKittyPush, query), std::string::npos);
  EXPECT_NE(all.rfind(kKittyPop), std::string::npos);
}

// Esc and x are typed 300 ms apart while the program is busy after its
// first key. The program's BIOS calls let the front end see them arrive
// apart, so they are two keys when the program finally reads them. A
// program that calls nothing while it is busy leaves no way to tell them
// apart: the bytes count as having come together, as a terminal sends
// Alt-X.
TEST(TerminalFrontEndTest, AnEscTypedWhileTheProgramIsBusyStaysAKey) {
  for (bool calls : {true, false}) {
    ScriptedPort port;
    port.At(10).Type("a").At(200).Type("\x1b").At(500).Type("x").At(1500).Type(
        "q");
    Outcome run = RunProgramOn(port, [&](Machine& m, Outcome& r) {
      Show(m, "probe");
      r.keys.push_back(ReadKey(m));
      for (int i = 0; i < 100; ++i) {
        port.Pass(10);
        if (!calls) continue;
        Regs get_mode;
        get_mode.set_ah(0x0F);
        m.Int(0x10, get_mode);
      }
      return UntilQ(m, r);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.keys,
              calls ? (std::vector<uint16_t>{0x1E61, key::kEsc, 0x2D78, 0x1071})
                    : (std::vector<uint16_t>{0x1E61, 0x2D00, 0x1071}))
        << (calls ? "BIOS calls while busy" : "no calls while busy");
  }
}

TEST(TerminalFrontEndTest, ATooSmallWindowTakesNoKeyAndCtrlCEndsTheRun) {
  struct Case {
    const char* what;
    std::string keys;
    int status;
    std::vector<uint16_t> read;
  };
  const Case cases[] = {
      {"Ctrl-C", "x\x03y", 130, {}},
      {"Ctrl-\\", "x\x1cy", 130, {}},
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    port.Size(24, 80).At(10).Type(c.keys);
    Outcome run = RunProgramOn(port, UntilQ);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.keys, c.read) << c.what;
    EXPECT_EQ(port.err(), "") << c.what;
    EXPECT_EQ(port.unread(), "y") << c.what;
    EXPECT_NE(port.written().find("this program needs 80x25"),
              std::string::npos);
    EXPECT_TRUE(testing::SameModes(port.modes(), port.shell_modes()));
  }
  // Once the window is large enough, the program goes on with the keys
  // typed after the resize.
  ScriptedPort port;
  port.Size(24, 80).At(10).Type("x").At(20).Resize(25, 80).At(30).Type("aq");
  Outcome run = RunProgramOn(port, UntilQ);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys, (std::vector<uint16_t>{0x1E61, 0x1071}));
}

TEST(TerminalFrontEndTest, SuspendAndContinueRedrawAndKeepTheModes) {
  ScriptedPort port;
  port.SpeaksKitty().At(10).Signal(SIGTSTP).At(20).Signal(SIGCONT).At(30).Type(
      "q");
  Outcome run = RunProgramOn(port, UntilQ);
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> steps = port.steps();
  size_t stop = 0, shown_after = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i] == "{stop}") stop = i;
    if (stop > 0 && steps[i].find("probe") != std::string::npos) {
      shown_after = i;
    }
  }
  ASSERT_GT(stop, 2u);
  EXPECT_EQ(steps[stop - 1], "{shell}");
  EXPECT_EQ(steps[stop + 1], "{continue}");
  EXPECT_EQ(steps[stop + 2], "{program}");
  EXPECT_GT(shown_after, stop);
  std::string all = port.written();
  for (const char* pair : {"\x1b[?1;12;25;66;1035s|\x1b[?1;12;25;66;1035r",
                           "\x1b[>25u|\x1b[<u", "\x1b[?1049h|\x1b[?1049l"}) {
    std::string on(pair, std::string(pair).find('|'));
    std::string off(std::string(pair).substr(on.size() + 1));
    size_t ons = 0, offs = 0;
    for (size_t at = all.find(on); at != std::string::npos;
         at = all.find(on, at + 1)) {
      ++ons;
    }
    for (size_t at = all.find(off); at != std::string::npos;
         at = all.find(off, at + 1)) {
      ++offs;
    }
    EXPECT_EQ(ons, 2u) << on;
    EXPECT_EQ(offs, 2u) << off;
  }
  EXPECT_TRUE(testing::SameModes(port.modes(), port.shell_modes()));
}

TEST(TerminalFrontEndTest, ATerminatingSignalEndsTheRunWithTheTerminalBack) {
  for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGPIPE, SIGRTMIN}) {
    ScriptedPort port;
    port.At(10).Signal(sig);
    Outcome run = RunProgramOn(port, UntilQ);
    EXPECT_EQ(run.status, 128 + sig) << sig;
    EXPECT_EQ(port.ended_by(), sig);
    EXPECT_EQ(port.err(), "");
    std::vector<std::string> steps = port.steps();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.back(), "{end " + std::to_string(sig) + "}");
    EXPECT_EQ(steps[steps.size() - 2], "{shell}");
    EXPECT_NE(steps[steps.size() - 3].find("\x1b[>4m\x1b[0 q\x1b]112\x07"),
              std::string::npos);
    EXPECT_TRUE(testing::SameModes(port.modes(), port.shell_modes()));
  }
  // The same holds for input from a pipe, with nothing to give back.
  ScriptedPort piped;
  piped.Terminal(0, false).At(10).Signal(SIGTERM);
  EXPECT_EQ(RunProgramOn(piped, UntilQ).status, 128 + SIGTERM);
  EXPECT_EQ(piped.steps(), std::vector<std::string>{"{end 15}"});
}

// SIGINT and SIGQUIT become the program's Ctrl-Break once it has a handler
// of its own, and a typed Ctrl-Break (F12) does the same.
TEST(TerminalFrontEndTest, InterruptsBecomeCtrlBreakWithTheProgramsHandler) {
  ScriptedPort port;
  port.At(10)
      .Signal(SIGINT)
      .At(20)
      .Type("\x1b[24~")
      .At(30)
      .Signal(SIGQUIT)
      .At(40)
      .Type("q");
  int breaks = 0;
  Outcome run = RunProgramOn(port, [&](Machine& m, Outcome& r) {
    FarPtr handler = m.InstallRoutine([&] { ++breaks; });
    m.PokeWord(VectorAddress(0x1B), handler.offset);
    m.PokeWord(FarPtr{static_cast<uint16_t>(VectorAddress(0x1B).offset + 2), 0},
               handler.segment);
    return UntilQ(m, r);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(breaks, 3);
  EXPECT_EQ(run.keys, (std::vector<uint16_t>{0, 0, 0, 0x1071}));
}

TEST(TerminalFrontEndTest, TheClosedTerminalEndsTheRun) {
  ScriptedPort port;
  port.At(10).Type("a").At(20).Close();
  Outcome run = RunProgramOn(port, UntilQ);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.keys, std::vector<uint16_t>{0x1E61});
  EXPECT_EQ(port.err(), "prog: the terminal was closed\n");
  EXPECT_TRUE(testing::SameModes(port.modes(), port.shell_modes()));
}

// With standard input closed (the host opens /dev/null on it), there is no
// terminal and no key. Nothing is drawn, and the message says why the run
// ended.
TEST(TerminalFrontEndTest, ClosedStandardDescriptors) {
  ScriptedPort port;
  port.Terminal(0, false).Terminal(1, false).Terminal(2, false);
  Outcome run = RunProgramOn(port, [](Machine& m, Outcome& r) {
    Write(m, 1, "out\n");
    return UntilQ(m, r);
  });
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(port.out(), "out\n");
  EXPECT_EQ(port.err(),
            "prog: input ended while the program was waiting for a key\n");
  EXPECT_EQ(port.steps(), std::vector<std::string>{});
}

// The program's own output goes out after the terminal is given back.
// Messages to a terminal show their control characters, and a write to
// standard output that fails is reported after the run.
TEST(TerminalFrontEndTest, StreamsAfterTheTerminalIsGivenBack) {
  ScriptedPort port;
  port.FailStream(1, ENOSPC).At(10).Type("kq");
  Outcome run = RunProgramOn(port, [](Machine& m, Outcome& r) {
    Show(m, "probe");
    r.keys.push_back(ReadKey(m));
    Write(m, 2, "name \x1b[2J\n");
    Write(m, 1, "lost\n");
    return UntilQ(m, r);
  });
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(port.err(),
            "name ^[[2J\nprog: write error: No space left on device\n");
  std::vector<std::string> steps = port.steps();
  // The terminal is taken, given back for the message, taken again, and
  // given back at the end.
  size_t takes = 0, backs = 0;
  for (const std::string& s : steps) {
    takes += s == "{program}";
    backs += s == "{shell}";
  }
  EXPECT_EQ(takes, 2u);
  EXPECT_EQ(backs, 2u);
}

// A console program's screen lines stay readable after it ends. They are
// written on the normal screen or, without an alternate screen, left where
// they are with the cursor below them.
TEST(TerminalFrontEndTest, AConsoleProgramsLastLinesStay) {
  auto console = [](Machine& m, Outcome& r) {
    for (char c : std::string("first\r\nsecond")) {
      Regs t;
      t.set_ah(0x0E);
      t.set_al(static_cast<uint8_t>(c));
      m.Int(0x10, t);
    }
    r.keys.push_back(ReadKey(m));
    return 0;
  };
  ScriptedPort xterm;
  xterm.At(10).Type("q");
  RunProgramOn(xterm, console, true);
  std::vector<std::string> steps = xterm.steps();
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[steps.size() - 2], "{shell}");
  EXPECT_EQ(steps.back(), "first\nsecond\n");

  ScriptedPort vt100;
  vt100.Term("vt100").At(10).Type("q");
  RunProgramOn(vt100, console, true);
  steps = vt100.steps();
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.back(), "\n");
  EXPECT_EQ(steps[steps.size() - 2], "{shell}");
  EXPECT_NE(steps[steps.size() - 3].rfind("\x1b[2;1H"), std::string::npos);
}

// Without a terminal, a console program's screen rows go to standard
// output as the teletype leaves them, with the unfinished last row at the
// end.
TEST(TerminalFrontEndTest, AConsoleProgramsRowsWithoutATerminal) {
  ScriptedPort port;
  port.Terminal(0, false).Terminal(1, false).Type("y\n");
  Outcome run = RunProgramOn(
      port,
      [](Machine& m, Outcome& r) {
        for (char c : std::string("first\r\n" + std::string(80, '=') +
                                  "second\r\nprompt> ")) {
          Regs t;
          t.set_ah(0x0E);
          t.set_al(static_cast<uint8_t>(c));
          m.Int(0x10, t);
        }
        r.keys.push_back(ReadKey(m));
        return 0;
      },
      true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(port.out(),
            "first\n" + std::string(80, '=') + "\nsecond\nprompt>\n");
}

// What the program writes to its streams reaches a terminal with its
// control characters made visible, and a file or pipe unchanged. Text in
// an attribute reaches a terminal in the screen's look, and a file as
// plain text.
TEST(TerminalFrontEndTest, StreamsOnTerminalsAndFiles) {
  for (bool terminal : {true, false}) {
    ScriptedPort port;
    port.Terminal(1, terminal).Terminal(2, terminal).At(10).Type("q");
    RunProgramOn(port, [](Machine& m, Outcome& r) {
      Write(m, 1, "a\x1b[2Jb\n");
      Write(m, 2,
            "\x07"
            "c\n");
      FileError error;
      m.dos().WriteInAttribute(1, "\xDB", 0x1F, &error);
      return UntilQ(m, r);
    });
    if (terminal) {
      EXPECT_EQ(port.out(),
                "a^[[2Jb\n\x1b(B\x1b[m\x1b[38;5;231m\x1b[48;5;19m\u2588"
                "\x1b(B\x1b[m");
      EXPECT_EQ(port.err(), "^Gc\n");
    } else {
      EXPECT_EQ(port.out(), "a\x1b[2Jb\n\xDB");
      EXPECT_EQ(port.err(),
                "\x07"
                "c\n");
    }
    // The screen is on the terminal anyway.
    EXPECT_NE(port.written().find("probe"), std::string::npos) << terminal;
  }
}

// With NO_COLOR, text in an attribute on a terminal gets the monochrome
// display's rendition (bright, for 1Fh and 0Fh alike) and no colour.
TEST(TerminalFrontEndTest, NoColourWritesAttributesWithoutColours) {
  for (bool terminal_input : {true, false}) {
    ScriptedPort port;
    port.Terminal(0, terminal_input).Terminal(1, true).At(10).Type("q");
    RunProgramOn(
        port,
        [](Machine& m, Outcome& r) {
          FileError error;
          m.dos().WriteInAttribute(1, "\xDB", 0x1F, &error);
          m.dos().WriteInAttribute(1, "x", 0x0F, &error);
          return UntilQ(m, r);
        },
        false, true);
    EXPECT_EQ(port.out(),
              "\x1b(B\x1b[m\x1b[1m\u2588\x1b(B\x1b[m"
              "\x1b(B\x1b[m\x1b[1mx\x1b(B\x1b[m")
        << terminal_input;
  }
}

// Input that is not a terminal is read as script lines, one key for each
// wait. A check for a key finds none waiting, so no discard swallows a
// line.
TEST(TerminalFrontEndTest, PipedInputGivesAKeyAWait) {
  ScriptedPort port;
  port.Terminal(0, false).Type("ab\r\n");
  Outcome run = RunProgramOn(port, [](Machine& m, Outcome& r) {
    for (int i = 0; i < 3; ++i) {
      if (LookForKey(m)) return 1;
      r.keys.push_back(ReadKey(m));
    }
    return 0;
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys, (std::vector<uint16_t>{0x1E61, 0x3062, key::kEnter}));
  EXPECT_EQ(port.steps(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// Waits for ms milliseconds with INT 15h AH=86h.
void Idle(Machine& m, uint32_t ms) {
  Regs r;
  r.set_ah(0x86);
  const uint32_t us = ms * 1000;
  r.cx = static_cast<uint16_t>(us >> 16);
  r.dx = static_cast<uint16_t>(us & 0xFFFF);
  m.Int(0x15, r);
}

// A program that retries something every 50 ms and checks the keyboard
// between tries, until a key comes or the tries run out. Returns 1 if they
// ran out.
int RetriesUntilAKey(Machine& m, Outcome& run, int tries) {
  for (int i = 0; i < tries; ++i) {
    if (LookForKey(m)) {
      run.keys.push_back(ReadKey(m));
      return 0;
    }
    Idle(m, 50);
  }
  return 1;
}

// Returns whether the port's record has a write that contains text after
// the first continue.
bool RedrawnAfterContinue(const ScriptedPort& port, const std::string& text) {
  const std::vector<std::string>& steps = port.steps();
  auto it = std::find(steps.begin(), steps.end(), "{continue}");
  for (; it != steps.end(); ++it) {
    if (it->find(text) != std::string::npos) return true;
  }
  return false;
}

// While the program idles with the screen shown, a stop and a continue
// redraw the screen at once, within the idle, and not at the next check
// for a key or wait. A typed key ends the idle and is delivered.
TEST(TerminalFrontEndTest, AnIdleTakesKeysAndRedrawsAfterAContinue) {
  ScriptedPort port;
  port.Type("a").At(100).Signal(SIGTSTP).At(200).Signal(SIGCONT).At(1000).Type(
      "k");
  bool redrawn_in_idle = false;
  int idle_ended_at = 0;
  Outcome run = RunProgramOn(port, [&](Machine& m, Outcome& r) {
    Show(m, "probe");
    r.keys.push_back(ReadKey(m));  // The screen is shown at this wait.
    Show(m, "waits");
    Idle(m, 5000);
    idle_ended_at = port.now_ms();
    redrawn_in_idle = RedrawnAfterContinue(port, "waits");
    return RetriesUntilAKey(m, r, 1);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(redrawn_in_idle);
  EXPECT_EQ(idle_ended_at, 1000);
  EXPECT_EQ(run.keys, (std::vector<uint16_t>{0x1E61, 0x256B}));
}

// A program that never showed the screen (such as a command on files)
// idles without reading the terminal, so what is typed stays for the
// shell.
TEST(TerminalFrontEndTest, AnIdleWithoutTheScreenReadsNothing) {
  ScriptedPort port;
  port.Type("x");
  Outcome run = RunProgramOn(
      port, [](Machine& m, Outcome& r) { return RetriesUntilAKey(m, r, 4); });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(port.unread(), "x");
  EXPECT_EQ(port.now_ms(), 200);
}

}  // namespace
}  // namespace pc
