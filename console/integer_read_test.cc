#include "console/integer_read.h"

#include <gtest/gtest.h>

#include <string>

#include "console/testing/console_rig.h"
#include "console/text_file.h"

namespace console {
namespace {

TEST(ConvertIntegerTest, AcceptedSpellings) {
  struct Case {
    const char* text;
    int16_t value;
  } cases[] = {
      {"0", 0},
      {"59", 59},
      {"007", 7},
      {"32767", 32767},
      {"-32767", -32767},
      {"+12", 12},
      {"-0", 0},
      {"#1F", 31},
      {"#ff", 255},
      {"-#7FFF", -32767},
      {"+#a", 10},
      {"16#FF", 255},
      {"8#17", 15},
      {"2#101", 5},
      {"10#99", 99},
      {"16#7fff", 32767},
      {"000000000000000000000000000001", 1},
  };
  for (const Case& c : cases) {
    int16_t v = -1;
    EXPECT_TRUE(ConvertInteger(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(ConvertIntegerTest, RefusedSpellingsLeaveTheValue) {
  for (const char* text :
       {"",    "+",    "-",   "#",   "32768", "-32768", "99999", "#8000",
        "12A", "A",    "1-2", "--1", "+-1",   "1+",     "##1",   "#1#2",
        "1#5", "17#1", "0#0", "8#8", "2#2",   "16#",    "#G",    "-"}) {
    int16_t v = 4321;
    EXPECT_FALSE(ConvertInteger(text, v)) << text;
    EXPECT_EQ(v, 4321) << text;
  }
}

class ReadIntegerTest : public ::testing::Test {
 protected:
  void Open(const std::string& data) {
    rig_.files.Put("IN", data);
    TrapFileErrors(file_, true);
    file_.Assign("IN");
    file_.OpenForReading();
  }
  testing::ConsoleRig rig_;
  TextFile file_{rig_.machine};
};

TEST_F(ReadIntegerTest, SkipsBlanksAndTabsAndStopsAtOtherCharacters) {
  Open(" 59\t65  66x\r\n");
  int16_t v = 0;
  ASSERT_TRUE(file_.ReadInteger(v));
  EXPECT_EQ(v, 59);
  ASSERT_TRUE(file_.ReadInteger(v));
  EXPECT_EQ(v, 65);
  ASSERT_TRUE(file_.ReadInteger(v));
  EXPECT_EQ(v, 66);
  EXPECT_EQ(file_.CurrentChar(), 'x');
  EXPECT_EQ(file_.status(), kNoError);
}

TEST_F(ReadIntegerTest, TakesAtMostThirtyCharacters) {
  Open(std::string(31, '0') + "7 \r\n");
  int16_t v = -1;
  ASSERT_TRUE(file_.ReadInteger(v));
  EXPECT_EQ(v, 0);
  ASSERT_TRUE(file_.ReadInteger(v));  // The rest, "07".
  EXPECT_EQ(v, 7);
}

TEST_F(ReadIntegerTest, NoNumberOrABadOneIsDataFormat) {
  struct Case {
    std::string data;
    std::string taken;  // The characters that the read took.
  };
  for (const Case& c :
       {Case{"x\r\n", ""}, Case{"\r\n", ""}, Case{"", ""},
        Case{"32768\r\n", "32768"}, Case{" 59a x\r\n", "59a"}}) {
    Open(c.data);
    int16_t v = 99;
    EXPECT_FALSE(file_.ReadInteger(v)) << c.data;
    EXPECT_EQ(v, 99);
    EXPECT_EQ(file_.status(), kDataFormatError) << c.data;
    EXPECT_EQ(file_.lastIntegerText(), c.taken) << c.data;
    file_.Close();
  }
}

}  // namespace
}  // namespace console
