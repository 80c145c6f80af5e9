#include "customizer/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customizer/sample_viewer.h"
#include "customizer/screens.h"
#include "panel/panel_field.h"

namespace customizer {
namespace {

using panel::PA_BRIGHT;
using panel::PA_NORMAL;
using panel::PF_AUTO_NEXT;
using panel::PF_START;

// The two characters of an input field (NULs included).
std::string chars(const PanelTable& form, size_t index) {
  return std::string(reinterpret_cast<const char*>(form[index].text), 2);
}

void set_chars(PanelTable& form, size_t index, const std::string& two) {
  form[index].text[0] = static_cast<uint8_t>(two[0]);
  form[index].text[1] = static_cast<uint8_t>(two[1]);
}

TEST(LoadFormTest, KeysInDecimalAndColoursInLowerCaseHex) {
  Screens screens;
  ConfigBlock block = SampleViewer::sample_block();
  const uint8_t numbers[] = {1, 9, 10, 0, 42, 99, 100, 255, 7, 5};
  for (int i = 0; i < COMMAND_COUNT; ++i) block.keys[i].key_number = numbers[i];
  const uint8_t colours[] = {0x1E, 0xAB, 0x00, 0xFF, 0x0F, 0xC0};
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) block.attribute(k) = colours[k];
  load_form(block, screens.main_form);
  const std::string keys[] = {std::string("1\0", 2),
                              std::string("9\0", 2),
                              "10",
                              std::string("0\0", 2),
                              "42",
                              "99",
                              "**",
                              "**",
                              std::string("7\0", 2),
                              std::string("5\0", 2)};
  for (int i = 0; i < COMMAND_COUNT; ++i) {
    EXPECT_EQ(chars(screens.main_form, key_field_index(i)), keys[i]) << i;
    EXPECT_EQ(screens.main_form[key_field_index(i)].text[2], 0) << i;
  }
  const std::string hex[] = {"1e", "ab", "00", "ff", "0f", "c0"};
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    EXPECT_EQ(chars(screens.main_form, colour_field_index(k)), hex[k]) << k;
  }
}

TEST(IsHexTextTest, Table) {
  struct Case {
    const char* text;
    bool hex;
  };
  for (Case c :
       {Case{"1F", true}, Case{"1f", true}, Case{"00", true}, Case{"FF", true},
        Case{"aB", true}, Case{"9", true}, Case{"", true}, Case{" 1", false},
        Case{"1 ", false}, Case{"G0", false}, Case{"x1", false},
        Case{"0x", false}, Case{"-1", false},
        Case{"\x1b"
             "1",
             false}}) {
    EXPECT_EQ(is_hex_text(reinterpret_cast<const uint8_t*>(c.text)), c.hex)
        << c.text;
  }
}

class ValidationTest : public ::testing::Test {
 protected:
  ValidationTest() : block_(SampleViewer::sample_block()) {
    load_form(block_, screens_.main_form);
  }
  Screens screens_;
  ConfigBlock block_;
};

// The two characters of a key field, as typed into the field of the last
// command, and the number read from them (0 when the field is marked in
// error).
TEST_F(ValidationTest, KeyFieldTable) {
  struct Case {
    std::string chars;
    int number;
  };
  const Case cases[] = {
      {std::string("1\0", 2), 1},
      {" 1", 1},
      {"1 ", 1},
      {"01", 1},
      {"+1", 1},
      {"1a", 1},
      {"10", 10},
      {"\t7", 7},
      {"0 ", 0},
      {"11", 0},
      {"-1", 0},
      {"  ", 0},
      {"a1", 0},
      {"**", 0},
      {std::string("\0"
                   "1",
                   2),
       0},
      {"+ ", 0},
      {"1-", 1},
  };
  const size_t last = key_field_index(9);
  for (const Case& c : cases) {
    // The other nine commands hold every other number, so only this field
    // can be in error.
    int next = 1;
    for (int i = 0; i < 9; ++i) {
      if (next == (c.number == 0 ? 10 : c.number)) ++next;
      std::string text = std::to_string(next++);
      if (text.size() == 1) text += '\0';
      set_chars(screens_.main_form, key_field_index(i), text);
    }
    set_chars(screens_.main_form, last, c.chars);
    int first_error = validate_form(screens_.main_form, block_);
    if (c.number == 0) {
      EXPECT_EQ(first_error, static_cast<int>(last)) << c.chars;
      EXPECT_EQ(screens_.main_form[last].attr, PA_BRIGHT) << c.chars;
      EXPECT_EQ(screens_.main_form[last].flags, PF_AUTO_NEXT | PF_START)
          << c.chars;
    } else {
      EXPECT_EQ(first_error, -1) << c.chars;
      EXPECT_EQ(block_.keys[9].key_number, c.number) << c.chars;
      EXPECT_EQ(screens_.main_form[last].attr, PA_NORMAL) << c.chars;
    }
  }
}

TEST_F(ValidationTest, ColourFieldTable) {
  struct Case {
    std::string chars;
    int value;  // -1 when the field is marked in error
  };
  const Case cases[] = {{"1F", 0x1F}, {"1f", 0x1F}, {"00", 0x00}, {"FF", 0xFF},
                        {"a7", 0xA7}, {" 1", -1},   {"1 ", -1},   {"G0", -1},
                        {"x1", -1},   {"0x", -1}};
  const size_t field = colour_field_index(3);
  for (const Case& c : cases) {
    set_chars(screens_.main_form, field, c.chars);
    int first_error = validate_form(screens_.main_form, block_);
    if (c.value < 0) {
      EXPECT_EQ(first_error, static_cast<int>(field)) << c.chars;
      EXPECT_EQ(screens_.main_form[field].attr, PA_BRIGHT) << c.chars;
    } else {
      EXPECT_EQ(first_error, -1) << c.chars;
      EXPECT_EQ(block_.entry_border, c.value) << c.chars;
    }
  }
}

TEST_F(ValidationTest, RepeatedNumberMarksTheLaterCommand) {
  set_chars(screens_.main_form, key_field_index(2), std::string("5\0", 2));
  // Command 4 also holds 5, and the 3 that command 2 held is now missing.
  EXPECT_EQ(validate_form(screens_.main_form, block_),
            static_cast<int>(key_field_index(4)));
  EXPECT_EQ(screens_.main_form[key_field_index(2)].attr, PA_NORMAL);
  EXPECT_EQ(block_.keys[2].key_number, 5);
  EXPECT_EQ(screens_.main_form[key_field_index(4)].attr, PA_BRIGHT);
}

TEST_F(ValidationTest, EveryFieldInErrorIsMarkedAndOnlyTheFirstStarts) {
  set_chars(screens_.main_form, key_field_index(1), "0 ");
  set_chars(screens_.main_form, key_field_index(7), "xx");
  set_chars(screens_.main_form, colour_field_index(5), "zz");
  EXPECT_EQ(validate_form(screens_.main_form, block_),
            static_cast<int>(key_field_index(1)));
  for (size_t index :
       {key_field_index(1), key_field_index(7), colour_field_index(5)}) {
    EXPECT_EQ(screens_.main_form[index].attr, PA_BRIGHT) << index;
  }
  EXPECT_EQ(screens_.main_form[key_field_index(1)].flags,
            PF_AUTO_NEXT | PF_START);
  EXPECT_EQ(screens_.main_form[key_field_index(7)].flags, PF_AUTO_NEXT);

  // Once the fields are put right, the next validation clears every mark.
  set_chars(screens_.main_form, key_field_index(1), std::string("2\0", 2));
  set_chars(screens_.main_form, key_field_index(7), std::string("8\0", 2));
  set_chars(screens_.main_form, colour_field_index(5), "3A");
  EXPECT_EQ(validate_form(screens_.main_form, block_), -1);
  for (int i = 0; i < 16; ++i) {
    size_t index = i < 10 ? key_field_index(i) : colour_field_index(i - 10);
    EXPECT_EQ(screens_.main_form[index].attr, PA_NORMAL) << index;
    EXPECT_EQ(screens_.main_form[index].flags, PF_AUTO_NEXT) << index;
  }
  EXPECT_EQ(block_.exit_attr, 0x3A);
}

}  // namespace
}  // namespace customizer
