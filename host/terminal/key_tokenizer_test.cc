#include "host/terminal/key_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

// Returns the tokens of bytes, with the timeout passed at the end. Each
// token is described and followed by a space.
std::string Tokens(KeyTokenizer& t, const std::string& bytes) {
  for (char c : bytes) t.Feed(static_cast<uint8_t>(c));
  t.Timeout();
  std::string s;
  KeyToken token;
  while (t.Next(&token)) s += Describe(token) + " ";
  return s;
}

struct Case {
  std::string bytes;
  const char* tokens;
};

TEST(KeyTokenizerTest, BytesToTokens) {
  const Case cases[] = {
      // Characters: ASCII, control bytes, UTF-8, and bytes that are not
      // UTF-8 (a lead byte that is cut off, and a byte that leads nothing).
      {"aZ~ ", "a Z ~ U+0020 "},
      {std::string("\0\r\n\t\x7f\x08", 6),
       "U+0000 U+000D U+000A U+0009 U+007F U+0008 "},
      {"\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80", "U+00E9 U+2500 U+1F600 "},
      {"\xe9\x80", "byte E9 byte 80 "},
      {"\xc3x", "byte C3 x "},
      {"\xe2\x94", "byte E2 byte 94 "},
      // Esc alone, twice, three times, and as Alt.
      {"\x1b", "U+001B "},
      {"\x1b\x1b", "U+001B U+001B "},
      {"\x1b\x1b\x1b", "U+001B U+001B U+001B "},
      {"\x1b"
       "a",
       "Alt-a "},
      // Enter, Tab and Backspace after an Esc: two keys.
      {"\x1b\r", "U+001B U+000D "},
      {"\x1b\t", "U+001B U+0009 "},
      {"\x1b\x7f", "U+001B U+007F "},
      {"\x1b\x08", "U+001B U+0008 "},
      {"\x1b\x1b\r", "U+001B U+001B U+000D "},
      {"\x1b\n", "Alt-U+000A "},
      {"\x1b\x1b"
       "a",
       "U+001B Alt-a "},
      {"\x1b\xc3\xa9", "U+001B U+00E9 "},
      {"\x1b[", "Alt-[ "},
      {"\x1bO", "Alt-O "},
      // CSI: parameters, sub-parameters, left-out ones, private markers,
      // intermediates and rxvt's '$'.
      {"\x1b[A", "CSI A "},
      {"\x1b[1;5D", "CSI 1;5 D "},
      {"\x1b[97:65;2u", "CSI 97:65;2 u "},
      {"\x1b[97;;233u", "CSI 97;;233 u "},
      {"\x1b[97;1:3u", "CSI 97;1:3 u "},
      {"\x1b[?62;22c", "CSI ?62;22 c "},
      {"\x1b[?1u", "CSI ?1 u "},
      {"\x1b[2 q", "CSI 2SP q "},
      {"\x1b[23$", "CSI 23 $ "},
      {"\x1b[7^", "CSI 7 ^ "},
      {"\x1b[200~", "CSI 200 ~ "},
      {"\x1b[27;5;13~", "CSI 27;5;13 ~ "},
      // SS3, with xterm's modifier forms.
      {"\x1bOP", "SS3 P "},
      {"\x1bO5j", "SS3 5 j "},
      {"\x1bO1;2P", "SS3 1;2 P "},
      // Alt with a sequence.
      {"\x1b\x1b[A", "Alt-CSI A "},
      {"\x1b\x1bOj", "Alt-SS3 j "},
      {"\x1b\x1b[", "Alt-[ "},
      // Several in a row.
      {"\x1b[27u\x1b[27ua", "CSI 27 u CSI 27 u a "},
      // A sequence that is cut off gives an Esc and then the rest as typed.
      // In a broken sequence, what came before the byte that breaks it is
      // dropped.
      {"\x1b[1;5", "U+001B [ 1 ; 5 "},
      {"\x1b[1\x1b[A", "CSI A "},
      {"\x1b[\x01", "U+0001 "},
      {"\x1bO1\x01", "U+0001 "},
      {"\x1b[" + std::string(46, '1') + "A", "A "},
  };
  for (const Case& c : cases) {
    KeyTokenizer t;
    EXPECT_EQ(Tokens(t, c.bytes), c.tokens)
        << "bytes: " << testing::PrintToString(c.bytes);
  }
}

// Where the terminal reports Alt itself, an Esc is a key of its own or the
// start of a sequence.
TEST(KeyTokenizerTest, WithoutAltByEscAnEscIsNeverAlt) {
  const Case cases[] = {
      {"\x1b", "U+001B "},
      {"\x1b"
       "a",
       "U+001B a "},
      {"\x1b\x1b", "U+001B U+001B "},
      {"\x1b\x1b"
       "a",
       "U+001B U+001B a "},
      {"\x1b\x1b[A", "U+001B CSI A "},
      {"\x1b[", "U+001B [ "},
      {"\x1bO", "U+001B O "},
      {"\x1b[97;3u", "CSI 97;3 u "},
      {"\x1bOP", "SS3 P "},
  };
  for (const Case& c : cases) {
    KeyTokenizer t;
    t.SetAltByEsc(false);
    EXPECT_EQ(Tokens(t, c.bytes), c.tokens)
        << "bytes: " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyTokenizerTest, PendingUntilTheSequenceEnds) {
  KeyTokenizer t;
  KeyToken token;
  for (char c : std::string("\x1b[1;")) t.Feed(static_cast<uint8_t>(c));
  EXPECT_TRUE(t.Pending());
  EXPECT_FALSE(t.Next(&token));
  t.Feed('5');
  t.Feed('D');
  EXPECT_FALSE(t.Pending());
  ASSERT_TRUE(t.Next(&token));
  EXPECT_EQ(token, KeyToken::Csi("1;5D"));
  EXPECT_EQ(token.Param(1), 5);
  EXPECT_EQ(token.Param(2, 0, 1), 1);
  t.Feed(0xE2);
  EXPECT_TRUE(t.Pending());
  t.Feed(0x94);
  t.Feed(0x98);
  ASSERT_TRUE(t.Next(&token));
  EXPECT_EQ(token, KeyToken::Char(0x2518));
  EXPECT_FALSE(t.Pending());
}

TEST(KeyTokenizerTest, AddedSequencesComeFirstWithTheirIndex) {
  KeyTokenizer t;
  // The Linux console's F1 and F2 (ESC [ [ would be a broken CSI), and a
  // sequence that the built-in rules would read differently.
  t.AddSequence("\x1b[[A");
  t.AddSequence("\x1b[[B");
  t.AddSequence("\x1b[7$");
  EXPECT_EQ(Tokens(t, "\x1b[[B\x1b[[A\x1b[7$\x1b[7~\x1b\x1b[[A"),
            "listed 1 listed 0 listed 2 CSI 7 ~ Alt-listed 0 ");
  // A sequence cut off inside an added one gives an Esc and the rest as
  // typed.
  EXPECT_EQ(Tokens(t, "\x1b[["), "U+001B [ [ ");
}

TEST(KeyTokenizerTest, ParametersAndSubParameters) {
  KeyToken t = KeyToken::Csi("97:65;2;97:98u");
  EXPECT_EQ(t.params,
            (std::vector<std::vector<long>>{{97, 65}, {2}, {97, 98}}));
  EXPECT_EQ(t.Param(0, 1), 65);
  EXPECT_EQ(t.Param(0, 2, 0), 0);
  EXPECT_TRUE(t.HasParams());
  KeyToken bare = KeyToken::Csi("A");
  EXPECT_EQ(bare.params, (std::vector<std::vector<long>>{{-1}}));
  EXPECT_EQ(bare.Param(0, 0, 7), 7);
  EXPECT_FALSE(bare.HasParams());
  KeyToken left_out = KeyToken::Csi(";5u");
  EXPECT_EQ(left_out.params, (std::vector<std::vector<long>>{{-1}, {5}}));
  EXPECT_TRUE(left_out.HasParams());
}

}  // namespace
}  // namespace pc
