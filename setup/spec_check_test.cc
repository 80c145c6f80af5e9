// setup --check on specification files in memory: every problem the loader
// meets as FILE:LINE: lines, a summary for each good file, and no file
// written.
#include "setup/spec_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/run.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::DefaultFile;
using testing::FirstLines;
using testing::Join;
using testing::kDefaultLines;
using testing::LinesWith;

// The default value lines, the two lines before the key section, then
// these key section lines.
std::string WithKeys(const std::vector<std::string>& keys) {
  return Join(kDefaultLines) + "\r\n\r\n" + Join(keys);
}

std::vector<std::string> Repeated(const std::string& line, int count) {
  return std::vector<std::string>(static_cast<size_t>(count), line);
}

std::string DefaultsEndingIn(const std::string& last) {
  std::vector<std::string> lines = kDefaultLines;
  lines.pop_back();
  return Join(lines) + last;
}

struct CheckCase {
  const char* name;
  std::string text;
  std::string report;  // after "S.SPC"
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckTableTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTableTest, ReportsWhatTheLoaderMeets) {
  const CheckCase& c = GetParam();
  testing::SetupRig rig;
  rig.files.Put("S.SPC", c.text);
  pc::RunResult run = pc::RunProgram(
      rig.machine, [](pc::Machine& m) { return RunCheck(m, {"S.SPC"}); });
  EXPECT_TRUE(run.completed);
  // A summary line, not a problem.
  const bool good =
      c.report.find(": ") == 0 && c.report.find(" baud, ") != std::string::npos;
  EXPECT_EQ(run.status, good ? 0 : 1);
  EXPECT_EQ(rig.keys.out(), "S.SPC" + c.report);
  EXPECT_EQ(rig.keys.err(), "");
  EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"S.SPC"});
  EXPECT_EQ(rig.faults.calls(pc::FileOp::kWrite), 0);
}

const std::string kSpeeds =
    "110, 150, 200, 300, 600, 1200, 1800, 2400, 4800, 9600";

INSTANTIATE_TEST_SUITE_P(
    Files, CheckTableTest,
    ::testing::Values(
        CheckCase{"defaults", DefaultFile(),
                  ": 300 baud, character mode, 0 key definitions\n"},
        CheckCase{"block mode, keys, fixed values",
                  LinesWith({{1, "9600 * Line Speed (Baud Rate) to be used?"},
                             {2, "y"}}) +
                      "\r\n\r\n59 65 66 \r\n113 \r\n<F1> produces: AB\r\n"
                      "<Alt-F10> produces no function.\r\n\x1a",
                  ": 9600 baud, block mode, 2 key definitions\n"},
        CheckCase{"one definition, its line without a line end",
                  WithKeys({}) + "59 65",
                  ": 300 baud, character mode, 1 key definition\n"},
        // A 255 ends the table at once, the definition before it open:
        // it counts all the same.
        CheckCase{"a table ending on an open definition",
                  WithKeys({"59 65 255"}),
                  ": 300 baud, character mode, 1 key definition\n"},
        CheckCase{"the largest section that fits",
                  WithKeys(Repeated("59 65", 170)),
                  ": 300 baud, character mode, 170 key definitions\n"},
        CheckCase{"line speed not one of the ten",
                  LinesWith({{1, "301 ; Line Speed"}}),
                  ":1: \"301\" is not allowed for \"Line Speed (Baud Rate) to "
                  "be used?\" "
                  "(allowed: " +
                      kSpeeds + ")\n"},
        CheckCase{
            "several bad values, each on its line",
            LinesWith(
                {{4, "5 ; Parity"}, {7, " X"}, {12, "128"}, {13, "\tj *"}}),
            ":4: \"5\" is not allowed for \"Parity? (1=Odd 2=Even 3=Mark "
            "4=Space)\" "
            "(allowed: 1, 2, 3, 4)\n"
            "S.SPC:7: \"X\" is not allowed for \"Automatic Line Feed? (Y=Yes "
            "N=No)\" "
            "(allowed: Y, N, y, n)\n"
            "S.SPC:12: \"128\" is not allowed for \"Prompt Character from "
            "Host? "
            "(0=none)\" (allowed: 0 to 127)\n"
            "S.SPC:13: \"j\" is not allowed for \"START/STOP (XON/XOFF) "
            "enabled? "
            "(Y=Yes N=No)\" (allowed: Y, N, y, n)\n"},
        CheckCase{"a number line without a number",
                  LinesWith({{5, "2"}, {12, "none"}}),
                  ":12: \"n\" is not allowed for \"Prompt Character from Host? "
                  "(0=none)\" "
                  "(allowed: 0 to 127)\n"},
        // Every value after it is read a line late, as the loader reads it.
        CheckCase{
            "an empty value line", LinesWith({{2, ""}}),
            ":2: no value for \"Block Mode? (Y=Block N=Character)\" (allowed: "
            "Y, N, "
            "y, n); the line after it is read as the rest of this one\n"
            "S.SPC:4: \"2\" is not allowed for \"Half-Duplex? (Y=Half-Duplex "
            "N=Full-Duplex)\" (allowed: Y, N, y, n)\n"
            "S.SPC:6: \"Y\" is not allowed for \"Stop Bits? (1 or 2)\" "
            "(allowed: 1, 2)\n"
            "S.SPC:10: \"2\" is not allowed for \"Null Suppress? (Y=Yes "
            "N=No)\" "
            "(allowed: Y, N, y, n)\n"
            "S.SPC:11: \"Y\" is not allowed for \"Character Sent at End of "
            "Message? "
            "(1=ETX 2=CR 3=EOT 4=XOFF)\" (allowed: 1, 2, 3, 4)\n"
            "S.SPC:12: \"0\" is not allowed for \"Scrolling? (Y=Yes N=No)\" "
            "(allowed: Y, N, y, n)\n"
            "S.SPC:13: \"N\" is not allowed for \"Prompt Character from Host? "
            "(0=none)\" (allowed: 0 to 127)\n"
            "S.SPC:17: the file ends before the value for \"To save "
            "specification "
            "values enter filename\" (value line 16 of 16)\n"},
        // A number line reads no further than its own line end.
        CheckCase{"empty number lines", LinesWith({{1, ""}, {12, "\t"}}),
                  ":1: no value for \"Line Speed (Baud Rate) to be used?\" "
                  "(allowed: " +
                      kSpeeds +
                      ")\n"
                      "S.SPC:12: no value for \"Prompt Character from Host? "
                      "(0=none)\" "
                      "(allowed: 0 to 127)\n"},
        CheckCase{"ends before line 7", FirstLines(6),
                  ":7: the file ends before the value for \"Automatic Line "
                  "Feed? (Y=Yes N=No)\" "
                  "(value line 7 of 16)\n"},
        CheckCase{"empty", "",
                  ":1: the file ends before the value for \"Line Speed (Baud "
                  "Rate) to be "
                  "used?\" (value line 1 of 16)\n"},
        CheckCase{
            "lines ended by LF alone",
            [] {
              std::string text;
              for (const std::string& line : kDefaultLines) text += line + "\n";
              return text;
            }(),
            ":1: the file ends before the value for \"Block Mode? (Y=Block "
            "N=Character)\" (value line 2 of 16); its lines end in LF alone, "
            "and only "
            "CR LF ends a line here\n"},
        CheckCase{"the last value without its line end",
                  DefaultsEndingIn("A.SPC"),
                  ":16: the file ends right after the value for \"To save "
                  "specification "
                  "values enter filename\", without a line end\n"},
        CheckCase{"a number the key section reader cannot read",
                  WithKeys({"59 65", "70 99999 3", "71 66"}),
                  ":20: unreadable key definition line: \"99999\" is not a "
                  "number from 0 to "
                  "32767; the key definitions from here on are not loaded\n"},
        CheckCase{"a section too big for the table",
                  WithKeys(Repeated("59 65", 171)),
                  ":189: the key definition table is full (511 bytes); the key "
                  "definitions "
                  "from here on are not loaded\n"}));

TEST(CheckTest, EachFileInTurnAndNothingWritten) {
  testing::SetupRig rig;
  rig.files.Put("GOOD.SPC", DefaultFile());
  rig.files.Put("BAD.SPC", LinesWith({{10, "5"}}));
  rig.files.Put("READ.SPC", DefaultFile());
  rig.faults.FailAt(pc::FileOp::kRead, 1, pc::FileError::kHardData);
  const std::vector<std::string> names = rig.files.Names();
  pc::RunResult run = pc::RunProgram(rig.machine, [](pc::Machine& m) {
    return RunCheck(m, {"READ.SPC", "GOOD.SPC", "MISSING.SPC", "BAD.SPC", "NUL",
                        "GOOD.SPC"});
  });
  EXPECT_TRUE(run.completed);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(rig.keys.out(),
            "READ.SPC:1: the file cannot be read: FILE ERROR\n"
            "GOOD.SPC: 300 baud, character mode, 0 key definitions\n"
            "MISSING.SPC: cannot be opened: File not found\n"
            "BAD.SPC:10: \"5\" is not allowed for \"Character Sent at End of "
            "Message? "
            "(1=ETX 2=CR 3=EOT 4=XOFF)\" (allowed: 1, 2, 3, 4)\n"
            "NUL:1: the file ends before the value for \"Line Speed (Baud "
            "Rate) to be "
            "used?\" (value line 1 of 16)\n"
            "GOOD.SPC: 300 baud, character mode, 0 key definitions\n");
  EXPECT_EQ(rig.files.Names(), names);
  EXPECT_FALSE(rig.files.Exists("ZU$$ZI.SET"));
  EXPECT_EQ(rig.faults.calls(pc::FileOp::kWrite), 0);
  EXPECT_EQ(rig.machine.dos().open_files(), 0);
}

TEST(CheckTest, AllGoodIsStatusZero) {
  testing::SetupRig rig;
  rig.files.Put("A.SPC", DefaultFile());
  EXPECT_EQ(pc::RunProgram(rig.machine,
                           [](pc::Machine& m) {
                             return RunCheck(m, {"A.SPC", "A.SPC"});
                           })
                .status,
            0);
}

}  // namespace
}  // namespace setup
