#include "setup/spec_check.h"

#include <string_view>

#include "console/console.h"
#include "keyspec/definition_table.h"
#include "setup/answers.h"
#include "setup/setup_state.h"
#include "setup/spec_files.h"
#include "setup/value_lines.h"

namespace setup {
namespace {

// The program's file messages end in a blank, for a name after them.
std::string Trimmed(std::string_view message) {
  return std::string(message.substr(0, message.find_last_not_of(' ') + 1));
}

// A text from the file in quotes, its control bytes shown as ^@ to ^_ and
// ^? on every output, so that a pipe or a file gets none of them raw.
// Built by appending: g++ 12 warns (-Wrestrict) about the insert at the
// front that adding a temporary string to a literal inlines.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      quoted += '^';
      quoted += static_cast<char>(byte ^ 0x40);
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

// The answers a value line takes.
std::string Allowed(int line) {
  switch (line) {
    case kLineSpeedLine: {
      std::string list;
      for (int16_t speed : kLineSpeeds) {
        list += (list.empty() ? "" : ", ") + std::to_string(speed);
      }
      return list;
    }
    case kPromptCharLine:
      return "0 to 127";
    case kParityLine:
    case kEndOfMessageLine:
      return "1, 2, 3, 4";
    case kStopBitsLine:
      return "1, 2";
    default:
      return "Y, N, y, n";
  }
}

std::string Describe(const ValueProblem& p, bool bareLineFeeds) {
  const std::string question = Quoted(QuestionText(p.valueLine));
  switch (p.kind) {
    case ValueProblem::Kind::kNotAllowed:
      if (p.value.empty()) {
        std::string text = "no value for " + question +
                           " (allowed: " + Allowed(p.valueLine) + ")";
        // A character line takes the line end for its value and goes on in
        // the next line; a number line ends at its own.
        if (p.valueLine != kLineSpeedLine && p.valueLine != kPromptCharLine) {
          text += "; the line after it is read as the rest of this one";
        }
        return text;
      }
      return Quoted(p.value) + " is not allowed for " + question +
             " (allowed: " + Allowed(p.valueLine) + ")";
    case ValueProblem::Kind::kEnded: {
      std::string text = "the file ends before the value for " + question +
                         " (value line " + std::to_string(p.valueLine) +
                         " of " + std::to_string(kValueCount) + ")";
      if (bareLineFeeds) {
        text += "; its lines end in LF alone, and only CR LF ends a line here";
      }
      return text;
    }
    case ValueProblem::Kind::kNoLineEnd:
      return "the file ends right after the value for " + question +
             ", without a line end";
    case ValueProblem::Kind::kReadFailed:
      break;
  }
  return "the file cannot be read: " +
         Trimmed(console::Console::FileErrorMessage(p.status));
}

int CountDefinitions(const keyspec::KeyDefinitionTable& table) {
  const int end = table.EndPosition();
  int count = 0;
  for (int p = 1; p < end && p <= keyspec::KeyDefinitionTable::kSize; ++p) {
    if (table.at(p) == keyspec::kEndOfDefinition) ++count;
  }
  return table.LastDefinitionOpen() ? count + 1 : count;
}

class Checker {
 public:
  explicit Checker(pc::Machine& machine) : machine_(machine), con_(machine) {}

  // True when name loads without problems.
  bool Check(const std::string& name);

 private:
  void Print(const std::string& line) {
    pc::FileError error;
    machine_.dos().Write(pc::Dos::kStdout, line + "\n", &error);
  }

  pc::Machine& machine_;
  console::Console con_;
};

bool Checker::Check(const std::string& name) {
  // A fresh state for each file, as after the menu's reset.
  SetupState state(con_);
  SpecFiles files(state);
  console::TextFile& in = state.SpecIn;
  console::TrapFileErrors(in, true);
  in.Assign(name);
  console::TrapFileErrors(in, true);
  in.OpenForReading();
  if (!console::FileStatusOk(in)) {
    uint16_t attributes = 0;
    pc::FileError error;
    if (machine_.dos().GetAttributes(name, &attributes, &error) &&
        (attributes & pc::Dos::kDirectoryAttribute) != 0) {
      Print(name + ": is a directory");
    } else {
      Print(name + ": cannot be opened: " +
            Trimmed(console::Console::FileErrorMessage(in.status())));
    }
    console::TrapFileErrors(in, true);
    in.Close();
    return false;
  }
  std::vector<ValueProblem> problems;
  files.ReadValueLines(&problems);
  const bool bareLineFeeds = in.saw_bare_line_feed();
  const keyspec::KeySection::ReadNotes& notes =
      state.keys.section().last_read();

  bool failureNoted = false;
  for (const ValueProblem& p : problems) {
    failureNoted = failureNoted || p.kind == ValueProblem::Kind::kReadFailed;
    Print(name + ":" + std::to_string(p.fileLine) + ": " +
          Describe(p, bareLineFeeds));
  }
  const std::string lost = "; the key definitions from here on are not loaded";
  if (notes.fullAt != 0) {
    Print(name + ":" + std::to_string(notes.fullAt) +
          ": the key definition table is full (" +
          std::to_string(keyspec::KeySection::kReadLimit) + " bytes)" + lost);
  }
  const std::string at = name + ":" + std::to_string(notes.failedAt) + ": ";
  if (notes.status == console::kDataFormatError) {
    Print(at + "unreadable key definition line: " + Quoted(notes.number) +
          " is not a number from 0 to 32767" + lost);
  } else if (notes.status != console::kNoError && !failureNoted) {
    Print(at + "the file cannot be read: " +
          Trimmed(console::Console::FileErrorMessage(notes.status)));
  }
  if (!problems.empty() || notes.fullAt != 0 ||
      notes.status != console::kNoError)
    return false;

  const int count = CountDefinitions(state.keys.table());
  Print(name + ": " + std::to_string(state.values.lineSpeed) + " baud, " +
        (state.values.blockMode == 'Y' ? "block" : "character") + " mode, " +
        std::to_string(count) +
        (count == 1 ? " key definition" : " key definitions"));
  return true;
}

}  // namespace

int RunCheck(pc::Machine& machine, const std::vector<std::string>& files) {
  Checker checker(machine);
  bool allGood = true;
  for (const std::string& name : files) {
    if (!checker.Check(name)) allGood = false;
  }
  return allGood ? 0 : 1;
}

}  // namespace setup
