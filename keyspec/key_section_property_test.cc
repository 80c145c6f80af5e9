// Random tables written as a key section and read back are unchanged.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "keyspec/testing/keyspec_rig.h"

namespace keyspec {
namespace {

using Bytes = std::vector<uint8_t>;

// Returns a random table such as the editor or a file can make. It holds
// definitions of keys 0..A4h (possibly the same key twice), each with 0 to
// 40 codes below FDh and closed with FEh, and it ends with an FFh at
// position 511 at the latest.
Bytes RandomTable(std::mt19937& random) {
  std::uniform_int_distribution<int> key(0, 0xA4);
  std::uniform_int_distribution<int> code(0, 0xFC);
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> definitions(0, 30);
  Bytes table;
  int wanted = definitions(random);
  for (int d = 0; d < wanted; ++d) {
    int codes = length(random);
    if (table.size() + 2 + codes > 510) break;
    table.push_back(static_cast<uint8_t>(key(random)));
    for (int i = 0; i < codes; ++i) {
      table.push_back(static_cast<uint8_t>(code(random)));
    }
    table.push_back(0xFE);
  }
  table.push_back(0xFF);
  return table;
}

TEST(KeySectionPropertyTest, RandomTablesComeBackUnchanged) {
  std::mt19937 random(5119);  // A fixed seed gives the same tables each run.
  testing::KeyspecRig r;
  size_t longest = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes table = RandomTable(random);
    longest = std::max(longest, table.size());
    r.SetTable(table);
    ASSERT_EQ(r.editor.table().Contents(), table);
    std::string file = r.Written();
    r.SetTable({0xFF});
    // The file as setup writes it, with 16 value lines first.
    std::string values;
    for (int i = 0; i < 16; ++i) values += "value line\r\n";
    r.console.files.Put("IN.SPC", values + file);
    console::TextFile f(r.console.machine);
    f.Assign("IN.SPC");
    f.OpenForReading();
    for (int i = 0; i < 16; ++i) f.SkipLine();
    r.editor.ReadKeySection(f, 18);
    EXPECT_TRUE(console::FileStatusOk(f));
    ASSERT_EQ(r.editor.table().Contents(), table) << "round " << round;
  }
  EXPECT_GT(longest, 400u);  // The sample comes near the limit of the table.
  EXPECT_EQ(r.Row(0), "");   // Never "Definition table full.".
}

}  // namespace
}  // namespace keyspec
