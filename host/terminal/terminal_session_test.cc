#include "host/terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "host/terminal/terminal_sequences.h"
#include "host/terminal/testing/byte_count.h"
#include "host/terminal/testing/scripted_port.h"
#include "host/terminal/testing/signal_testing.h"
#include "pc/front_end.h"

namespace pc {
namespace {

using testing::ScriptedPort;

// What each terminal gets when it is taken, when it is given back after a
// screen with a cursor, and when a signal gives it back. The give-back
// after a screen resets the cursor style that the screen set to the
// user's (DECSCUSR 0), and resets the cursor's colour where the
// description can. On a terminal without an alternate screen, the give-back
// leaves the cursor at the screen's cursor (row 3, column 5), and a
// signal's give-back leaves it at the bottom row. The DEC modes that the
// session changes are saved first and restored last.
struct Sequences {
  const char* term;
  std::string take;
  std::string give_back;
  std::string signal_give_back;
};

const std::string kSave = "\x1b[?1;12;25;66;1035s";
const std::string kRestore = "\x1b[?1;12;25;66;1035r";
const std::string kExtrasOn = "\x1b[>4;2m\x1b[?1035l";
// Resets modifyOtherKeys to the user's setting.
const std::string kExtrasOff = "\x1b[>4m";
const std::string kStyleReset = "\x1b[0 q";
const std::string kColourReset = "\x1b]112\x07";
const std::string kXtermBack = kColourReset +
                               "\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[?1l\x1b>"
                               "\x1b[?1049l\x1b[23;0;0t" +
                               kRestore;

const Sequences kXterm{
    "xterm-256color",
    kSave + "\x1b[?1049h\x1b[22;0;0t\x1b[?1h\x1b=" + kExtrasOn,
    kExtrasOff + kStyleReset + kXtermBack,
    kExtrasOff + kStyleReset + kXtermBack};
const Sequences kTmux{
    "tmux-256color", kSave + "\x1b[?1049h\x1b(B\x1b)0\x1b[?1h\x1b=" + kExtrasOn,
    kExtrasOff + kStyleReset + kColourReset +
        "\x1b[m\x0f\x1b[34h\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l" + kRestore,
    kExtrasOff + kStyleReset + kColourReset +
        "\x1b[m\x0f\x1b[34h\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l" + kRestore};
const Sequences kVt100{
    "vt100", kSave + "\x1b(B\x1b)0\x1b[?1h\x1b=" + kExtrasOn,
    kExtrasOff + "\x1b[m\x0f\x1b[?1l\x1b>\x1b[4;6H" + kRestore,
    kExtrasOff + "\x1b[m\x0f\x1b[?1l\x1b>\x1b[25;1H" + kRestore};
// The description has no smkx, so DECKPAM and DECKPNM are used.
const Sequences kLinux{
    "linux", kSave + "\x1b)0\x1b=" + kExtrasOn,
    kExtrasOff + "\x1b[m\x0f\x1b[?25h\x1b[?0c\x1b>\x1b[4;6H" + kRestore,
    kExtrasOff + "\x1b[m\x0f\x1b[?25h\x1b[?0c\x1b>\x1b[25;1H" + kRestore};
const Sequences kAnsi{"ansi", kSave + "\x1b=" + kExtrasOn,
                      kExtrasOff + "\x1b[0;10m\x1b>\x1b[4;6H" + kRestore,
                      kExtrasOff + "\x1b[0;10m\x1b>\x1b[25;1H" + kRestore};

ScreenImage Screen(const std::string& text = "hello") {
  ScreenImage s;
  s.cells.assign(80 * 25, Cell{0x20, 0x07});
  for (size_t i = 0; i < text.size(); ++i) {
    s.cells[i] = Cell{static_cast<uint8_t>(text[i]), 0x1F};
  }
  s.cursor_row = 3;
  s.cursor_col = 5;
  return s;
}

// Returns the port's steps, with each drawing of the screen (a write that
// contains the screen's text) shown as "<screen>".
std::vector<std::string> Steps(ScriptedPort& port,
                               const std::string& text = "hello") {
  std::vector<std::string> steps = port.TakeSteps();
  for (std::string& s : steps) {
    if (s.find(text) != std::string::npos) s = "<screen>";
  }
  return steps;
}

using testing::Count;

// A session on a scripted port, for one terminal type.
struct Fixture {
  explicit Fixture(const char* term)
      : description((UseUtf8Locale(), std::string(term))),
        session(port, description) {}
  ScriptedPort port;
  TerminalDescription description;
  TerminalSession session;
  // Lets the script's signals happen and acts on their events, as the
  // front end does at its next check for a key.
  void Events(const ScreenImage& image) {
    unsigned events = port.TakeEvents();
    if (events & TerminalPort::kContinued) {
      session.Continued(image);
    } else if (events & TerminalPort::kResized) {
      session.Resized(image);
    }
  }
};

TEST(TerminalSessionTest, TakesAndGivesBackEachTerminal) {
  for (const Sequences& t : {kXterm, kTmux, kVt100, kLinux, kAnsi}) {
    Fixture f(t.term);
    ScreenImage screen = Screen();
    EXPECT_EQ(f.session.state(), TerminalSession::State::kNotTaken);
    ASSERT_TRUE(f.session.Show(screen));
    EXPECT_EQ(f.session.state(), TerminalSession::State::kTaken);
    // The modes come first, then the bytes, so that a process in the
    // background stops before it sends any byte.
    EXPECT_EQ(Steps(f.port),
              (std::vector<std::string>{"{program}", t.take, "<screen>"}))
        << t.term;
    // A signal would give back the same bytes.
    ASSERT_TRUE(f.port.armed_give_back().has_value());
    EXPECT_EQ(f.port.armed_give_back()->bytes, t.signal_give_back) << t.term;
    EXPECT_EQ(f.port.armed_take()->bytes, t.take) << t.term;
    // The same screen sends nothing more.
    f.session.Show(screen);
    EXPECT_EQ(Steps(f.port), std::vector<std::string>{}) << t.term;
    f.session.End(&screen, false);
    EXPECT_EQ(f.session.state(), TerminalSession::State::kGivenBack);
    std::vector<std::string> want = {t.give_back, "{shell}"};
    // Without an alternate screen, the latest screen is drawn first so that
    // it stays. Here it is on the terminal already.
    EXPECT_EQ(Steps(f.port), want) << t.term;
    EXPECT_TRUE(testing::SameModes(f.port.modes(), f.port.shell_modes()));
    EXPECT_FALSE(f.port.armed_give_back().has_value()) << t.term;
  }
}

TEST(TerminalSessionTest, KeypadInApplicationModeWhileTaken) {
  // The description's smkx and rmkx, or DECKPAM and DECKPNM where an ANSI
  // terminal's description has none (as for the Linux console and ansi).
  struct Term {
    const char* name;
    const char* on;
    const char* off;
  };
  for (const Term& term :
       {Term{"xterm-256color", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"},
        Term{"linux", "\x1b=", "\x1b>"}, Term{"ansi", "\x1b=", "\x1b>"}}) {
    Fixture f(term.name);
    f.session.Show(Screen());
    EXPECT_NE(f.port.written().find(term.on), std::string::npos) << term.name;
    f.port.TakeSteps();
    f.session.Show(Screen());
    EXPECT_EQ(Steps(f.port), std::vector<std::string>{}) << term.name;
    ScreenImage latest = Screen();
    f.session.Suspend(&latest);
    EXPECT_EQ(f.session.state(), TerminalSession::State::kSuspended);
    std::vector<std::string> back = f.port.TakeSteps();
    ASSERT_FALSE(back.empty());
    EXPECT_NE(back[back.size() - 2].find(term.off), std::string::npos)
        << term.name;
    f.session.Show(Screen());
    std::vector<std::string> again = f.port.TakeSteps();
    ASSERT_GE(again.size(), 2u);
    EXPECT_NE(again[1].find(term.on), std::string::npos) << term.name;
    EXPECT_NE(f.port.armed_give_back()->bytes.find(term.off), std::string::npos)
        << term.name;
  }
}

// A stop gives the terminal back, and the continue takes it again and
// draws the whole screen anew. xterm's one slot for mode 1035 and kitty's
// stack of flags stay balanced. This also holds for a stop that nothing
// catches (SIGSTOP), whose continue first gives back what is still taken.
TEST(TerminalSessionTest, StopAndContinueKeepTheModesBalanced) {
  const std::string push = "\x1b[>25u", pop = "\x1b[<u";
  const std::string take = kXterm.take + push;
  const std::string give_back = kExtrasOff + pop + kStyleReset + kXtermBack;
  struct Case {
    int stop;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {SIGTSTP,
       {give_back, "{shell}", "{stop}", "{continue}", "{program}", take,
        "<screen>"}},
      {SIGSTOP,
       {"{stop}", "{continue}", give_back, "{shell}", "{program}", take,
        "<screen>"}},
  };
  for (const Case& c : cases) {
    Fixture f("xterm-256color");
    f.session.UseKitty();
    f.port.Signal(c.stop).At(5).Resize(30, 100).Signal(SIGCONT);
    ScreenImage screen = Screen();
    f.session.Show(screen);
    Steps(f.port);
    f.Events(screen);
    EXPECT_EQ(Steps(f.port), c.want) << c.stop;
    // The screen is drawn at the current size, so the resize while the
    // process was stopped counts.
    int rows = 0, cols = 0;
    f.port.WindowSize(&rows, &cols);
    EXPECT_EQ(rows, 30);
    f.session.End(&screen, false);
    std::string all = f.port.written();
    EXPECT_EQ(Count(all, kSave), 2u) << c.stop;
    EXPECT_EQ(Count(all, kRestore), 2u) << c.stop;
    EXPECT_EQ(Count(all, push), 2u) << c.stop;
    EXPECT_EQ(Count(all, pop), 2u) << c.stop;
    EXPECT_TRUE(testing::SameModes(f.port.modes(), f.port.shell_modes()));
  }
}

// A signal that arrives while the terminal is being taken or given back
// acts once the step is complete, so it never finds the modes half set. (A
// give-back before the first drawing has no cursor style to reset.)
TEST(TerminalSessionTest, SignalsDuringATakeOrAGiveBackWaitForTheStep) {
  const std::string smcup = "\x1b[?1049h", rmcup = "\x1b[?1049l";
  const std::string unstyled = kExtrasOff + kXtermBack;
  struct Case {
    const char* what;
    std::string after;  // The signal arrives after the write holding this.
    int sig;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"stop in the take",
       smcup,
       SIGTSTP,
       {"{program}", kXterm.take, unstyled, "{shell}", "{stop}", "{continue}",
        "{program}", kXterm.take, "<screen>", "<screen>", kXterm.give_back,
        "{shell}"}},
      {"stop in the give-back",
       rmcup,
       SIGTSTP,
       {"{program}", kXterm.take, "<screen>", kXterm.give_back, "{shell}",
        "{stop}", "{continue}"}},
      {"terminating signal in the take",
       smcup,
       SIGTERM,
       {"{program}", kXterm.take, unstyled, "{shell}", "{end 15}"}},
  };
  for (const Case& c : cases) {
    Fixture f("xterm-256color");
    // The continue comes later than anything the session does.
    f.port.SignalAfterWrite(c.after, c.sig).At(100).Signal(SIGCONT);
    ScreenImage screen = Screen();
    f.session.Show(screen);
    f.Events(screen);
    f.session.End(&screen, false);
    EXPECT_EQ(Steps(f.port), c.want) << c.what;
    EXPECT_TRUE(testing::SameModes(f.port.modes(), f.port.shell_modes()))
        << c.what;
  }
}

TEST(TerminalSessionTest, EveryTerminatingSignalGivesTheTerminalBack) {
  for (int sig : testing::EndingSignals()) {
    Fixture f("xterm-256color");
    f.port.Signal(sig);
    ScreenImage screen = Screen();
    f.session.Show(screen);
    Steps(f.port);
    f.Events(screen);
    EXPECT_EQ(Steps(f.port),
              (std::vector<std::string>{kXterm.give_back, "{shell}",
                                        "{end " + std::to_string(sig) + "}"}))
        << strsignal(sig);
    EXPECT_EQ(f.port.ended_by(), sig);
    EXPECT_TRUE(testing::SameModes(f.port.modes(), f.port.shell_modes()));
  }
}

TEST(TerminalSessionTest, WithoutAnAlternateScreenTheLatestScreenStays) {
  Fixture f("vt100");
  ScreenImage screen = Screen();
  f.session.Show(screen);
  Steps(f.port);
  // When the terminal is given back for output while the program runs, its
  // newer screen stays, with the cursor at the screen's cursor.
  ScreenImage newer = Screen("newer");
  newer.cursor_row = 7;
  newer.cursor_col = 2;
  f.session.Suspend(&newer);
  EXPECT_EQ(Steps(f.port, "newer"),
            (std::vector<std::string>{
                "<screen>",
                kExtrasOff + "\x1b[m\x0f\x1b[?1l\x1b>\x1b[8;3H" + kRestore,
                "{shell}"}));
  // A resize moves the bottom row, where a signal leaves the cursor.
  f.port.Resize(30, 80);
  f.session.Show(newer);
  f.Events(newer);
  EXPECT_NE(f.port.armed_give_back()->bytes.find("\x1b[30;1H"),
            std::string::npos);
  Steps(f.port, "newer");
  // At the end of a console program, the cursor goes below its last text.
  ScreenImage text = Screen("newer");
  text.cells[4 * 80] = Cell{'x', 0x07};
  f.session.End(&text, true);
  std::vector<std::string> steps = Steps(f.port, "newer");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[1],
            kExtrasOff + "\x1b[m\x0f\x1b[?1l\x1b>\x1b[5;1H" + kRestore);
  EXPECT_EQ(steps[2], "{shell}");
  EXPECT_EQ(steps[3], "\n");
}

TEST(TerminalSessionTest, RefusedTerminalsGetNothing) {
  struct Case {
    std::optional<std::string> term;
    bool has_terminal;
    const char* reason;
  };
  const Case cases[] = {
      {"dumb", true,
       "cannot use the terminal type dumb: no cursor addressing or screen "
       "clear"},
      {"no-such-terminal", true,
       "cannot use the terminal type no-such-terminal"},
      {std::nullopt, true, "cannot use the terminal type (TERM is not set)"},
      {"xterm-256color", false, "cannot open the terminal"},
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    if (!c.has_terminal) port.NoTerminal();
    TerminalDescription description(c.term);
    TerminalSession session(port, description);
    try {
      session.Show(Screen());
      ADD_FAILURE() << c.reason << ": shown";
    } catch (const PowerOff& off) {
      EXPECT_EQ(off.status, 2);
      EXPECT_EQ(off.reason, c.reason);
    }
    EXPECT_EQ(port.steps(), std::vector<std::string>{}) << c.reason;
    EXPECT_EQ(session.state(), TerminalSession::State::kNotTaken);
  }
}

TEST(TerminalSessionTest, KittyFlagsArePushedOnceAnsweredAndPoppedOnce) {
  Fixture f("xterm-256color");
  ScreenImage screen = Screen();
  f.session.Show(screen);
  f.session.AskKeyboardProtocol();
  f.session.AskKeyboardProtocol();
  EXPECT_TRUE(f.session.asked());
  std::vector<std::string> steps = Steps(f.port);
  // The cursor is put back right after the query, in case a terminal takes
  // the query as a cursor movement.
  EXPECT_EQ(steps.back(), std::string(kKittyQuery) + "\x1b[4;6H");
  EXPECT_EQ(Count(f.port.written(), kKittyQuery), 1u);
  f.session.UseKitty();
  EXPECT_EQ(Steps(f.port), std::vector<std::string>{"\x1b[>25u"});
  EXPECT_NE(f.port.armed_give_back()->bytes.find(kExtrasOff + "\x1b[<u"),
            std::string::npos);
  EXPECT_EQ(f.port.armed_take()->bytes, kXterm.take + "\x1b[>25u");
  f.session.End(&screen, false);
  EXPECT_EQ(Count(f.port.written(), "\x1b[<u"), 1u);
}

TEST(TerminalSessionTest, ATooSmallWindowShowsWhyUntilItIsLargeEnough) {
  Fixture f("xterm-256color");
  f.port.Size(24, 80).Resize(25, 80);
  ScreenImage screen = Screen();
  EXPECT_FALSE(f.session.Show(screen));
  EXPECT_FALSE(f.session.fits());
  std::string shown = f.port.written();
  EXPECT_NE(shown.find("The terminal is 80x24; this program needs 80x25."),
            std::string::npos);
  EXPECT_NE(shown.find("Enlarge the window, or press Ctrl-C to quit."),
            std::string::npos);
  EXPECT_EQ(shown.find("hello"), std::string::npos);
  f.Events(screen);
  EXPECT_TRUE(f.session.fits());
  EXPECT_NE(f.port.written().find("hello"), std::string::npos);
}

TEST(ProgramModesTest, BytesAsTypedOneAtATime) {
  termios shell = ScriptedPort().shell_modes();
  termios t = ProgramModes(shell);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK), 0u);
  EXPECT_EQ(t.c_oflag & ONLCR, 0u);
  EXPECT_NE(t.c_oflag & OPOST, 0u);
  EXPECT_NE(t.c_lflag & NOFLSH, 0u);
  EXPECT_EQ(t.c_cc[VMIN], 1);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_EQ(t.c_cflag, shell.c_cflag);
}

}  // namespace
}  // namespace pc
