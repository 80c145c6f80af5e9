// Tests setup --show, --set and --select on files in memory: the lines
// shown, the entries set and refused, the files written as the dialogue
// writes them, and the messages and statuses of every failure.
#include "setup/spec_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "setup/testing/commands.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::DefaultFile;
using testing::Join;
using testing::kDefaultLines;
using testing::LinesOf;
using testing::Outcome;
using testing::RunCommand;

// Returns value line n of the defaults with another value, and with "*"
// when the line is fixed.
std::string Line(int n, const std::string& value, bool fixed = false) {
  const std::string& line = kDefaultLines[n - 1];
  return value + (fixed ? " *" : " ;") + line.substr(line.find(" ; ") + 2);
}

// Returns a whole file: the default value lines with some of them replaced
// (by line number), the two empty lines of the key section, then these key
// lines, and 1Ah.
std::string File(const std::map<int, std::string>& lines,
                 const std::vector<std::string>& keys = {}) {
  std::vector<std::string> all = kDefaultLines;
  for (const auto& [n, text] : lines) all[n - 1] = text;
  all.push_back("");
  all.push_back("");
  all.insert(all.end(), keys.begin(), keys.end());
  return Join(all) + "\x1a";
}

// HOST.SPC of the README: block mode at 9600 baud, odd parity, no null
// suppress, and XOFF at the end of a message.
const std::map<int, std::string> kHost = {
    {1, Line(1, "9600")}, {2, Line(2, "Y")}, {4, Line(4, "1")},
    {7, Line(7, "Y")},    {9, Line(9, "N")}, {10, Line(10, "4")}};

std::map<int, std::string> With(std::map<int, std::string> lines,
                                const std::map<int, std::string>& more) {
  for (const auto& [n, text] : more) lines[n] = text;
  return lines;
}

// F1 sends AB, and Shift-F3 sends LOGON and <SEND>.
const std::vector<std::string> kTwoKeys = {
    "59 65 66 ", "86 76 79 71 79 78 230 ", "<F1> produces: AB",
    "<Shift-F3> produces: LOGON<SEND>"};

const std::vector<std::string> kHostShown = {
    "line_speed=9600",   "block_mode=Y",      "half_duplex=Y",
    "parity=1",          "stop_bits=1",       "auto_new_line=Y",
    "auto_line_feed=Y",  "carriage_return=Y", "null_suppress=N",
    "end_of_message=4",  "scrolling=Y",       "prompt_char=0",
    "xon_xoff=N",        "change_entries=N",  "modify_keys=N",
    "save_file_name=NUL"};

std::vector<std::string> Plus(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

TEST(ShowTest, PrintsTheValuesInFileOrderThenTheKeyDefinitions) {
  testing::SetupRig rig;
  rig.files.Put("HOST.SPC",
                File(With(kHost, {{4, Line(4, "1", true)}}), kTwoKeys));
  const Outcome show = RunCommand(rig, {"--show", "HOST.SPC"});
  EXPECT_EQ(show.status, 0);
  std::vector<std::string> expected = kHostShown;
  expected[3] = "parity=1*";
  EXPECT_EQ(LinesOf(show.out),
            Plus(expected, {"key.F1=AB", "key.Shift-F3=LOGON\\xE6"}));
  EXPECT_EQ(show.err, "");
  // There is no dialogue, and no file is written.
  EXPECT_EQ(rig.transcript(), "");
  EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"HOST.SPC"});
}

TEST(ShowTest, ShowsWhatTheLoaderMakesOfALineAndSaysSo) {
  testing::SetupRig rig;
  rig.files.Put("ODD.SPC",
                File({{1, "  96000\t;"}, {2, "y*"}, {16, "A*B"}}, {"59 300 "}));
  const Outcome show = RunCommand(rig, {"--show", "ODD.SPC"});
  EXPECT_EQ(show.status, 0);
  std::vector<std::string> lines = LinesOf(show.out);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "line_speed=9600");
  EXPECT_EQ(lines[1], "block_mode=Y*");
  EXPECT_EQ(lines[15], "save_file_name=A\\x2AB");
  EXPECT_EQ(lines[16], "key.F1=,");
  EXPECT_EQ(show.err,
            "termsetup: ODD.SPC:1: warning: \"96000\" is read as 9600 for "
            "\"Line Speed (Baud Rate) to be used?\", and the question is "
            "asked\n"
            "termsetup: ODD.SPC:19: warning: \"300\" is stored as 44; the "
            "line reads as \"59 44\"\n");
}

// A file that the commands cannot work on. Each command reports it in the
// same way, writes nothing and ends with the same status (--set creates a
// missing file instead).
TEST(CommandsTest, AFileThatDoesNotLoadIsNotWorkedOn) {
  struct Case {
    const char* name;
    std::function<void(testing::SetupRig&, int loadOpen)> prepare;
    int status;
    std::string err;
  };
  const std::string notValid =
      "termsetup: F.SPC: not a valid specification file\n";
  const Case cases[] = {
      {"Directory",
       [](testing::SetupRig& r, int) { r.files.AddDirectory("F.SPC"); }, 1,
       "termsetup: F.SPC: is a directory\n"},
      // The open of the load fails; --set opens the file for its lock
      // first.
      {"CannotBeRead",
       [](testing::SetupRig& r, int loadOpen) {
         r.files.Put("F.SPC", DefaultFile());
         r.faults.FailAt(pc::FileOp::kOpen, loadOpen, pc::FileError::kBadName);
       },
       1, "termsetup: F.SPC: cannot be opened: Not a valid filename\n"},
      {"ParityFive",
       [](testing::SetupRig& r, int) {
         r.files.Put("F.SPC", File({{4, Line(4, "5")}}));
       },
       3,
       "termsetup: F.SPC:4: \"5\" is not allowed for \"Parity? (1=Odd 2=Even "
       "3=Mark 4=Space)\" (allowed: 1, 2, 3, 4)\n" +
           notValid},
      {"EndsEarly",
       [](testing::SetupRig& r, int) {
         r.files.Put("F.SPC", testing::FirstLines(6));
       },
       3,
       "termsetup: F.SPC:7: the file ends before the value for \"Automatic "
       "Line Feed? (Y=Yes N=No)\" (value line 7 of 16)\n" +
           notValid},
      {"EmptySelection",
       [](testing::SetupRig& r, int) {
         r.files.Put("F.SPC", std::string("\0\r\n\x1a", 4));
       },
       3, "termsetup: F.SPC: the empty selection\n" + notValid},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"--show", "F.SPC"},
      {"--set", "parity=1", "F.SPC"},
      {"--select", "F.SPC"}};
  for (const Case& c : cases) {
    for (const std::vector<std::string>& args : commands) {
      SCOPED_TRACE(std::string(c.name) + " " + args[0]);
      testing::SetupRig rig;
      c.prepare(rig, args[0] == "--set" ? 2 : 1);
      const std::vector<std::string> before = rig.files.Names();
      const std::string bytes = rig.files.GetText("F.SPC");
      const Outcome outcome = RunCommand(rig, args);
      EXPECT_EQ(outcome.status, c.status);
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(outcome.err, c.err);
      EXPECT_EQ(rig.files.Names(), before);
      EXPECT_EQ(rig.files.GetText("F.SPC"), bytes);
    }
  }
  // When the file is not there, only --set goes on, with a new file.
  testing::SetupRig rig;
  for (const char* mode : {"--show", "--select"}) {
    const Outcome outcome = RunCommand(rig, {mode, "F.SPC"});
    EXPECT_EQ(outcome.status, 1) << mode;
    EXPECT_EQ(outcome.err,
              "termsetup: F.SPC: cannot be opened: File not found\n")
        << mode;
  }
  EXPECT_TRUE(rig.files.Names().empty());
}

// Each case starts from DefaultFile() as A.SPC (or from no file) and sets
// the entries.
struct SetCase {
  const char* name;
  bool exists;
  std::string file;  // A.SPC before the command, when it exists.
  std::vector<std::string> entries;
  std::string written;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetEntryTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetEntryTest, WritesTheFileAsTheDialogueWould) {
  const SetCase& c = GetParam();
  testing::SetupRig rig;
  if (c.exists) rig.files.Put("A.SPC", c.file);
  std::vector<std::string> args = {"--set"};
  args.insert(args.end(), c.entries.begin(), c.entries.end());
  args.push_back("A.SPC");
  const Outcome set = RunCommand(rig, args);
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.out, "");
  EXPECT_EQ(set.err, "");
  EXPECT_EQ(rig.files.GetText("A.SPC"), c.written);
  EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"});
  EXPECT_EQ(rig.transcript(), "");
}

const std::string kCharacterModeHalf =
    File({{3, Line(3, "N")}, {6, Line(6, "N")}, {7, Line(7, "N")}});

INSTANTIATE_TEST_SUITE_P(
    Entries, SetEntryTest,
    ::testing::Values(
        SetCase{"NewFileAsCreate", false, "", {"parity=2"}, DefaultFile()},
        SetCase{"NewHostSpc",
                false,
                "",
                {"line_speed=9600", "block_mode=Y", "parity=1",
                 "null_suppress=N", "end_of_message=4"},
                File(kHost)},
        // In block mode, half duplex and automatic new line are Y.
        SetCase{"BlockModeSetsHalfDuplexAndNewLine",
                true,
                kCharacterModeHalf,
                {"block_mode=Y"},
                File({{2, Line(2, "Y")}, {7, Line(7, "N")}})},
        SetCase{
            "NamedValuesStayAsNamed",
            true,
            kCharacterModeHalf,
            {"half_duplex=n", "block_mode=y"},
            File({{2, Line(2, "Y")}, {3, Line(3, "N")}, {7, Line(7, "N")}})},
        SetCase{"BlanksCaseLeadingZerosAndMarkers",
                true,
                File({{5, Line(5, "2", true)}, {11, Line(11, "N", true)}}),
                {"PARITY= 4 ", "Line_Speed=\t0001200", "xon_xoff=y *",
                 "stop_bits=2", "prompt_char=65*"},
                File({{1, Line(1, "1200")},
                      {4, Line(4, "4")},
                      {5, Line(5, "2")},
                      {11, Line(11, "N", true)},
                      {12, Line(12, "65", true)},
                      {13, Line(13, "Y", true)}})},
        SetCase{"FileName",
                true,
                DefaultFile(),
                {"save_file_name=C:\\\\X\\x2A.SPC*"},
                File({{16, Line(16, "C:\\X*.SPC", true)}})},
        // A new definition goes to the end, where Add in the menu puts it.
        SetCase{"ReplacesAndAddsDefinitions",
                true,
                File(kHost, kTwoKeys),
                {"key.F1=\\\\\\x0D", "key.4Ch=\\.", "key.<Back Tab>=a b"},
                File(kHost, {"86 76 79 71 79 78 230 ", "59 92 13 ", "76 ",
                             "15 97 32 98 ", "<Back Tab> produces: a b",
                             "<F1> produces: \\<NEW LINE>",
                             "<NO-OP> produces no function.",
                             "<Shift-F3> produces: LOGON<SEND>"})},
        SetCase{"RemovesDefinitions",
                true,
                File(kHost, kTwoKeys),
                {"key.F1=", "key.F9="},
                File(kHost, {"86 76 79 71 79 78 230 ",
                             "<Shift-F3> produces: LOGON<SEND>"})},
        // Every definition of the key is removed, so that the new one
        // counts.
        SetCase{"TwoDefinitionsOfOneKey",
                true,
                File({}, {"59 65 ", "60 66 ", "59 67 "}),
                {"key.F1=D"},
                File({}, {"60 66 ", "59 68 ", "<F1> produces: D",
                          "<F2> produces: B"})}));

TEST(SetTest, BadEntriesAreRefusedAndNothingIsWritten) {
  const std::string tooLong(510, 'x');
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"colour=1"}, "colour=1: no such name"},
      {{"parity"}, "parity: not NAME=VALUE"},
      {{"=1"}, "=1: not NAME=VALUE"},
      {{"parity=5"},
       "parity=5: not allowed for \"Parity? (1=Odd 2=Even 3=Mark 4=Space)\" "
       "(allowed: 1, 2, 3, 4)"},
      {{"parity="},
       "parity=: no value for \"Parity? (1=Odd 2=Even 3=Mark 4=Space)\" "
       "(allowed: 1, 2, 3, 4)"},
      {{"parity=*"},
       "parity=*: no value for \"Parity? (1=Odd 2=Even 3=Mark 4=Space)\" "
       "(allowed: 1, 2, 3, 4)"},
      {{"line_speed=96000"},
       "line_speed=96000: not allowed for \"Line Speed (Baud Rate) to be "
       "used?\" (allowed: 110, 150, 200, 300, 600, 1200, 1800, 2400, 4800, "
       "9600)"},
      {{"line_speed=9600x"},
       "line_speed=9600x: not allowed for \"Line Speed (Baud Rate) to be "
       "used?\" (allowed: 110, 150, 200, 300, 600, 1200, 1800, 2400, 4800, "
       "9600)"},
      {{"prompt_char=128"},
       "prompt_char=128: not allowed for \"Prompt Character from Host? "
       "(0=none)\" (allowed: 0 to 127)"},
      {{"block_mode=yes"},
       "block_mode=yes: not allowed for \"Block Mode? (Y=Block N=Character)\" "
       "(allowed: Y, N, y, n)"},
      {{"save_file_name=A B"},
       "save_file_name=A B: not allowed for \"To save specification values "
       "enter filename\" (allowed: 1 to 40 characters without a blank)"},
      {{"save_file_name=" + std::string(41, 'N')},
       "save_file_name=" + std::string(41, 'N') +
           ": not allowed for \"To save specification values enter "
           "filename\" (allowed: 1 to 40 characters without a blank)"},
      {{"parity=1", "PARITY=2"}, "PARITY=2: given more than once"},
      {{"key.F1=a", "key.3bh=b"}, "key.3bh=b: given more than once"},
      {{"key.F13=a"}, "key.F13=a: no such key"},
      {{"key.F1=\\q"},
       "key.F1=\\q: a \\ starts \\\\ or \\x and two hexadecimal digits"},
      {{"key.F1=\\xFE"},
       "key.F1=\\xFE: \\xFE cannot be stored: a definition holds the codes "
       "00h to FCh"},
      // F2 keeps its 4 bytes, and 2 + 510 more do not fit in 511.
      {{"key.F1=" + tooLong},
       "key.F1=" + tooLong +
           ": the key definitions would take 516 bytes; the table holds 511"},
  };
  for (const auto& [entries, message] : cases) {
    testing::SetupRig rig;
    const std::string file = File(kHost, {"60 65 66 ", "<F2> produces: AB"});
    rig.files.Put("A.SPC", file);
    std::vector<std::string> args = {"--set", "scrolling=N"};
    args.insert(args.end(), entries.begin(), entries.end());
    args.push_back("A.SPC");
    const Outcome set = RunCommand(rig, args);
    EXPECT_EQ(set.status, 1) << message;
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(set.err, "termsetup: " + message + "\n");
    EXPECT_EQ(rig.files.GetText("A.SPC"), file) << message;
    EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"});
  }
  // Every bad entry gets its line, in the order given.
  testing::SetupRig rig;
  const Outcome set =
      RunCommand(rig, {"--set", "stop_bits=3", "parity=2", "x=1", "N.SPC"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err,
            "termsetup: stop_bits=3: not allowed for \"Stop Bits? (1 or 2)\" "
            "(allowed: 1, 2)\n"
            "termsetup: x=1: no such name\n");
  EXPECT_TRUE(rig.files.Names().empty());
}

TEST(SetTest, ADefinitionFitsTheTableToItsLastByte) {
  testing::SetupRig rig;
  // 2 + 509 codes make 511 bytes, the most that a loaded table holds.
  const Outcome set =
      RunCommand(rig, {"--set", "key.F1=" + std::string(509, 'x'), "A.SPC"});
  EXPECT_EQ(set.status, 0) << set.err;
  std::string codes;
  for (int i = 0; i < 509; ++i) codes += "120 ";
  EXPECT_EQ(
      rig.files.GetText("A.SPC"),
      File({}, {"59 " + codes, "<F1> produces: " + std::string(509, 'x')}));
  const Outcome show = RunCommand(rig, {"--show", "A.SPC"});
  EXPECT_EQ(show.err, "");
  EXPECT_EQ(LinesOf(show.out).back(), "key.F1=" + std::string(509, 'x'));
}

// A write that fails leaves the old file as it was, and no new file.
TEST(SetTest, AFailedWriteKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::function<void(pc::FaultyFileSystem&)> fault;
    std::string reason;
  };
  const Case cases[] = {
      {"DiskFull", [](pc::FaultyFileSystem& f) { f.LimitSpace(100); },
       "Diskette full"},
      {"RenameFails",
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kRename, 1, pc::FileError::kHardData);
       },
       "Diskette full"},
      // A rename that is refused for lack of permission (in a sticky
      // folder, or of an append-only file) is not reported as a full disk.
      {"RenameRefused",
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kRename, 1, pc::FileError::kProtected);
       },
       "FILE ERROR"},
      // The open of the lock is the first, the open of the load the
      // second, and the open of the new file beside the name the third.
      {"NewFileRefused",
       [](pc::FaultyFileSystem& f) {
         f.FailAt(pc::FileOp::kOpen, 3, pc::FileError::kProtected);
       },
       "FILE ERROR"},
  };
  for (const Case& c : cases) {
    testing::SetupRig rig;
    rig.files.Put("A.SPC", File(kHost, kTwoKeys));
    c.fault(rig.faults);
    const Outcome set = RunCommand(rig, {"--set", "parity=3", "A.SPC"});
    EXPECT_EQ(set.status, kWriteFailedStatus) << c.name;
    EXPECT_EQ(set.err,
              "termsetup: A.SPC: cannot be written: " + c.reason + "\n")
        << c.name;
    EXPECT_TRUE(rig.faults.fault_hit()) << c.name;
    EXPECT_EQ(rig.files.GetText("A.SPC"), File(kHost, kTwoKeys)) << c.name;
    EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"A.SPC"}) << c.name;
  }
}

// Files that Select takes, spaced and marked in every way that the loader
// allows.
const std::vector<std::string> kSelectable = {
    File(kHost, kTwoKeys),
    File({{1, "  1200*   whatever"},
          {2, "\tn ;"},
          {4, "3*"},
          {12, "65 * Prompt"},
          {16, "C:\\SPECS\\X.SPC*"}},
         {"59  65\t66", "", "60 67"}),
    Join(kDefaultLines),
};

// Select in the dialogue and --select write the same ZU$$ZI.SET, also when
// the write fails. A failed specification leaves the empty selection, and
// when that fails too, the old selection stays.
TEST(SelectTest, WritesWhatMenuChoiceOneWrites) {
  const std::function<void(pc::FaultyFileSystem&)> faults[] = {
      [](pc::FaultyFileSystem&) {},
      [](pc::FaultyFileSystem& f) { f.LimitSpace(40); },
      [](pc::FaultyFileSystem& f) { f.LimitSpace(2); },
      [](pc::FaultyFileSystem& f) {
        f.FailAt(pc::FileOp::kRename, 1, pc::FileError::kProtected);
      },
  };
  for (size_t f = 0; f < std::size(faults); ++f) {
    for (size_t i = 0; i < kSelectable.size(); ++i) {
      SCOPED_TRACE("file " + std::to_string(i) + ", fault " +
                   std::to_string(f));
      testing::SetupRig menu;
      menu.files.Put("S.SPC", kSelectable[i]);
      menu.files.Put("ZU$$ZI.SET", "old");
      faults[f](menu.faults);
      menu.Answer({"1", "S.SPC"});
      pc::RunResult run = menu.RunProgram();
      ASSERT_TRUE(run.completed);
      const bool failed = menu.faults.fault_hit();
      EXPECT_EQ(failed, f != 0);

      testing::SetupRig command;
      command.files.Put("S.SPC", kSelectable[i]);
      command.files.Put("ZU$$ZI.SET", "old");
      faults[f](command.faults);
      const Outcome select = RunCommand(command, {"--select", "S.SPC"});
      EXPECT_EQ(select.status, failed ? kWriteFailedStatus : 0);
      EXPECT_EQ(select.out, "");
      // A rename refused for lack of permission is not reported as a full
      // disk.
      const std::string reason = f == 3 ? "FILE ERROR" : "Diskette full";
      EXPECT_EQ(
          select.err,
          failed ? "termsetup: ZU$$ZI.SET: cannot be written: " + reason + "\n"
                 : "");
      EXPECT_EQ(command.files.GetText("ZU$$ZI.SET"),
                menu.files.GetText("ZU$$ZI.SET"));
      EXPECT_EQ(command.files.Names(), menu.files.Names());
    }
  }
}

}  // namespace
}  // namespace setup
