#include "keyspec/key_definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyspec/testing/keyspec_rig.h"
#include "pc/keys.h"

namespace keyspec {
namespace {

namespace k = pc::key;
using Bytes = std::vector<uint8_t>;
using Keys = std::vector<uint16_t>;

Keys Answer(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(k::ForChar(static_cast<uint8_t>(c)));
  keys.push_back(k::kEnter);
  return keys;
}

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kValueLines = [] {
  std::string lines;
  for (int i = 1; i <= 16; ++i) lines += "value " + std::to_string(i) + "\r\n";
  return lines;
}();

TEST(KeyDefinitionsTest, LoadEditAndSaveThroughTheThreeEntryPoints) {
  testing::KeyspecRig r;
  r.console.files.Put("OLD.SPC", kValueLines +
                                     "\r\n\r\n113 69 \r\n"
                                     "<Alt-F10> produces: E\r\n\x1A");
  // Load: the value lines are read by the caller, then the key section.
  console::TextFile in(r.console.machine);
  in.Assign("OLD.SPC");
  in.OpenForReading();
  for (int i = 0; i < 16; ++i) in.SkipLine();
  r.editor.ReadKeySection(in, 18);
  in.Close();
  // Edit in block mode: F1 is defined to send LOGON and <SEND>, the
  // definition of Alt-F10 is deleted, and the listing is looked at.
  r.keys().Keys(Answer("a") + Keys{k::F(1)} + Answer("LOGON") +
                Keys{k::kPadPlus} + Answer("") + Answer("d") +
                Keys{k::AltF(10)} + Answer("y") + Answer("") + Answer("l") +
                Answer("") + Answer("") + Answer("q"));
  // Answer("LOGON") ends with Enter, which block mode makes <SEND>.
  ASSERT_TRUE(r.Run([&] { r.editor.KeyDefinitionMenu(true); }).completed);
  EXPECT_TRUE(r.keys().script_done());
  EXPECT_TRUE(r.changesMade);
  EXPECT_EQ(r.editor.table().Contents(),
            (Bytes{0x3B, 'L', 'O', 'G', 'O', 'N', 0xE6, 0xFE, 0xFF}));
  // Save: the caller writes the value lines and sets the line count.
  console::TextFile out(r.console.machine);
  out.Assign("NEW.SPC");
  out.OpenForWriting();
  out.Write(kValueLines);
  r.con().guarded().SetLinesWritten(16);
  r.editor.WriteKeySection(out, 18);
  out.Close();
  EXPECT_EQ(r.console.files.GetText("NEW.SPC"),
            kValueLines +
                "\r\n\r\n59 76 79 71 79 78 230 \r\n"
                "<F1> produces: LOGON<SEND>\r\n\x1A");
  EXPECT_EQ(r.con().guarded().linesWritten(), 16 + 4);
  // A reset reads the NUL device, which leaves no definitions; the mode
  // stays.
  console::TextFile nul(r.console.machine);
  nul.Assign("NUL");
  nul.OpenForReading();
  r.editor.ReadKeySection(nul, 18);
  nul.Close();
  EXPECT_EQ(r.editor.table().Contents(), Bytes{0xFF});
  EXPECT_EQ(r.editor.standardCodes()[kEnterKey], 0xE6);
}

TEST(KeyDefinitionsTest, EachRunHasItsOwnState) {
  testing::KeyspecRig first;
  first.Read("\r\n\r\n59 65\r\n");
  first.editor.standardCodes().SetBlockModeKeys();
  testing::KeyspecRig second;
  EXPECT_FALSE(second.editor.table().created());
  EXPECT_EQ(second.editor.table().Contents(), Bytes{0xFF});
  EXPECT_EQ(second.editor.standardCodes()[kEnterKey], 0x0D);
  EXPECT_EQ(first.editor.table().Contents(), (Bytes{0x3B, 0x41, 0xFE, 0xFF}));
}

}  // namespace
}  // namespace keyspec
