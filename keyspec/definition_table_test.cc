/*
 * Checks the 512-byte key definition table against hand-written byte images. Most tests load an
 * image through Fill, run one operation and compare the positions, the definitions or the bytes up
 * to the first FFh. Searching and deleting run as parameterized tables of cases, while the plain
 * tests cover the limits: a buffer not yet created, a table whose FFh is at position 512, a buffer
 * with no FFh, and a last definition without FEh. The later part converts between bytes and
 * Definition values and checks what SetDefinitions refuses.
 */
#include "keyspec/definition_table.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc/assert.h"

namespace keyspec {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes bytes from position 1 on, so index i of the vector lands at position i + 1. It does not
// clear the buffer: when a table is filled again with fewer bytes, the old ones stay behind the
// new FFh. The image must bring its own FFh, or the old content becomes part of the table.
void Fill(KeyDefinitionTable& table, const Bytes& bytes) {
  table.Create();
  for (size_t i = 0; i < bytes.size(); ++i) {
    table.set(static_cast<int>(i) + 1, bytes[i]);
  }
}

TEST(KeyDefinitionTableTest, ReadsAsEmptyBeforeAndAfterCreation) {
  KeyDefinitionTable table;
  int first = -7, last = -7;
  EXPECT_FALSE(table.created());
  EXPECT_TRUE(table.empty());
  EXPECT_FALSE(table.FindDefinition(0x3B, first, last));
  EXPECT_EQ(table.Contents(), Bytes{0xFF});
  table.Create();
  EXPECT_TRUE(table.created());
  EXPECT_EQ(table.Contents(), Bytes{0xFF});
  table.set(1, 0x3B);
  table.set(2, 0xFE);
  table.set(3, 0xFF);
  table.Create();  // A second call keeps the content.
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(table.Contents(), (Bytes{0x3B, 0xFE, 0xFF}));
}

// One search. The fields first and last are compared only when found is true, so the cases that
// find nothing carry 0, 0 as fillers. A definition with no codes has last = first - 1, as in
// NoCodes with 2 and 1.
struct FindCase {
  const char* name;
  Bytes table;
  int key;
  bool found;
  int first;
  int last;
};

// GoogleTest finds this overload by argument type and prints the name of the case in place of its
// raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindDefinitionTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindDefinitionTest, FindsTheFirstDefinitionOfTheKey) {
  const FindCase& c = GetParam();
  KeyDefinitionTable table;
  Fill(table, c.table);
  int first = -1, last = -1;
  EXPECT_EQ(table.FindDefinition(static_cast<KeyCode>(c.key), first, last),
            c.found);
  if (c.found) {
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
  // The answer of the single walk for every key is the answer of
  // FindDefinition.
  const std::array<bool, 256> defined = table.DefinedKeys();
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int key = 0; key < 256; ++key) {
    EXPECT_EQ(defined[key],
              table.FindDefinition(static_cast<KeyCode>(key), first, last))
        << key;
  }
}

// Positions count from 1 and include the key bytes and end markers. In SecondDefinition, 3Bh, 41h
// and FEh take positions 1 to 3 and the key 71h is at 4, so its codes run from 5 to 6. In
// ExtraEndMarkers the key 3Ch is at 5 after three FEh, which puts its only code at 6.
INSTANTIATE_TEST_SUITE_P(
    Tables, FindDefinitionTest,
    ::testing::Values(
        FindCase{"F1WithAB", {0x3B, 0x41, 0x42, 0xFE, 0xFF}, 0x3B, true, 2, 3},
        FindCase{"NoCodes", {0x3B, 0xFE, 0xFF}, 0x3B, true, 2, 1},
        FindCase{"Empty", {0xFF}, 0x3B, false, 0, 0},
        FindCase{"SecondDefinition",
                 {0x3B, 0x41, 0xFE, 0x71, 0x42, 0x43, 0xFE, 0xFF},
                 0x71,
                 true,
                 5,
                 6},
        // A code equal to the key is not a key byte.
        FindCase{"CodeEqualToKeyDoesNotMatch",
                 {0x3B, 0x71, 0xFE, 0xFF},
                 0x71,
                 false,
                 0,
                 0},
        FindCase{"TwoForOneKeyFindsTheFirst",
                 {0x3B, 0x41, 0xFE, 0x3B, 0x42, 0xFE, 0xFF},
                 0x3B,
                 true,
                 2,
                 2},
        // Runs of FEh between definitions are passed over.
        FindCase{"ExtraEndMarkers",
                 {0x3B, 0xFE, 0xFE, 0xFE, 0x3C, 0x41, 0xFE, 0xFF},
                 0x3C,
                 true,
                 6,
                 6},
        // A last definition without FEh, as a 255 in a file leaves it.
        FindCase{
            "OpenLastDefinition", {0x3B, 0x41, 0x42, 0xFF}, 0x3B, true, 2, 3},
        FindCase{"KeyZero", {0x00, 0x30, 0xFE, 0xFF}, 0x00, true, 2, 2}));

// One deletion. The field after is compared with Contents(), which ends at the first FFh, so bytes
// left behind it do not matter.
struct DeleteCase {
  const char* name;
  Bytes table;
  int key;
  Bytes after;
  bool changed;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteDefinitionTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteDefinitionTest, RemovesTheFirstDefinitionOfTheKey) {
  const DeleteCase& c = GetParam();
  KeyDefinitionTable table;
  Fill(table, c.table);
  bool changesMade = table.DeleteDefinition(static_cast<KeyCode>(c.key));
  EXPECT_EQ(table.Contents(), c.after);
  EXPECT_EQ(changesMade, c.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DeleteDefinitionTest,
    ::testing::Values(
        DeleteCase{"OnlyDefinition",
                   {0x3B, 0x41, 0x42, 0xFE, 0xFF},
                   0x3B,
                   {0xFF},
                   true},
        DeleteCase{"FirstOfTwo",
                   {0x3B, 0x41, 0xFE, 0x3C, 0x42, 0xFE, 0xFF},
                   0x3B,
                   {0x3C, 0x42, 0xFE, 0xFF},
                   true},
        DeleteCase{"SecondOfTwo",
                   {0x3B, 0x41, 0xFE, 0x3C, 0x42, 0xFE, 0xFF},
                   0x3C,
                   {0x3B, 0x41, 0xFE, 0xFF},
                   true},
        DeleteCase{"NoCodes",
                   {0x3B, 0xFE, 0x3C, 0xFE, 0xFF},
                   0x3B,
                   {0x3C, 0xFE, 0xFF},
                   true},
        DeleteCase{"NotThere",
                   {0x3B, 0x41, 0xFE, 0xFF},
                   0x3C,
                   {0x3B, 0x41, 0xFE, 0xFF},
                   false},
        DeleteCase{"EmptyTable", {0xFF}, 0x3B, {0xFF}, false},
        // An open last definition has no FEh to step over, so the table
        // ends where its key byte stood, and the FFh is not lost.
        DeleteCase{"OpenLastDefinition",
                   {0x3C, 0x42, 0xFE, 0x3B, 0x41, 0xFF},
                   0x3B,
                   {0x3C, 0x42, 0xFE, 0xFF},
                   true}));

// These plain tests can share the suite name with the parameterized ones, since those are
// registered with the prefix Tables/.
TEST(DeleteDefinitionTest, SecondDefinitionOfAKeyIsFoundAfterTheFirstGoes) {
  KeyDefinitionTable table;
  Fill(table, {0x3B, 0x41, 0xFE, 0x3B, 0x42, 0x43, 0xFE, 0xFF});
  table.DeleteDefinition(0x3B);
  int first, last;
  ASSERT_TRUE(table.FindDefinition(0x3B, first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(table.at(first), 0x42);
}

TEST(DeleteDefinitionTest, MovesBytesUpToTheLastPosition) {
  // A table that ends at position 512. Deleting the first definition moves
  // the rest down, the FFh with it.
  KeyDefinitionTable table;
  Bytes bytes = {0x3B, 0x41, 0xFE};
  // Each pass adds a two-byte definition, taking the size from 3 to exactly 509. The three bytes
  // that follow put the key 3Dh at position 510 and the FFh at 512.
  while (bytes.size() < 509) {
    bytes.insert(bytes.end(), {0x3C, 0xFE});
  }
  bytes.push_back(0x3D);
  bytes.push_back(0xFE);
  bytes.push_back(0xFF);
  ASSERT_EQ(bytes.size(), 512u);
  Fill(table, bytes);
  EXPECT_EQ(table.EndPosition(), 512);
  table.DeleteDefinition(0x3B);
  // Three bytes were removed, so the FFh moves from 512 to 509 and the key 3Dh from 510 to 507.
  // That key has no codes, hence first 508 and last 507 below.
  EXPECT_EQ(table.EndPosition(), 509);
  int first, last;
  ASSERT_TRUE(table.FindDefinition(0x3D, first, last));
  EXPECT_EQ(first, 508);
  EXPECT_EQ(last, 507);
}

TEST(KeyDefinitionTableTest, OpenLastDefinition) {
  KeyDefinitionTable table;
  Fill(table, {0x3B, 0x41, 0xFF});
  EXPECT_TRUE(table.LastDefinitionOpen());
  Fill(table, {0x3B, 0x41, 0xFE, 0xFF});
  EXPECT_FALSE(table.LastDefinitionOpen());
  // Only position 1 changes here, and the earlier bytes remain after it. An FFh at position 1 has
  // no byte before it, and the empty table must count as not open.
  Fill(table, {0xFF});
  EXPECT_FALSE(table.LastDefinitionOpen());
}

TEST(KeyDefinitionTableTest, WalksStopAtTheBufferEnd) {
  // There is no FFh anywhere, and nothing is read past position 512.
  KeyDefinitionTable table;
  table.Create();
  // This also overwrites the FFh that Create() put at position 1. With 3Bh stored there next, the
  // buffer is one open definition whose codes fill positions 2 to 512.
  for (int p = 1; p <= 512; ++p) table.set(p, 0x41);
  table.set(1, 0x3B);
  int first, last;
  EXPECT_FALSE(table.FindDefinition(0x3C, first, last));
  ASSERT_TRUE(table.FindDefinition(0x3B, first, last));
  EXPECT_EQ(last, 512);
  EXPECT_EQ(table.EndPosition(), 513);
  EXPECT_EQ(table.Contents().size(), 512u);
  // The braces set all entries to false. The entry for 41h must stay false although that byte
  // fills the buffer, because it occurs only as a code.
  std::array<bool, 256> onlyF1{};
  onlyF1[0x3B] = true;
  EXPECT_EQ(table.DefinedKeys(), onlyF1);
}

}  // namespace
}  // namespace keyspec

namespace keyspec {
namespace {

using Definition = KeyDefinitionTable::Definition;

// Converts the definitions from the bytes of a table and back.
TEST(KeyDefinitionTableTest, DefinitionsInTableOrder) {
  struct Case {
    const char* name;
    Bytes table;
    std::vector<Definition> definitions;
  };
  const Case cases[] = {
      {"Empty", {0xFF}, {}},
      {"TwoKeys",
       {0x3C, 0x41, 0xFE, 0x3B, 0xFE, 0xFF},
       {{0x3C, {0x41}}, {0x3B, {}}}},
      // What a 255 in a file leaves: the last definition without its FEh.
      {"LastOpen", {0x3B, 0x41, 0x42, 0xFF}, {{0x3B, {0x41, 0x42}}}},
      {"SameKeyTwice",
       {0x3B, 0x41, 0xFE, 0x3B, 0x42, 0xFE, 0xFF},
       {{0x3B, {0x41}}, {0x3B, {0x42}}}},
  };
  for (const Case& c : cases) {
    KeyDefinitionTable table;
    Fill(table, c.table);
    EXPECT_EQ(table.Definitions(), c.definitions) << c.name;
    KeyDefinitionTable copy;
    copy.SetDefinitions(c.definitions);
    // The definitions are compared, not the bytes, because the copy of LastOpen gains the FEh that
    // its source lacks.
    EXPECT_EQ(copy.Definitions(), c.definitions) << c.name;
    EXPECT_EQ(copy.LastDefinitionOpen(), false) << c.name;
  }
}

TEST(KeyDefinitionTableTest, SetDefinitionsReplacesTheContent) {
  KeyDefinitionTable table;
  Fill(table, {0x3B, 0x41, 0x42, 0x43, 0xFE, 0x3C, 0xFE, 0xFF});
  table.SetDefinitions({{0x44, {0xE6}}});
  EXPECT_EQ(table.Contents(), (Bytes{0x44, 0xE6, 0xFE, 0xFF}));
  // The sum is 3 for the key, one code and FEh, plus 2 for the key and FEh alone. The FFh of the
  // table is not counted.
  EXPECT_EQ(KeyDefinitionTable::SizeOf({{0x44, {0xE6}}, {0x3B, {}}}), 5);
  // The table is filled to its last byte.
  const std::vector<Definition> full = {{0x3B, Bytes(509, 0x41)}};
  // The key, 509 codes and the FEh make 511 bytes, which leaves position 512 for the FFh.
  EXPECT_EQ(KeyDefinitionTable::SizeOf(full), 511);
  table.SetDefinitions(full);
  EXPECT_EQ(table.EndPosition(), 512);
  EXPECT_EQ(table.Definitions(), full);
}

// Without assertions the calls would not die, so the test is skipped. The patterns quote the text
// of the asserted conditions and must change with it.
TEST(KeyDefinitionTableDeathTest, SetDefinitionsTakesOnlyWhatFits) {
  if (!pc::kAssertions) GTEST_SKIP() << "built without assertions";
  KeyDefinitionTable table;
  const std::vector<Definition> tooLong = {{0x3B, Bytes(510, 0x41)}};
  // With 510 codes the size is 512, one too many, since the FFh would fall at position 513.
  EXPECT_DEATH(table.SetDefinitions(tooLong),
               "assertion failed: SizeOf\\(definitions\\) < kSize");
  // This one takes only 4 bytes and passes the size limit. It is refused because an FEh among the
  // codes would read as the end of the definition.
  EXPECT_DEATH(table.SetDefinitions({{0x3B, {0x41, 0xFE}}}),
               "assertion failed: CodesBelowMarkers\\(definitions\\)");
}

}  // namespace
}  // namespace keyspec
