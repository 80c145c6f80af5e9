#include "keyspec/key_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyspec/testing/keyspec_rig.h"
#include "pc/testing/faulty_file_system.h"

namespace keyspec {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string kExample =
    "\r\n\r\n"
    "59 65 66 \r\n"
    "113 \r\n"
    "<F1> produces: AB\r\n"
    "<Alt-F10> produces no function.\r\n";

struct WriteCase {
  const char* name;
  Bytes table;
  int16_t n;
  std::string text;  // The file, without its closing 1Ah.
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteKeySectionTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteKeySectionTest, WritesTheExactBytes) {
  const WriteCase& c = GetParam();
  testing::KeyspecRig r;
  r.SetTable(c.table);
  r.con().guarded().SetLinesWritten(16);
  std::string file = r.Written(c.n);
  EXPECT_EQ(file, c.text + "\x1A");
  // Every line end of the section was counted.
  int16_t lines = 0;
  for (size_t at = file.find("\r\n"); at != std::string::npos;
       at = file.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(r.con().guarded().linesWritten(), 16 + lines);
  EXPECT_FALSE(r.con().guarded().checkWrites());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WriteKeySectionTest,
    ::testing::Values(
        WriteCase{"Empty", {0xFF}, 18, "\r\n\r\n"},
        WriteCase{"F1AndAltF10",
                  {0x3B, 0x41, 0x42, 0xFE, 0x71, 0xFE, 0xFF},
                  18,
                  kExample},
        WriteCase{"FieldOfTwo",
                  {0x3B, 0x05, 0xC8, 0x00, 0x0A, 0xFE, 0xFF},
                  18,
                  "\r\n\r\n59  5 200  0 10 \r\n"
                  "<F1> produces: <Ctrl-E><NO-OP><NUL><LINE FEED>\r\n"},
        WriteCase{"KeyZeroNoCodes",
                  {0x00, 0xFE, 0xFF},
                  18,
                  "\r\n\r\n 0 \r\n<Ctrl-Break> produces no function.\r\n"},
        // The lines come in table order, and the descriptions in key order.
        WriteCase{"DescriptionsInKeyOrder",
                  {0x71, 0x42, 0xFE, 0x3B, 0x41, 0xFE, 0xFF},
                  18,
                  "\r\n\r\n113 66 \r\n59 65 \r\n"
                  "<F1> produces: A\r\n<Alt-F10> produces: B\r\n"},
        // Only the first definition of a key is described.
        WriteCase{"TwoForOneKey",
                  {0x3B, 0x41, 0xFE, 0x3B, 0x42, 0xFE, 0xFF},
                  18,
                  "\r\n\r\n59 65 \r\n59 66 \r\n<F1> produces: A\r\n"},
        // A definition left open by a 255 still gets its line end.
        WriteCase{"OpenLastDefinition",
                  {0x3B, 0x41, 0xFF},
                  18,
                  "\r\n\r\n59 65 \r\n<F1> produces: A\r\n"},
        WriteCase{"NoEmptyLinesFrom20",
                  {0x3B, 0xFE, 0xFF},
                  20,
                  "59 \r\n<F1> produces no function.\r\n"},
        WriteCase{"NoEmptyLinesAbove20", {0xFF}, 25, ""},
        WriteCase{"ThreeEmptyLinesFor17", {0xFF}, 17, "\r\n\r\n\r\n"}));

// Returns a table of many long definitions, each a key followed by codes
// with long names.
Bytes BigTable(int definitions, int codes) {
  Bytes bytes;
  for (int d = 0; d < definitions; ++d) {
    bytes.push_back(static_cast<uint8_t>(0x3B + d % 10));
    for (int i = 0; i < codes; ++i) bytes.push_back(0xE7);  // <ERASE INPUT>
    bytes.push_back(0xFE);
  }
  bytes.push_back(0xFF);
  return bytes;
}

TEST(WriteKeySectionFaultTest, StopsAtAFullDiskInTheDefinitionLines) {
  testing::KeyspecRig r;
  r.SetTable(BigTable(20, 20));  // 20 lines of 84 characters each.
  r.console.faults.LimitSpace(700);
  console::TextFile f(r.console.machine);
  f.Assign("OUT.SPC");
  f.OpenForWriting(console::TextFile::Replace::kByInstall);
  r.con().guarded().SetLinesWritten(16);
  r.editor.WriteKeySection(f, 18);
  EXPECT_EQ(f.status(), console::kDeviceFull);
  // The second buffer of 512 bytes fails, and no line after it is started.
  EXPECT_LT(r.con().guarded().linesWritten(), 16 + 2 + 14);
  EXPECT_FALSE(r.con().guarded().checkWrites());
  f.Close();
  EXPECT_EQ(r.console.files.Get(f.newFileName()).size(), 700u);
}

TEST(WriteKeySectionFaultTest, DescriptionsWriteNothingMoreOnceTheDiskIsFull) {
  testing::KeyspecRig r;
  r.SetTable(BigTable(10, 40));
  std::string whole = r.Written();
  // The definition lines take about 1.7 KB, and the descriptions 5 KB more.
  size_t numbersEnd = whole.find("<F1>");
  ASSERT_GT(numbersEnd, 1536u);
  ASSERT_GT(whole.size(), numbersEnd + 2048);

  testing::KeyspecRig failing;
  failing.SetTable(BigTable(10, 40));
  failing.console.faults.LimitSpace(numbersEnd + 1024);
  console::TextFile f(failing.console.machine);
  f.Assign("OUT.SPC");
  f.OpenForWriting(console::TextFile::Replace::kByInstall);
  failing.con().guarded().SetLinesWritten(0);
  failing.editor.WriteKeySection(f, 18);
  EXPECT_EQ(f.status(), console::kDeviceFull);
  // The description lines after the failure were not even counted.
  EXPECT_GT(failing.con().guarded().linesWritten(), 2 + 10);
  EXPECT_LT(failing.con().guarded().linesWritten(), 2 + 10 + 10);
  EXPECT_FALSE(failing.con().guarded().checkWrites());
  f.Close();
  std::string file = failing.console.files.GetText(f.newFileName());
  EXPECT_EQ(file, whole.substr(0, numbersEnd + 1024));
}

struct ReadCase {
  const char* name;
  std::string text;
  Bytes table;
  console::FileStatus status = console::kNoError;
  int16_t n = 18;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadKeySectionTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadKeySectionTest, FillsTheTable) {
  const ReadCase& c = GetParam();
  testing::KeyspecRig r;
  // Whatever the table held before is replaced.
  r.SetTable({0x3C, 0x42, 0xFE, 0xFF});
  EXPECT_EQ(r.Read(c.text, c.n), c.status);
  EXPECT_EQ(r.editor.table().Contents(), c.table);
  EXPECT_EQ(r.Row(0), "");  // No message.
  EXPECT_EQ(r.console.machine.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ReadKeySectionTest,
    ::testing::Values(
        ReadCase{"EmptyFile", "", {0xFF}},
        ReadCase{"OnlyTheSkippedLines", "\r\n\r\n", {0xFF}},
        ReadCase{"EndsWithinTheSkippedLines", "59 65\r\n", {0xFF}},
        ReadCase{"WrittenExample",
                 kExample,
                 {0x3B, 0x41, 0x42, 0xFE, 0x71, 0xFE, 0xFF}},
        ReadCase{"TwoLinesSkippedWhateverTheyHold",
                 "59 65\r\n60 66\r\n61 67\r\n",
                 {0x3D, 0x43, 0xFE, 0xFF}},
        ReadCase{"NoLinesSkippedFrom20",
                 "59 65\r\n60 66\r\n",
                 {0x3B, 0x41, 0xFE, 0x3C, 0x42, 0xFE, 0xFF},
                 console::kNoError,
                 20},
        ReadCase{"EmptyAndTextLinesMakeNoDefinitions",
                 "\r\n\r\n\r\n59 65\r\n\r\n\r\nsome text\r\n  \r\n60 66\r\n",
                 {0x3B, 0x41, 0xFE, 0x3C, 0x42, 0xFE, 0xFF}},
        ReadCase{"BlanksAndTabs",
                 "\r\n\r\n \t59\t 65  \r\n",
                 {0x3B, 0x41, 0xFE, 0xFF}},
        ReadCase{
            "XEndsTheLine", "\r\n\r\n59 65 x 66\r\n", {0x3B, 0x41, 0xFE, 0xFF}},
        ReadCase{
            "MinusEndsTheLine", "\r\n\r\n-5 59\r\n60\r\n", {0x3C, 0xFE, 0xFF}},
        ReadCase{"MissingLineEnd",
                 "\r\n\r\n59 65 66",
                 {0x3B, 0x41, 0x42, 0xFE, 0xFF}},
        ReadCase{"MissingLineEndAfterBlank",
                 "\r\n\r\n59 65 ",
                 {0x3B, 0x41, 0xFE, 0xFF}},
        ReadCase{"EndOfFileByte",
                 "\r\n\r\n59 65\r\n\x1A"
                 "60 66\r\n",
                 {0x3B, 0x41, 0xFE, 0xFF}},
        ReadCase{"Number253IsSkipped",
                 "\r\n\r\n59 65 253 66\r\n",
                 {0x3B, 0x41, 0x42, 0xFE, 0xFF}},
        ReadCase{"Number254Splits",
                 "\r\n\r\n59 65 254 66 67\r\n",
                 {0x3B, 0x41, 0xFE, 0x42, 0x43, 0xFE, 0xFF}},
        ReadCase{"Number255EndsTheSection",
                 "\r\n\r\n59 65 255 66\r\n60 66\r\n",
                 {0x3B, 0x41, 0xFF}},
        ReadCase{"Number300IsStoredAs44",
                 "\r\n\r\n59 300\r\n",
                 {0x3B, 0x2C, 0xFE, 0xFF}},
        // Numbers whose low byte is FDh, FEh or FFh act as 253, 254 and 255.
        // The writer would write them back as those numbers, so a loaded
        // table saves and loads as the same table.
        ReadCase{"Number509IsSkippedLike253",
                 "\r\n\r\n59 65 509 66\r\n",
                 {0x3B, 0x41, 0x42, 0xFE, 0xFF}},
        ReadCase{"Number510SplitsLike254",
                 "\r\n\r\n510 59 65 510 66\r\n",
                 {0x3B, 0x41, 0xFE, 0x42, 0xFE, 0xFF}},
        ReadCase{"Number767EndsTheSectionLike255",
                 "\r\n\r\n59 65 767 66\r\n60 66\r\n",
                 {0x3B, 0x41, 0xFF}},
        ReadCase{"OtherSpellingOfTheIntegerRead",
                 "\r\n\r\n59 16#41\r\n",
                 {0x3B, 0x41, 0xFE, 0xFF}},
        // A number that does not convert ends the section. What came before
        // it stays, closed with FFh.
        ReadCase{"TooLargeANumber",
                 "\r\n\r\n59 65\r\n60 99999 66\r\n61 67\r\n",
                 {0x3B, 0x41, 0xFE, 0x3C, 0xFF},
                 console::kDataFormatError},
        ReadCase{"DigitsAndHexLetters",
                 "\r\n\r\n59 6A\r\n",
                 {0x3B, 0xFF},
                 console::kDataFormatError},
        ReadCase{"LetterRightAfterANumber",
                 "\r\n\r\n1x 5\r\n59\r\n",
                 {0x01, 0xFE, 0x3B, 0xFE, 0xFF}},
        ReadCase{"BadNumberAtTheStart",
                 "\r\n\r\n5E\r\n59\r\n",
                 {0xFF},
                 console::kDataFormatError}));

TEST(ReadKeySectionTest, NulDeviceEmptiesTheTable) {
  testing::KeyspecRig r;
  r.SetTable({0x3B, 0x41, 0xFE, 0xFF});
  console::TextFile f(r.console.machine);
  f.Assign("NUL");
  f.OpenForReading();
  r.editor.ReadKeySection(f, 18);
  EXPECT_EQ(r.editor.table().Contents(), Bytes{0xFF});
  EXPECT_TRUE(console::FileStatusOk(f));
}

TEST(ReadKeySectionTest, CreatesTheTableOnceAndKeepsIt) {
  testing::KeyspecRig r;
  EXPECT_FALSE(r.editor.table().created());
  r.Read("");
  EXPECT_TRUE(r.editor.table().created());
  r.Read("\r\n\r\n59 65\r\n");
  EXPECT_EQ(r.editor.table().Contents(), (Bytes{0x3B, 0x41, 0xFE, 0xFF}));
  r.Read("");
  EXPECT_EQ(r.editor.table().Contents(), Bytes{0xFF});
}

TEST(ReadKeySectionTest, FailedFileEndsTheSection) {
  // On a channel that is not open, every read fails and nothing waits.
  testing::KeyspecRig r;
  r.SetTable({0x3B, 0x41, 0xFE, 0xFF});
  console::TextFile f(r.console.machine);
  r.editor.ReadKeySection(f, 18);
  EXPECT_EQ(r.editor.table().Contents(), Bytes{0xFF});
}

TEST(ReadKeySectionTest, ReadErrorInTheMiddleEndsTheSection) {
  testing::KeyspecRig r;
  std::string text = "\r\n\r\n";
  for (int i = 0; i < 200; ++i) text += "59 65\r\n";  // 1.4 KB
  r.console.faults.FailAt(pc::FileOp::kRead, 2, pc::FileError::kHardData);
  console::FileStatus status = r.Read(text);
  EXPECT_EQ(status, console::kHardDataError);
  std::vector<uint8_t> table = r.editor.table().Contents();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.back(), 0xFF);
  EXPECT_LT(table.size(), 3u * 200);
}

// Returns count definition lines "59 65 66 67 68 69 70 71 72", each of which
// takes 10 bytes in the table.
std::string NineNumberLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "59 65 66 67 68 69 70 71 72\r\n";
  return text;
}

Bytes NineNumberBytes(int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) {
    bytes.insert(bytes.end(),
                 {0x3B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0xFE});
  }
  return bytes;
}

TEST(ReadKeySectionFullTest, CutAfterAClosedDefinition) {
  // 51 definitions fill positions 1..510, with FEh at 510. The key byte of
  // the 52nd line, at 511, is replaced by the FFh.
  testing::KeyspecRig r;
  r.Read("\r\n\r\n" + NineNumberLines(53));
  Bytes expected = NineNumberBytes(51);
  expected.push_back(0xFF);
  EXPECT_EQ(r.editor.table().Contents(), expected);
  EXPECT_EQ(r.editor.table().EndPosition(), 511);
  EXPECT_EQ(r.Row(0), "Definition table full.");
  EXPECT_EQ(r.console.keys.teletype(), "Definition table full.\x07\r\n");
  EXPECT_EQ(r.console.machine.beeps(), 1);
}

TEST(ReadKeySectionFullTest, CutInsideADefinition) {
  // "59 65" comes first, so the definitions are shifted by 3 and position
  // 510 holds a code. FEh goes to 511 and FFh to 512, and the last
  // definition is cut short.
  testing::KeyspecRig r;
  r.Read("\r\n\r\n59 65\r\n" + NineNumberLines(52));
  Bytes expected = {0x3B, 0x41, 0xFE};
  Bytes lines = NineNumberBytes(51);
  expected.insert(expected.end(), lines.begin(), lines.end());
  // The 51st nine-number line starts at position 504, so only its bytes up
  // to position 510 are kept.
  expected.resize(510);
  expected.push_back(0xFE);
  expected.push_back(0xFF);
  EXPECT_EQ(r.editor.table().Contents(), expected);
  EXPECT_EQ(r.editor.table().EndPosition(), 512);
  EXPECT_EQ(r.Row(0), "Definition table full.");
  EXPECT_EQ(r.console.machine.beeps(), 1);
}

TEST(ReadKeySectionFullTest, ExactlyFullIsNotTooFull) {
  // 510 bytes and then the end of the file give an FFh at 511 and no
  // message.
  testing::KeyspecRig r;
  r.Read("\r\n\r\n" + NineNumberLines(51));
  Bytes expected = NineNumberBytes(51);
  expected.push_back(0xFF);
  EXPECT_EQ(r.editor.table().Contents(), expected);
  EXPECT_EQ(r.Row(0), "");
  EXPECT_EQ(r.console.machine.beeps(), 0);
}

TEST(ReadKeySectionFullTest, MissingLineEndAtPosition510) {
  // The 510th byte is the last number of the file, without a line end. The
  // definition is ended with FEh at 511 and FFh at 512, with no message.
  testing::KeyspecRig r;
  r.Read("\r\n\r\n" + NineNumberLines(50) + "59 65 66 67 68 69 70 71 72");
  Bytes expected = NineNumberBytes(51);
  expected.push_back(0xFF);
  EXPECT_EQ(r.editor.table().Contents(), expected);
  EXPECT_EQ(r.Row(0), "");
}

TEST(ReadDefinitionTokenTest, TokensOfALine) {
  testing::KeyspecRig r;
  r.console.files.Put("T", " 59\t300 x 1\r\n\r\n7");
  console::TextFile f(r.console.machine);
  f.Assign("T");
  f.OpenForReading();
  std::vector<int> tokens;
  for (int i = 0; i < 8; ++i)
    tokens.push_back(KeySection::ReadDefinitionToken(f));
  EXPECT_EQ(tokens,
            (std::vector<int>{59, 300, 0xFE, 0xFE, 7, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace keyspec
