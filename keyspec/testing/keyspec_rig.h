#ifndef KEYSPEC_TESTING_KEYSPEC_RIG_H_
#define KEYSPEC_TESTING_KEYSPEC_RIG_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/testing/console_rig.h"
#include "console/text_file.h"
#include "keyspec/key_definitions.h"
#include "pc/run.h"

namespace keyspec::testing {

// A test rig with a headless machine, in-memory files, a console, the
// modified flag of the caller, and a key definition editor on them:
//
//   keyspec::testing::KeyspecRig r;
//   r.SetTable({0x3B, 0x41, 0xFE, 0xFF});
//   r.keys().Key(pc::key::F(1));
//   pc::RunResult run = r.Run([&] { r.editor.menu().FindKeyDefinition(); });
//   EXPECT_EQ(r.Row(0), "...");
struct KeyspecRig {
  using Bytes = std::vector<uint8_t>;

  pc::HeadlessFrontEnd& keys() { return console.keys; }
  console::Console& con() { return console.con; }
  std::string Row(int r) const { return console.Row(r); }
  std::vector<std::string> Screen() const { return console.Screen(); }

  // Runs body until it returns or the key script is used up.
  pc::RunResult Run(const std::function<void()>& body) {
    return pc::RunProgram(console.machine, [&](pc::Machine&) {
      body();
      return 0;
    });
  }

  // Creates the table and puts bytes at its positions from 1 on.
  void SetTable(const Bytes& bytes) {
    editor.table().Create();
    for (size_t i = 0; i < bytes.size(); ++i) {
      editor.table().set(static_cast<int>(i) + 1, bytes[i]);
    }
  }

  // Writes the key section to a new file and returns the bytes of the file.
  std::string Written(int16_t n = 18) {
    console::TextFile f(console.machine);
    f.Assign("OUT.SPC");
    f.OpenForWriting();
    editor.WriteKeySection(f, n);
    f.Close();
    return console.files.GetText("OUT.SPC");
  }

  // Reads the key section from a file that holds text, and returns the
  // status of the channel afterwards.
  console::FileStatus Read(const std::string& text, int16_t n = 18) {
    console.files.Put("IN.SPC", text);
    console::TextFile f(console.machine);
    f.Assign("IN.SPC");
    f.OpenForReading();
    editor.ReadKeySection(f, n);
    console::FileStatus status = f.status();
    f.Close();
    return status;
  }

  console::testing::ConsoleRig console;
  // The modified flag of the caller, which the editor sets when it notes a
  // change.
  bool changesMade = false;
  KeyDefinitions editor{console.con, [this] { changesMade = true; }};
};

}  // namespace keyspec::testing

#endif  // KEYSPEC_TESTING_KEYSPEC_RIG_H_
