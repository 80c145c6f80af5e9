#ifndef RELIABILITY_FAULTS_SETUP_DRIVER_H_
#define RELIABILITY_FAULTS_SETUP_DRIVER_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace reliability {

// The prompts of setup's dialogue at which a run can stop.
enum class Prompt {
  kMenu,         // "Type number and press Enter: "
  kLoad,         // "Enter filename (or press Enter to return" ...
  kSave,         // "To save specification values enter filename ..."
  kEraseOld,     // "An old file by that name exists. Erase the old file? (Y/N)"
  kLoseChanges,  // "Okay to lose changes? (Y=Yes N=No)"
  kQuestion,     // Any other question of the questionnaire.
  kUnknown,
};

// One prompt at which the program stopped, and what was typed there.
struct Turn {
  Prompt prompt;
  std::string text;  // Everything written since the previous answer.
  std::string answer;
  size_t failures;  // The number of failed file calls before this prompt.
  // The contents of the watched files, or none for a missing file.
  std::map<std::string, std::optional<std::vector<uint8_t>>> files;
  std::vector<std::string> names;  // The names of all the files that existed.
};

// A headless front end that answers setup's prompts as they come, the way a
// user would. It reads what the program wrote since the last answer,
// recognises the prompt and types the answer that the policy gives for it.
// A run therefore stays sensible when a failure makes the program ask
// again. The driver records every turn, with the watched files as they were
// at each prompt.
class PromptDriver : public pc::HeadlessFrontEnd {
 public:
  using Policy = std::function<std::optional<std::string>(
      Prompt, const std::string& text, int times_asked)>;

  PromptDriver(Policy policy, const pc::MemFileSystem& files,
               std::vector<std::string> watched,
               std::function<size_t()> failure_count)
      : policy_(std::move(policy)),
        files_(files),
        watched_(std::move(watched)),
        failure_count_(std::move(failure_count)) {}

  const std::vector<Turn>& turns() const { return turns_; }
  // Returns what the program wrote after the last answer.
  std::string tail() const { return teletype().substr(answered_at_); }

  static Prompt Classify(const std::string& text) {
    auto ends = [&](const std::string& s) {
      return text.size() >= s.size() &&
             text.compare(text.size() - s.size(), s.size(), s) == 0;
    };
    if (ends("Type number and press Enter: ")) return Prompt::kMenu;
    if (ends("Enter filename (or press Enter to return\r\nto Function "
             "Selection Menu): ")) {
      return Prompt::kLoad;
    }
    if (ends("To save specification values enter filename (or press Enter to "
             "return\r\n"
             "to Function Selection Menu): ")) {
      return Prompt::kSave;
    }
    if (ends("An old file by that name exists. Erase the old file? (Y/N) "
             "[N]: ")) {
      return Prompt::kEraseOld;
    }
    if (ends("Okay to lose changes? (Y=Yes N=No) [N]: "))
      return Prompt::kLoseChanges;
    if (ends("]: ")) return Prompt::kQuestion;
    return Prompt::kUnknown;
  }

  void WaitForKey(pc::Machine& machine) override {
    if (script_done()) {
      std::string text = tail();
      Prompt prompt = Classify(text);
      int times = ++asked_[prompt];
      std::optional<std::string> answer;
      if (prompt != Prompt::kUnknown && turns_.size() < kMaxTurns) {
        answer = policy_(prompt, text, times);
      }
      if (answer) {
        Turn turn{prompt, text, *answer, failure_count_(), {}, files_.Names()};
        for (const std::string& name : watched_) {
          if (files_.Exists(name)) {
            turn.files[name] = files_.Get(name);
          } else {
            turn.files[name] = std::nullopt;
          }
        }
        turns_.push_back(std::move(turn));
        // The echo of the answer and its line end belong to the next
        // turn.
        answered_at_ = teletype().size();
        Type(*answer).Key(pc::key::kEnter);
      }
    }
    pc::HeadlessFrontEnd::WaitForKey(machine);
  }

 private:
  static constexpr size_t kMaxTurns = 200;

  Policy policy_;
  const pc::MemFileSystem& files_;
  std::vector<std::string> watched_;
  std::function<size_t()> failure_count_;
  std::vector<Turn> turns_;
  std::map<Prompt, int> asked_;
  size_t answered_at_ = 0;
};

}  // namespace reliability

#endif  // RELIABILITY_FAULTS_SETUP_DRIVER_H_
