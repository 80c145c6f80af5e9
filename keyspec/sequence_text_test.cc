#include "keyspec/sequence_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/assert.h"

namespace keyspec {
namespace {

using Codes = std::vector<ProducedCode>;

TEST(SequenceTextTest, WritesGraphicCharactersAsThemselvesAndEscapesTheRest) {
  const std::pair<Codes, const char*> cases[] = {
      {{}, "\\."},
      {{'L', 'O', 'G', 'O', 'N', 0xE6}, "LOGON\\xE6"},
      {{'!', '~', '*', '=', '"', '\''}, "!~*=\"'"},
      {{'\\'}, "\\\\"},
      {{' ', 0x00, 0x0D, 0x1B, 0x7F, 0x80, 0xDF, 0xF2, 0xFC},
       "\\x20\\x00\\x0D\\x1B\\x7F\\x80\\xDF\\xF2\\xFC"},
      {{'\\', 'x', '4', '1'}, "\\\\x41"},
      {{'\\', '.'}, "\\\\."},
  };
  for (const auto& [codes, text] : cases) {
    EXPECT_EQ(SequenceText(codes), text);
    Codes back;
    std::string why;
    EXPECT_TRUE(ParseSequence(text, back, why)) << text << ": " << why;
    EXPECT_EQ(back, codes) << text;
  }
}

TEST(SequenceTextTest, EveryStoredCodeReadsBack) {
  Codes all;
  for (int code = 0; code <= kLastStoredCode; ++code) all.push_back(code);
  const std::string text = SequenceText(all);
  EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos);
  Codes back;
  std::string why;
  ASSERT_TRUE(ParseSequence(text, back, why)) << why;
  EXPECT_EQ(back, all);
}

TEST(SequenceTextTest, ReadsOtherSpellingsOfTheSameCodes) {
  const std::pair<const char*, Codes> cases[] = {
      {"a b", {'a', ' ', 'b'}},
      {"\\xe6\\xE6", {0xE6, 0xE6}},
      {"\\x41BC", {'A', 'B', 'C'}},
  };
  for (const auto& [text, codes] : cases) {
    Codes back;
    std::string why;
    EXPECT_TRUE(ParseSequence(text, back, why)) << text;
    EXPECT_EQ(back, codes) << text;
  }
}

TEST(SequenceTextTest, RefusesWhatCannotBeStoredOrRead) {
  const std::pair<std::string, const char*> cases[] = {
      {"\\xFD",
       "\\xFD cannot be stored: a definition holds the codes 00h to "
       "FCh"},
      {"AB\\xff",
       "\\xFF cannot be stored: a definition holds the codes 00h to "
       "FCh"},
      {"\\q", "a \\ starts \\\\ or \\x and two hexadecimal digits"},
      {"A\\", "a \\ starts \\\\ or \\x and two hexadecimal digits"},
      {"\\x4", "a \\ starts \\\\ or \\x and two hexadecimal digits"},
      {"\\x4G", "a \\ starts \\\\ or \\x and two hexadecimal digits"},
      {"\\X41", "a \\ starts \\\\ or \\x and two hexadecimal digits"},
      {"A\\.", "\\. (no codes) stands alone"},
      {"\\.\\.", "\\. (no codes) stands alone"},
      {"\t", "the byte 09h must be written \\x09"},
      {"caf\xC3\xA9", "the byte C3h must be written \\xC3"},
  };
  for (const auto& [text, reason] : cases) {
    Codes codes;
    std::string why;
    EXPECT_FALSE(ParseSequence(text, codes, why)) << text;
    EXPECT_EQ(why, reason) << text;
  }
}

TEST(SequenceTextTest, EscapedBytesWithOneMoreCharacterEscaped) {
  EXPECT_EQ(Escaped("A*B\\C D", '*'), "A\\x2AB\\\\C\\x20D");
  std::string bytes, why;
  ASSERT_TRUE(Unescaped("A\\x2AB\\\\C\\x20D\\xFF", bytes, why));
  EXPECT_EQ(bytes, "A*B\\C D\xFF");
}

TEST(SequenceTextDeathTest, AnEmptyTextIsNoSequence) {
  if (!pc::kAssertions) GTEST_SKIP() << "built without assertions";
  std::vector<ProducedCode> codes;
  std::string why;
  EXPECT_DEATH(ParseSequence("", codes, why),
               "assertion failed: !text.empty\\(\\)");
}

}  // namespace
}  // namespace keyspec
