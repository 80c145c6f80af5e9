// Tests setup --check on specification files in memory: every problem that
// the loader meets is reported on a FILE:LINE: line, each good file gets a
// summary, and no file is written.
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

// Returns the default value lines, the two lines before the key section,
// and then these key section lines.
std::string WithKeys(const std::vector<std::string>& keys) {
  return Join(kDefaultLines) + "\r\n\r\n" + Join(keys);
}

std::vector<std::string> Repeated(const std::string& line, int count) {
  // The count must not be negative: the cast would turn it into a huge size, and the vector would
  // throw instead of coming out empty.
  return std::vector<std::string>(static_cast<size_t>(count), line);
}

// Returns 127 definitions of 4 bytes and one of 3, which put an FEh at
// position 511, followed by the lines in after.
std::vector<std::string> FullToTheLastByte(std::vector<std::string> after) {
  std::vector<std::string> lines = Repeated("59 65 66", 127);
  lines.push_back("60 67");
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}

// Repeats a string of any length, which the count constructor of std::string cannot do, as it
// repeats a single character. The report shows a zero byte as the two characters "^@", so twenty
// quoted zeros need this function. A count of 0 gives an empty string.
std::string Times(const std::string& text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

std::string DefaultsEndingIn(const std::string& last) {
  // A copy, because the next step removes a line and the other cases still need all 16 default
  // lines.
  std::vector<std::string> lines = kDefaultLines;
  lines.pop_back();
  return Join(lines) + last;
}

// One file and the whole report expected for it. There is no field for the exit status, since the
// test derives it from the last line of the report; a new case therefore needs its report written
// out completely, with the final line end.
struct CheckCase {
  // Shown when a case fails. It may hold blanks and commas because the suite gives no name
  // generator, so GoogleTest numbers the cases and does not build test names from this text.
  const char* name;
  // A std::string and not a C string, because some cases hold zero bytes. Such a literal needs its
  // length given, as in std::string("\0\r\n\x1a", 4); without it the text would end at the first
  // zero byte and be empty.
  std::string text;
  std::string report;  // The report after "S.SPC".
};

// GoogleTest finds this function by the type of its argument and uses it to describe the
// parameter. Without it, the description would be a dump of the bytes of the struct. The text is
// left out on purpose, as some files hold 70000 characters.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: each case builds its rig inside the test body, so no file or fault is
// carried from one case to the next.
class CheckTableTest : public ::testing::TestWithParam<CheckCase> {};

// Puts the text of the case in S.SPC, runs the check on it as a program, and compares status, both
// output streams and the files left behind. The expected status comes from the expected report,
// not from the run, so a wrong status cannot hide behind a right report.
TEST_P(CheckTableTest, ReportsWhatTheLoaderMeets) {
  const CheckCase& c = GetParam();
  testing::SetupRig rig;
  rig.files.Put("S.SPC", c.text);
  // The lambda captures nothing, so the file name is written again here and must match the name
  // used in Put and in the expected report.
  pc::RunResult run = pc::RunProgram(
      rig.machine, [](pc::Machine& m) { return RunCheck(m, {"S.SPC"}); });
  // An EXPECT and not an ASSERT, so that the checks below still run and show what was written
  // before the program stopped.
  EXPECT_TRUE(run.completed);
  // The file is good when the report ends in a summary line, which is a
  // line without a line number that is not a warning.
  const std::string report = "S.SPC" + c.report;
  // Finds the start of the last line. The search begins at size - 2 to step over the line end that
  // closes the report, and so stops at the one before it. For a report of a single line it finds
  // none: rfind returns npos, npos + 1 wraps to 0, and the whole report is taken.
  const std::string last =
      report.substr(report.rfind('\n', report.size() - 2) + 1);
  // rfind with position 0 looks at the start alone, so it serves as a test for a prefix. The blank
  // after the colon tells "S.SPC: 300 baud" from "S.SPC:12: warning", which has a line number. The
  // second test rejects a warning about the whole file, which has no line number either.
  const bool good =
      last.rfind("S.SPC: ", 0) == 0 && last.rfind("S.SPC: warning", 0) != 0;
  EXPECT_EQ(run.status, good ? 0 : 1);
  // Compares the complete text, so a missing, additional or reordered line fails the case.
  EXPECT_EQ(rig.keys.out(), "S.SPC" + c.report);
  // Problems in a file are the result that --check was asked for and belong on standard output,
  // whereas --show, --set and --select send the same lines to standard error.
  EXPECT_EQ(rig.keys.err(), "");
  // The rig held this one file before the run, so a temporary file or a selection left behind
  // shows up here.
  EXPECT_EQ(rig.files.Names(), std::vector<std::string>{"S.SPC"});
  // Catches what the list of names cannot show: a write into S.SPC itself, or into a file that was
  // removed again.
  EXPECT_EQ(rig.faults.calls(pc::FileOp::kWrite), 0);
}

// The ten speeds in the order and spelling in which a report lists them. Several cases put this
// text between "(allowed: " and ")", so a change to the speeds that the loader accepts must be
// made here too.
const std::string kSpeeds =
    "110, 150, 200, 300, 600, 1200, 1800, 2400, 4800, 9600";

// Line numbers in the reports count from 1, and key lines made with WithKeys start at 19. Key
// numbers above 255 are expected modulo 256: 300 is stored as 44, 509 counts as 253, 510 as 254
// and 767 as 255. Of these, 253 is left out, 254 ends a definition and 255 ends the section. So in
// "510 59 65 510 66" the first 510 has no definition to end and is left out, the second ends "59
// 65", and 66 starts a definition of its own.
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
                  ":12: \"none\" is not allowed for \"Prompt Character from "
                  "Host? "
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
              // A lambda called on the spot, since the text is built by a loop and the case needs
              // a finished string.
              std::string text;
              for (const std::string& line : kDefaultLines) text += line + "\n";
              return text;
            }(),
            ":17: the file ends before the value for \"Block Mode? (Y=Block "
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
                  "from here on are not loaded\n"},
        // 511 bytes, the last of which is the FEh of a definition. The table
        // keeps them all, whatever the loader says on the console.
        CheckCase{"a table full to its last byte, then descriptions",
                  WithKeys(FullToTheLastByte({"<F1> produces: AB"})),
                  ": 300 baud, character mode, 128 key definitions\n"},
        CheckCase{"a table full to its last byte, then 255",
                  WithKeys(FullToTheLastByte({"", "255 59 66"})),
                  ": 300 baud, character mode, 128 key definitions\n"},
        CheckCase{"a table full to its last byte, then a definition",
                  WithKeys(FullToTheLastByte({"", "<F1>", "60 66"})),
                  ":147: the key definition table is full (511 bytes); the key "
                  "definitions from here on are not loaded\n"},
        CheckCase{"extra characters after a number",
                  LinesWith({{1, "96000 * Line Speed"}, {12, "65x"}}),
                  ":1: warning: \"96000\" is read as 9600 for \"Line Speed "
                  "(Baud Rate) to be used?\", and the question is asked\n"
                  "S.SPC:12: warning: \"65x\" is read as 65 for \"Prompt "
                  "Character from Host? (0=none)\", and the question is "
                  "asked\n"
                  "S.SPC: 9600 baud, character mode, 0 key definitions\n"},
        // Leading zeros never overflow. All of them are read, and 20 are
        // quoted.
        CheckCase{"a long number quoted in part",
                  LinesWith({{1, std::string(30, '0') + "300"},
                             {12, std::string(30, '0') + "65x"}}),
                  ":12: warning: \"" + std::string(20, '0') +
                      "...\" is read as 65 for \"Prompt Character from "
                      "Host? (0=none)\", and the question is asked\n"
                      "S.SPC: 300 baud, character mode, 0 key definitions\n"},
        CheckCase{"a number too long, quoted as written",
                  LinesWith({{1, "30000000;"}, {12, "1280xyz *"}}),
                  ":1: \"30000000\" is not allowed for \"Line Speed (Baud "
                  "Rate) to be used?\" (allowed: " +
                      kSpeeds +
                      ")\n"
                      "S.SPC:12: \"1280xyz\" is not allowed for \"Prompt "
                      "Character from Host? (0=none)\" (allowed: 0 to 127)\n"},
        CheckCase{
            "key lines the loader changes",
            WithKeys({"59 300", "60 -5 66", "61 253 65 509 66",
                      "62 65 254 63 66", "63 65 x 66", "<F1> 1 2", "64 65 254",
                      "65\t65\n66 67", "66 +5", "67 65 255 68", "68 69"}),
            ":19: warning: \"300\" is stored as 44; the line reads as "
            "\"59 44\"\n"
            "S.SPC:20: warning: \"-5\" ends the definition (a code has "
            "no sign), and the rest of the line is not read; the line "
            "reads as \"60\"\n"
            "S.SPC:21: warning: \"253\" is left out; \"509\" (read as "
            "253) is left out; the line reads as \"61 65 66\"\n"
            "S.SPC:22: warning: \"254\" ends the definition; the line "
            "reads as \"62 65\" and \"63 66\"\n"
            "S.SPC:23: warning: \"x\" ends the definition, and the rest "
            "of the line is not read; the line reads as \"63 65\"\n"
            "S.SPC:25: warning: \"254\" ends the definition; the line "
            "reads as \"64 65\"\n"
            "S.SPC:26: warning: the character 0Ah ends the definition, "
            "and the rest of the line is not read; the line reads as "
            "\"65 65\"\n"
            "S.SPC:28: warning: \"+5\" ends the definition (a code has "
            "no sign), and the rest of the line is not read; the line "
            "reads as \"66\"\n"
            "S.SPC:29: warning: \"255\" ends the key section, and "
            "nothing after it is read; the line reads as \"67 65\"\n"
            "S.SPC: 300 baud, character mode, 10 key definitions\n"},
        CheckCase{"255 at the start of a line",
                  WithKeys({"255", "59 65"}) + "\x1a",
                  ":19: warning: \"255\" ends the key section, and nothing "
                  "after it is read; nothing of the line is loaded\n"
                  "S.SPC: 300 baud, character mode, 0 key definitions\n"},
        CheckCase{"numbers read as the signals",
                  WithKeys({"510 59 65 510 66", "59 767"}),
                  ":19: warning: \"510\" (read as 254) is left out; \"510\" "
                  "(read as 254) ends the definition; the line reads as "
                  "\"59 65\" and \"66\"\n"
                  "S.SPC:20: warning: \"767\" (read as 255) ends the key "
                  "section, and nothing after it is read; the line reads as "
                  "\"59\"\n"
                  "S.SPC: 300 baud, character mode, 3 key definitions\n"},
        // What Exit writes as ZU$$ZI.SET.
        CheckCase{"the empty selection", std::string("\0\r\n\x1a", 4),
                  ": the empty selection\n"},
        CheckCase{"the empty selection and a line more",
                  std::string("\0\r\n\r\n\x1a", 6),
                  ":1: \"^@\" is not allowed for \"Line Speed (Baud Rate) to "
                  "be used?\" (allowed: " +
                      kSpeeds +
                      ")\n"
                      "S.SPC:2: no value for \"Block Mode? (Y=Block "
                      "N=Character)\" (allowed: Y, N, y, n); the line after "
                      "it is read as the rest of this one\n"
                      "S.SPC:3: the file ends right after the value for "
                      "\"Block Mode? (Y=Block N=Character)\", without a line "
                      "end\n"},
        // Each line feed ends a line as an editor counts them, and so does a
        // carriage return alone, so the line numbers come in order.
        CheckCase{"mixed line ends",
                  kDefaultLines[0] + "\r" + kDefaultLines[1] +
                      " more\nnote\r\n" + kDefaultLines[2] + "\r" +
                      "5 ; Parity\r\n" +
                      LinesWith({{12, "65x"}}).substr(FirstLines(4).size()),
                  ":5: \"5\" is not allowed for \"Parity? (1=Odd 2=Even 3=Mark "
                  "4=Space)\" (allowed: 1, 2, 3, 4)\n"
                  "S.SPC:13: warning: \"65x\" is read as 65 for \"Prompt "
                  "Character from Host? (0=none)\", and the question is "
                  "asked\n"},
        CheckCase{"a value line too long",
                  LinesWith({{3, "Y ; " + std::string(70000, 'q')}}),
                  ":3: the line is longer than 65536 characters\n"},
        CheckCase{"a key section line too long",
                  WithKeys({"59 300", "<F1> " + std::string(70000, 'A')}),
                  ":19: warning: \"300\" is stored as 44; the line reads as "
                  "\"59 44\"\n"
                  "S.SPC:20: the line is longer than 65536 characters\n"},
        CheckCase{"zeros without end", std::string(70000, '\0'),
                  ":1: \"" + Times("^@", 20) +
                      "...\" is not allowed for \"Line Speed (Baud Rate) to "
                      "be used?\" (allowed: " +
                      kSpeeds +
                      ")\n"
                      "S.SPC:1: the line is longer than 65536 characters\n"},
        // Control bytes are shown, never written as they are.
        CheckCase{"control bytes in values",
                  LinesWith({{2, std::string("\0 ; x", 5)},
                             {3, "\x1b ; x"},
                             {4, "\x7f ; x"}}),
                  ":2: \"^@\" is not allowed for \"Block Mode? (Y=Block "
                  "N=Character)\" (allowed: Y, N, y, n)\n"
                  "S.SPC:3: \"^[\" is not allowed for \"Half-Duplex? "
                  "(Y=Half-Duplex N=Full-Duplex)\" (allowed: Y, N, y, n)\n"
                  "S.SPC:4: \"^?\" is not allowed for \"Parity? (1=Odd 2=Even "
                  "3=Mark 4=Space)\" (allowed: 1, 2, 3, 4)\n"}));

// Gives one run a mix of good and bad names and expects a report for each in the order given, so
// that a failure on one name does not stop the ones after it. Afterwards no file may be new,
// written to or still open.
TEST(CheckTest, EachFileInTurnAndNothingWritten) {
  testing::SetupRig rig;
  rig.files.Put("GOOD.SPC", DefaultFile());
  rig.files.Put("BAD.SPC", LinesWith({{10, "5"}}));
  // The content is good, so the error reported for this file can come from the read fault alone.
  rig.files.Put("READ.SPC", DefaultFile());
  // Created in capitals and asked for as "specs" below: the name is found in either case, and the
  // report repeats it as it was given.
  rig.files.AddDirectory("SPECS");
  // Makes the first read of the run fail. READ.SPC must therefore stay first in the list of names
  // below; with another file in front, the fault would hit that one.
  rig.faults.FailAt(pc::FileOp::kRead, 1, pc::FileError::kHardData);
  // Taken after the setup and before the run, so that the comparison at the end shows just what
  // the run changed.
  const std::vector<std::string> names = rig.files.Names();
  pc::RunResult run = pc::RunProgram(rig.machine, [](pc::Machine& m) {
    // NUL opens but has nothing to read, so it gets the same report as an empty file. GOOD.SPC
    // comes again at the end, after all the failures, and must get the same summary as the first
    // time, which shows that nothing of the bad files is carried over.
    return RunCheck(m, {"READ.SPC", "GOOD.SPC", "MISSING.SPC", "BAD.SPC", "NUL",
                        "specs", "GOOD.SPC"});
  });
  EXPECT_TRUE(run.completed);
  // One bad name is enough for status 1, even though the last file checked is good.
  EXPECT_EQ(run.status, 1);
  // A file that opened is reported with a line number, even when its first read fails, as in
  // "READ.SPC:1:". A name that could not be opened as a file, such as MISSING.SPC or the
  // directory, has no line to point at.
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
            "specs: is a directory\n"
            "GOOD.SPC: 300 baud, character mode, 0 key definitions\n");
  EXPECT_EQ(rig.files.Names(), names);
  // The comparison of names covers this file as well. It is named because it is the one in which a
  // selection is stored, and a check must not select anything.
  EXPECT_FALSE(rig.files.Exists("ZU$$ZI.SET"));
  EXPECT_EQ(rig.faults.calls(pc::FileOp::kWrite), 0);
  // Includes READ.SPC, whose read failed after its open had succeeded: the failure path has to
  // close the file too.
  EXPECT_EQ(rig.machine.dos().open_files(), 0);
}

// Checks the limit on listed changes: the first 100 are written out, and the remaining 5 are given
// as a number in one line before the summary.
TEST(CheckTest, AHundredChangesAreListedAndTheRestCounted) {
  testing::SetupRig rig;
  // Each line causes exactly one change, as 253 is left out, and still defines key 59 without
  // codes. That takes 2 bytes a line, 210 in all, so the table does not fill up and no other
  // report gets mixed in.
  rig.files.Put("S.SPC", WithKeys(Repeated("59 253", 105)));
  pc::RunResult run = pc::RunProgram(
      rig.machine, [](pc::Machine& m) { return RunCheck(m, {"S.SPC"}); });
  // Changes in key lines are warnings, so the file stays good however many there are.
  EXPECT_EQ(run.status, 0);
  std::string expected;
  for (int line = 19; line < 19 + 100; ++line) {
    expected += "S.SPC:" + std::to_string(line) +
                ": warning: \"253\" is left out; the line reads as \"59\"\n";
  }
  // 105 - 100 = 5 changes are left over. Their line has no line number because it stands for
  // several lines. The summary still counts all 105 definitions, since the limit applies to the
  // listing and not to the loading.
  expected +=
      "S.SPC: warning: 5 more changes in key lines are not listed\n"
      "S.SPC: 300 baud, character mode, 105 key definitions\n";
  EXPECT_EQ(rig.keys.out(), expected);
}

// The counterpart to the run with mixed names, which ends with 1: when every name given is good,
// the status is 0.
TEST(CheckTest, AllGoodIsStatusZero) {
  testing::SetupRig rig;
  rig.files.Put("A.SPC", DefaultFile());
  EXPECT_EQ(pc::RunProgram(rig.machine,
                           [](pc::Machine& m) {
                             // The same name twice counts as two good files; a repeated name is
                             // not an error.
                             return RunCheck(m, {"A.SPC", "A.SPC"});
                           })
                .status,
            0);
}

}  // namespace
}  // namespace setup
