// Compares the loader with the reference loader kept in setup/testing/. On
// many generated files, all of whose lines are short, the loader must read
// the same values, ask flags and (for a file that loads) key definitions,
// and write the same on the console. A file that it refuses must be refused
// without reading its key section.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "setup/testing/reference_loader.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  std::string File() {
    // How often a line holds something odd, chosen for the whole file. Many
    // files are wholly good, so that their key sections are read.
    oddValues_ = Percent({0, 0, 0, 3, 10, 30});
    oddLineEnds_ = Percent({0, 0, 0, 5, 15});
    oddCodes_ = Percent({0, 0, 1, 5, 20});
    std::string file;
    const int lines = Chance(90) ? kValueCount : Number(0, kValueCount - 1);
    for (int line = 1; line <= lines; ++line) {
      file += ValueLine(line) + LineEnd();
    }
    if (lines == kValueCount) file += KeySection();
    if (Chance(10)) file.insert(Number(0, file.size()), "\x1A");
    if (Chance(10)) file.resize(Number(0, file.size()));
    if (Chance(5) && !file.empty()) {
      file[Number(0, file.size() - 1)] = static_cast<char>(Number(0, 255));
    }
    return file;
  }

 private:
  bool Chance(int percent) {
    return static_cast<int>(Number(1, 100)) <= percent;
  }
  int Percent(const std::vector<int>& choices) {
    return choices[Number(0, choices.size() - 1)];
  }
  size_t Number(size_t low, size_t high) {
    return std::uniform_int_distribution<size_t>(low, high)(random_);
  }
  std::string Pick(const std::vector<std::string>& choices) {
    return choices[Number(0, choices.size() - 1)];
  }

  std::string LineEnd() {
    if (!Chance(oddLineEnds_)) return "\r\n";
    return Pick({"\r", "\n", "\n\r", "\r\r\n", ""});
  }

  std::string ValueLine(int line) {
    std::string text = Pick({"", "", " ", "\t", " \t ", "   "});
    text +=
        !Chance(oddValues_)
            ? GoodValue(line)
            : Pick({"",      " ",     "X",        "5",    "0",        "301",
                    "96000", "9600x", "30000000", "+300", "-1",       "128",
                    "no",    "yes",   "*",        ";",    "00001200", "1200*",
                    "65x",   "\t",    "\x01"});
    text += Pick(
        {" ; ", " ; ", " * ", "*", ";", "", " ", " x ", " ;* ", "\t*\t", "* "});
    if (Chance(70)) text += QuestionText(line);
    return text;
  }

  std::string GoodValue(int line) {
    switch (line) {
      case kLineSpeedLine:
        return Pick({"110", "150", "300", "1200", "2400", "9600", "0300"});
      case kPromptCharLine:
        return std::to_string(Number(0, 127));
      case kParityLine:
      case kEndOfMessageLine:
        return std::string(1, static_cast<char>('1' + Number(0, 3)));
      case kStopBitsLine:
        return Pick({"1", "2"});
      case kSaveFileNameLine:
        return Pick({"NUL", "A.SPC", "", std::string(45, 'F'), "B:X.SPC"});
      default:
        return Pick({"Y", "N", "y", "n"});
    }
  }

  std::string Code() {
    if (!Chance(oddCodes_)) return std::to_string(Number(0, 252));
    return Pick({"253", "254", "255", "256", "300", "509", "510", "511", "767",
                 "1000", "32767", "99999", "-5", "+5", "16#41", "1A", "0x41",
                 "1st", "0253"});
  }

  std::string KeySection() {
    std::string text;
    for (int i = 0; i < 2; ++i) {
      text += Pick({"", "", "", "text", "59 65"}) + LineEnd();
    }
    // Now and then, there are enough definitions to fill the table, or
    // nearly.
    const int lines = Chance(25) ? Number(100, 180) : Number(0, 12);
    for (int i = 0; i < lines; ++i) {
      if (Chance(10)) {
        text += Pick({"", "<F1> produces: AB", "text", "  ", "\t<Alt-F10>"}) +
                LineEnd();
        continue;
      }
      std::string line = Pick({"", "", " ", "\t"});
      line += std::to_string(Number(0, 164));
      const int codes = Number(0, 4);
      for (int c = 0; c < codes; ++c)
        line += Pick({" ", " ", "  ", "\t"}) + Code();
      line += Chance(oddCodes_) ? Pick({" x", " ; note", " -5", "x 66"})
                                : Pick({" ", ""});
      text += line + LineEnd();
    }
    if (Chance(50)) text += "<F1> produces: AB\r\n";
    return text;
  }

  std::mt19937 random_;
  int oddValues_ = 0;
  int oddLineEnds_ = 0;
  int oddCodes_ = 0;
};

TEST(LoadDifferentialTest, ReadsAsTheReferenceOnGeneratedFiles) {
  Generator generator(1616);  // A fixed seed gives the same files each run.
  testing::SetupRig rig;
  int loaded = 0, refused = 0, full = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string file = generator.File();
    TerminalValues expectedValues;
    AskFlags expectedFlags;
    const testing::ReferenceLoad expected =
        testing::LoadAsBefore(file, expectedValues, expectedFlags);

    rig.files.Put("IN.SPC", file);
    const size_t shownBefore = rig.transcript().size();
    bool formatOk = false;
    pc::RunResult run = rig.Run([&] {
      SetupState& s = rig.state();
      s.values = TerminalValues{};
      s.askFlags = AskFlags{};
      console::TrapFileErrors(s.SpecIn, true);
      s.SpecIn.Assign("IN.SPC");
      console::TrapFileErrors(s.SpecIn, true);
      s.SpecIn.OpenForReading();
      formatOk = rig.filesOps().ReadValueLines();
    });
    ASSERT_TRUE(run.completed);
    const std::string shown = rig.transcript().substr(shownBefore);
    const std::string context = "round " + std::to_string(round) + ": " +
                                ::testing::PrintToString(file);
    ASSERT_EQ(formatOk, expected.formatOk) << context;
    ASSERT_EQ(rig.state().values, expectedValues) << context;
    ASSERT_EQ(rig.state().askFlags, expectedFlags) << context;
    if (formatOk) {
      ++loaded;
      full += expected.tableFull;
      ASSERT_EQ(rig.state().keys.table().Contents(), expected.table) << context;
      ASSERT_EQ(shown, expected.tableFull ? "Definition table full.\a\r\n" : "")
          << context;
    } else {
      ++refused;
      ASSERT_EQ(shown, "") << context;  // The key section is not read.
    }
  }
  // The sample reaches both outcomes and the full table.
  EXPECT_GT(loaded, 400);
  EXPECT_GT(refused, 400);
  EXPECT_GT(full, 20);
}

}  // namespace
}  // namespace setup
