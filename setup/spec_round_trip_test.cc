// Compares files that the dialogue writes with --show and --set. The files
// are made at random by a user who answers the prompts as they come. The
// lines that --show prints must make the same file again, and --set with
// the answers of the dialogue must make the file that Create makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "keyspec/key_names.h"
#include "keyspec/sequence_text.h"
#include "pc/keys.h"
#include "setup/answers.h"
#include "setup/testing/commands.h"
#include "setup/testing/setup_rig.h"

namespace setup {
namespace {

using testing::Outcome;
using testing::RunCommand;

using Codes = std::vector<keyspec::ProducedCode>;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Returns the key code that the Key Definition Menu takes a special key
// word as.
keyspec::KeyCode KeyCodeOf(uint16_t word) {
  const int c = word & 0xFF;
  const int s = word >> 8;
  if (c >= 0x01 && c <= 0x1F) return static_cast<keyspec::KeyCode>(0x84 + c);
  if (c == 0x7F) return 0xA4;
  return static_cast<keyspec::KeyCode>(s);
}

// Returns special keys, each as a key word that the menu can define.
std::vector<uint16_t> DefinableKeys() {
  namespace k = pc::key;
  std::vector<uint16_t> keys = {
      k::kHome,         k::kEnd,       k::kPgUp,      k::kPgDn,
      k::kUp,           k::kDown,      k::kLeft,      k::kRight,
      k::kIns,          k::kDel,       k::kCtrlHome,  k::kCtrlEnd,
      k::kCtrlLeft,     k::kCtrlPgUp,  k::kBackTab,   k::kEsc,
      k::kEnter,        k::kTab,       k::kCtrlAt,    k::kPadCenter,
      k::kPadStar,      k::kCtrlPrtSc, k::kBackspace, k::kCtrlEnter,
      k::kCtrlBackspace};
  for (int n = 1; n <= 10; ++n) {
    for (uint16_t key : {k::F(n), k::ShiftF(n), k::CtrlF(n), k::AltF(n)}) {
      keys.push_back(key);
    }
  }
  for (char c : std::string("qwsazm190-=")) keys.push_back(k::Alt(c));
  for (int c = 1; c <= 26; ++c) keys.push_back(k::ForChar(c));
  return keys;
}

// A user at the prompts of setup, who answers each prompt at random as it
// comes. With plain, the user gives only answers that --set can express as
// entries: one pass of questions, and new definitions of printable
// characters and of a few keys whose codes never change, with each key
// defined once. entries() then holds those answers as --set entries.
class RandomUser : public pc::HeadlessFrontEnd {
 public:
  // choice is what the user does at the first menu: 3 for Create, 2 to
  // modify BASE.SPC, or 1 to select BASE.SPC.
  RandomUser(uint32_t seed, char choice, bool plain)
      : rng_(seed), choice_(choice), plain_(plain) {}

  void WaitForKey(pc::Machine& machine) override {
    if (script_done()) Answer(teletype().substr(answered_));
    pc::HeadlessFrontEnd::WaitForKey(machine);
  }

  const std::vector<std::string>& entries() const { return entries_; }
  // The prompts, for the message of a failure.
  const std::string& log() const { return log_; }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  void Line(const std::string& text) {
    answered_ = teletype().size();
    Type(text).Key(pc::key::kEnter);
  }
  void Press(const std::vector<uint16_t>& keys) {
    answered_ = teletype().size();
    Keys(keys);
  }

  void Answer(const std::string& tail) {
    const size_t start = tail.rfind("\r\n");
    const std::string last =
        start == std::string::npos ? tail : tail.substr(start + 2);
    log_ += last + "\n";
    auto ends = [&](const std::string& end) { return EndsWith(tail, end); };
    // A sequence is typed one key at each wait, until the table is full.
    if (!sequence_.empty()) {
      if (tail.find("Definition table full.") == std::string::npos) {
        Press({sequence_.front()});
        sequence_.erase(sequence_.begin());
        return;
      }
      sequence_.clear();
    }
    if (ends("Type number and press Enter: ")) {
      Line(menus_++ == 0 ? std::string(1, choice_) : "4");
    } else if (ends("Enter filename (or press Enter to return\r\nto Function "
                    "Selection Menu): ")) {
      Line("BASE.SPC");
    } else if (ends("To save specification values enter filename (or press "
                    "Enter to return\r\nto Function Selection Menu): ")) {
      Line("A.SPC");
    } else if (ends("   Type a letter and press Enter: ")) {
      MenuChoice();
    } else if (ends("Add definition for which key (press 'C' to cancel)? ")) {
      AddKey();
    } else if (ends(
                   "Delete definition for which key (press 'C' to cancel)? ") ||
               ends("Find definition for which key (press that key)? ")) {
      Press({AnyKey()});
    } else if (ends("Are you sure you want to delete? (Y=Yes N=No): ")) {
      Line(Chance(70) ? "y" : "N");
    } else if (ends("Use '-' on the right of the keyboard to correct "
                    "errors.\r\n\r\n:")) {
      Sequence();
    } else if (ends("Press Enter: ") || ends("Press Enter for more: ")) {
      Line("");
    } else if (ends("]: ")) {
      Question(last.substr(0, last.rfind(" [")));
    }
    // Anything else gets no answer, and the run stops there.
  }

  void Question(const std::string& question) {
    if (question == QuestionText(kChangeEntriesLine)) {
      const bool again = !plain_ && passes_ < 2 && Chance(30);
      passes_ += again ? 1 : 0;
      Line(again ? "Y" : Chance(50) ? "n" : "");
      return;
    }
    for (const ValueLine& row : kValueLines) {
      if (row.question != question) continue;
      std::string answer;
      std::string value;  // For the entry, when it is not the answer.
      if (row.line == kModifyKeysLine) {
        answer = Chance(70) ? (Chance(50) ? "Y" : "y") : "";
      } else if (Chance(40)) {
        answer = "";
      } else if (row.kind == ValueKind::kLineSpeed) {
        answer = std::to_string(kLineSpeeds[Pick(kLineSpeeds.size())]);
      } else if (row.kind == ValueKind::kPromptCode) {
        if (Chance(50)) {
          answer = std::to_string(Pick(128));
        } else {
          const char c = static_cast<char>('A' + Pick(26));
          answer = std::string(1, c);
          value = std::to_string(int{c});
        }
      } else if (row.kind == ValueKind::kYesNo) {
        answer = std::string(1, "YNyn"[Pick(4)]);
      } else {
        answer = std::string(1, row.choices[Pick(row.choices.size())]);
      }
      if (!answer.empty()) {
        entries_.push_back(std::string(row.name) + "=" +
                           (value.empty() ? answer : value));
      }
      Line(answer);
      return;
    }
  }

  void MenuChoice() {
    if (added_ >= 6 || Chance(15)) {
      Line(Chance(50) ? "q" : "Q");
    } else if (plain_ || Chance(60)) {
      Line("a");
    } else {
      Line(std::string(1, "dfl"[Pick(3)]));
    }
  }

  uint16_t AnyKey() {
    const std::vector<uint16_t> keys = DefinableKeys();
    return keys[Pick(keys.size())];
  }

  void AddKey() {
    ++added_;
    uint16_t key = AnyKey();
    if (plain_) {
      // Each key is defined once, so the table holds the definitions in
      // their order.
      while (std::find(defined_.begin(), defined_.end(), KeyCodeOf(key)) !=
             defined_.end()) {
        key = AnyKey();
      }
      defined_.push_back(KeyCodeOf(key));
    }
    adding_ = key;
    Press({key});
  }

  void Sequence() {
    namespace k = pc::key;
    // Keys whose codes are the same in both modes.
    const std::pair<uint16_t, keyspec::ProducedCode> fixed[] = {
        {k::F(1), 0xEA}, {k::kHome, 0xE8}, {k::kUp, 0xF9}, {k::kPgDn, 0xE9}};
    const int length = plain_ ? 1 + Pick(10) : Pick(14);
    std::vector<uint16_t> keys;
    Codes codes;
    for (int i = 0; i < length; ++i) {
      if (!plain_ && Chance(40)) {
        // Any key: a terminal function, a refused code, <WAIT>, or a
        // take-back.
        const std::vector<uint16_t> extra = {k::Alt('w'), k::kPadMinus};
        keys.push_back(Chance(20) ? extra[Pick(2)] : AnyKey());
      } else if (Chance(25)) {
        const auto& [key, code] = fixed[Pick(4)];
        keys.push_back(key);
        codes.push_back(code);
      } else {
        const char c = static_cast<char>(0x20 + Pick(0x5F));
        keys.push_back(k::ForChar(c));
        codes.push_back(c);
      }
    }
    keys.push_back(k::kPadPlus);
    if (plain_) {
      entries_.push_back("key." + keyspec::ScriptKeyName(KeyCodeOf(adding_)) +
                         "=" + keyspec::SequenceText(codes));
    }
    sequence_.assign(keys.begin() + 1, keys.end());
    Press({keys.front()});
  }

  std::mt19937 rng_;
  const char choice_;
  const bool plain_;
  size_t answered_ = 0;
  int menus_ = 0;
  int passes_ = 0;
  int added_ = 0;
  uint16_t adding_ = 0;
  std::vector<keyspec::KeyCode> defined_;
  std::vector<uint16_t> sequence_;  // The keys of a sequence still to press.
  std::vector<std::string> entries_;
  std::string log_;
};

// Returns a specification file as someone may have written it, for Modify
// and Select to start from. It has random values, random fixed lines (the
// file name line only when fixName), and random definitions of distinct
// keys, sometimes more than the table takes, and sometimes ended by a 255.
std::string RandomBase(std::mt19937& rng, bool fixName) {
  auto pick = [&rng](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
  };
  std::string text;
  for (const ValueLine& row : kValueLines) {
    std::string value;
    switch (row.kind) {
      case ValueKind::kLineSpeed:
        value = std::to_string(kLineSpeeds[pick(kLineSpeeds.size())]);
        break;
      case ValueKind::kPromptCode:
        value = std::to_string(pick(128));
        break;
      case ValueKind::kYesNo:
      case ValueKind::kChoice:
        value = std::string(1, row.choices[pick(row.choices.size())]);
        break;
      case ValueKind::kFileName:
        value = pick(2) == 0 ? "NUL" : "C:\\SPECS\\H*ST.SPC";
        break;
    }
    const bool fixed =
        (row.line != kSaveFileNameLine || fixName) && pick(4) == 0;
    text +=
        value + (fixed ? " * " : " ; ") + std::string(row.question) + "\r\n";
  }
  text += "\r\n\r\n";
  std::vector<int> keys(253);
  for (int k = 0; k < 253; ++k) keys[k] = k;
  std::shuffle(keys.begin(), keys.end(), rng);
  const int count = pick(4) == 0 ? 80 : pick(6);
  for (int d = 0; d < count; ++d) {
    text += std::to_string(keys[d]) + " ";
    const int length = pick(12);
    for (int i = 0; i < length; ++i) text += std::to_string(pick(253)) + " ";
    if (d == count - 1 && pick(4) == 0) text += "255 ";
    text += "\r\n";
  }
  return text + "\x1a";
}

// The file that a random run of the dialogue wrote, or nothing.
struct Made {
  std::string file;
  std::string log;
  std::vector<std::string> entries;
};
Made RunDialogue(uint32_t seed, char choice, bool plain) {
  std::mt19937 rng(seed);
  RandomUser user(seed, choice, plain);
  pc::MemFileSystem files;
  pc::Machine machine({}, user, files);
  if (choice != '3') files.Put("BASE.SPC", RandomBase(rng, choice == '1'));
  pc::RunResult run = pc::RunProgram(machine, RunSetup);
  EXPECT_TRUE(run.completed)
      << "seed " << seed << ": " << run.reason << "\nat the prompts:\n"
      << user.log();
  const std::string name = choice == '1' ? "ZU$$ZI.SET" : "A.SPC";
  return {files.Exists(name) ? files.GetText(name) : "", user.log(),
          user.entries()};
}

TEST(SpecRoundTripTest, TheLinesOfShowMakeTheSameFileAgain) {
  int made = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    const char choice = "321"[seed % 3];
    const Made a = RunDialogue(seed, choice, false);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", menu choice " + choice +
                 "; the prompts:\n" + a.log);
    if (a.file.empty()) {
      ADD_FAILURE() << "the dialogue wrote no file";
      continue;
    }
    ++made;
    testing::SetupRig rig;
    rig.files.Put("A.SPC", a.file);
    const Outcome show = RunCommand(rig, {"--show", "A.SPC"});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.err, "");
    std::vector<std::string> args = {"--set"};
    for (const std::string& line : testing::LinesOf(show.out)) {
      EXPECT_EQ(line.find_first_of(" \t"), std::string::npos) << line;
      args.push_back(line);
    }
    args.push_back("B.SPC");
    const Outcome set = RunCommand(rig, args);
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(rig.files.GetText("B.SPC"), a.file) << show.out;
    // Written over the file itself, the file stays as it is.
    args.back() = "A.SPC";
    EXPECT_EQ(RunCommand(rig, args).status, 0);
    EXPECT_EQ(rig.files.GetText("A.SPC"), a.file);
    EXPECT_EQ(rig.files.Names(), (std::vector<std::string>{"A.SPC", "B.SPC"}));
  }
  EXPECT_EQ(made, 100);
}

TEST(SpecRoundTripTest, SetWithTheAnswersOfCreateWritesTheSameFile) {
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    const Made a = RunDialogue(seed, '3', true);
    SCOPED_TRACE("seed " + std::to_string(seed) + "; the prompts:\n" + a.log);
    ASSERT_FALSE(a.file.empty());
    testing::SetupRig rig;
    std::vector<std::string> args = {"--set"};
    args.insert(args.end(), a.entries.begin(), a.entries.end());
    if (a.entries.empty()) args.push_back("parity=2");  // The default.
    args.push_back("NEW.SPC");
    const Outcome set = RunCommand(rig, args);
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(rig.files.GetText("NEW.SPC"), a.file)
        << ::testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace setup
