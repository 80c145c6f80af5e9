#include "setup/spec_check.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/file_report.h"
#include "keyspec/definition_table.h"
#include "keyspec/key_section.h"
#include "setup/setup_state.h"
#include "setup/spec_files.h"
#include "setup/value_lines.h"

namespace setup {
namespace {

using Change = keyspec::KeySection::Change;

void Print(pc::Machine& machine, const std::string& line) {
  machine.dos().WriteStream(pc::Dos::kStdout, line + "\n");
}

// Returns a text from the file in quotes, with its control bytes shown as
// ^@ to ^_ and ^? on every output, so that a pipe or a file gets none of
// them raw. The text is built by appending, because g++ 12 warns
// (-Wrestrict) about the insert at the front that it inlines when a
// temporary string is added to a literal.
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

const std::string kBareLineFeeds =
    "; its lines end in LF alone, and only CR LF ends a line here";

std::string TooLong(bool bareLineFeeds) {
  return "the line is longer than " + std::to_string(console::kLongestLine) +
         " characters" + (bareLineFeeds ? kBareLineFeeds : "");
}

std::string Unreadable(console::FileStatus status, bool bareLineFeeds) {
  if (status == console::kLineTooLong) return TooLong(bareLineFeeds);
  return std::string("the file cannot be read: ") + FileMessage(status);
}

std::string Describe(const ValueProblem& p, bool bareLineFeeds) {
  const ValueLine& row = ValueLineOf(p.valueLine);
  const std::string question = Quoted(row.question);
  switch (p.kind) {
    case ValueProblem::Kind::kNotAllowed:
      if (p.value.empty()) {
        std::string text = "no value for " + question +
                           " (allowed: " + AllowedValues(row) + ")";
        // A character line takes the line end as its value and goes on in
        // the next line, while a number line ends at its own line end.
        if (row.field.number == nullptr) {
          text += "; the line after it is read as the rest of this one";
        }
        return text;
      }
      return Quoted(p.value) + " is not allowed for " + question +
             " (allowed: " + AllowedValues(row) + ")";
    case ValueProblem::Kind::kEnded:
      return "the file ends before the value for " + question +
             " (value line " + std::to_string(p.valueLine) + " of " +
             std::to_string(kValueCount) + ")" +
             (bareLineFeeds ? kBareLineFeeds : "");
    case ValueProblem::Kind::kNoLineEnd:
      return "the file ends right after the value for " + question +
             ", without a line end";
    case ValueProblem::Kind::kCut:
      return "warning: " + Quoted(p.value) + " is read as " +
             std::to_string(p.number) + " for " + question +
             ", and the question is asked";
    case ValueProblem::Kind::kReadFailed:
      break;
  }
  return Unreadable(p.status, bareLineFeeds);
}

// Returns a number of the key section as written, followed by the byte that
// it is read as when that is another number.
std::string Named(const Change& c) {
  std::string text = Quoted(c.text);
  if (c.text != std::to_string(c.stored)) {
    text += " (read as " + std::to_string(c.stored) + ")";
  }
  return text;
}

std::string Describe(const Change& c) {
  switch (c.kind) {
    case Change::Kind::kSkipped:
      return Named(c) + " is left out";
    case Change::Kind::kSplit:
      return Named(c) + " ends the definition";
    case Change::Kind::kEndsSection:
      return Named(c) + " ends the key section, and nothing after it is read";
    case Change::Kind::kLowByte:
      return Quoted(c.text) + " is stored as " + std::to_string(c.stored);
    case Change::Kind::kStopped:
      break;
  }
  const auto first = static_cast<unsigned char>(c.text.empty() ? 0 : c.text[0]);
  std::string what;
  if (first < 0x20 || first == 0x7F) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02Xh", first);
    what = std::string("the character ") + hex;
  } else {
    what = Quoted(c.text);
  }
  const bool sign = (first == '+' || first == '-') && c.text.size() > 1 &&
                    c.text[1] >= '0' && c.text[1] <= '9';
  return what + " ends the definition" + (sign ? " (a code has no sign)" : "") +
         ", and the rest of the line is not read";
}

// Returns the definitions read from line as the table holds them: the key
// and the codes in decimal, as the file gives them.
std::string LoadedFrom(int line, const keyspec::KeySection::ReadNotes& notes,
                       const keyspec::KeyDefinitionTable& table) {
  const int end = table.EndPosition();
  std::vector<std::string> defs;
  for (const auto& [position, from] : notes.definitions) {
    if (from != line || position >= end) continue;
    std::string text = std::to_string(table.at(position));
    for (int p = position + 1;
         p < end && table.at(p) != keyspec::kEndOfDefinition; ++p) {
      text += ' ';
      text += std::to_string(table.at(p));
    }
    defs.push_back(Quoted(text));
  }
  if (defs.empty()) return "nothing of the line is loaded";
  std::string text = "the line reads as " + defs[0];
  for (size_t i = 1; i < defs.size(); ++i) {
    text += (i + 1 == defs.size() ? " and " : ", ") + defs[i];
  }
  return text;
}

int CountDefinitions(const keyspec::KeyDefinitionTable& table) {
  const int end = table.EndPosition();
  int count = 0;
  for (int p = 1; p < end && p <= keyspec::KeyDefinitionTable::kSize; ++p) {
    if (table.at(p) == keyspec::kEndOfDefinition) ++count;
  }
  return table.LastDefinitionOpen() ? count + 1 : count;
}

// One line of a report: "FILE:LINE: text", or "FILE: text" for no line.
struct Entry {
  int line;  // INT_MAX when there is no line.
  std::string text;
};

// Returns true when name holds the empty selection: 00h 0Dh 0Ah and then
// the end of the data (1Ah or the end of the file).
bool IsEmptySelection(pc::Machine& machine, const std::string& name) {
  pc::FileError error;
  int handle;
  if (!machine.dos().Open(name, pc::OpenMode::kRead, &handle, &error)) {
    return false;
  }
  uint8_t bytes[4];
  size_t got = 0;
  const bool read =
      machine.dos().Read(handle, bytes, sizeof bytes, &got, &error);
  // The file was only read, so its bytes decide, whatever the close says.
  (void)machine.dos().Close(handle, &error);
  return read && got >= 3 && bytes[0] == 0x00 && bytes[1] == 0x0D &&
         bytes[2] == 0x0A && (got == 3 || bytes[3] == 0x1A);
}

// Opens name for reading on in. When it does not open, fills in the report
// of a file that cannot be opened and returns false.
bool OpenForReport(pc::Machine& machine, console::TextFile& in,
                   const std::string& name, LoadReport& report) {
  console::TrapFileErrors(in, true);
  in.Assign(name);
  console::TrapFileErrors(in, true);
  in.OpenForReading();
  if (console::FileStatusOk(in)) return true;
  report.result = LoadReport::Result::kCannotOpen;
  report.status = in.status();
  uint16_t attributes = 0;
  pc::FileError error;
  if (machine.dos().GetAttributes(name, &attributes, &error) &&
      (attributes & pc::Dos::kDirectoryAttribute) != 0) {
    report.lines.push_back(name + ": is a directory");
  } else {
    report.lines.push_back(name +
                           ": cannot be opened: " + FileMessage(in.status()));
  }
  console::TrapFileErrors(in, true);
  in.Close();
  return false;
}

// Adds the entries for what the key section reader noted: a table that lost
// definitions, a line that it could not read, and the changes of each line,
// as one warning for each line. Returns true when a definition was lost,
// which is a problem.
bool AddKeySectionEntries(const keyspec::KeySection::ReadNotes& notes,
                          const keyspec::KeyDefinitionTable& table,
                          bool bareLineFeeds, std::vector<Entry>& entries) {
  bool lostDefinitions = false;
  const std::string lost = "; the key definitions from here on are not loaded";
  if (notes.fullAt != 0 && notes.fullDrops) {
    lostDefinitions = true;
    entries.push_back(
        {notes.fullAt, "the key definition table is full (" +
                           std::to_string(keyspec::KeySection::kReadLimit) +
                           " bytes)" + lost});
  }
  if (notes.status == console::kDataFormatError) {
    lostDefinitions = true;
    entries.push_back(
        {notes.failedAt,
         "unreadable key definition line: " + Quoted(notes.number) +
             " is not a number from 0 to 32767" + lost});
  } else if (notes.status != console::kNoError) {
    lostDefinitions = true;
    entries.push_back(
        {notes.failedAt, Unreadable(notes.status, bareLineFeeds)});
  }
  for (size_t i = 0; i < notes.changes.size();) {
    const int line = notes.changes[i].line;
    std::string text = "warning: ";
    for (; i < notes.changes.size() && notes.changes[i].line == line; ++i) {
      text += Describe(notes.changes[i]) + "; ";
    }
    entries.push_back({line, text + LoadedFrom(line, notes, table)});
  }
  if (notes.changesLeftOut != 0) {
    entries.push_back(
        {INT_MAX, "warning: " + std::to_string(notes.changesLeftOut) +
                      " more changes in key lines are not listed"});
  }
  return lostDefinitions;
}

// Returns the entries as the lines of the report: "FILE:LINE: text" in the
// order of the lines of the file (the entries of one line in the order in
// which they were found), and "FILE: text" after them.
std::vector<std::string> ReportLines(const std::string& name,
                                     std::vector<Entry> entries) {
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const Entry& a, const Entry& b) { return a.line < b.line; });
  std::vector<std::string> lines;
  for (const Entry& e : entries) {
    std::string line = name;
    if (e.line != INT_MAX) line += ':' + std::to_string(e.line);
    lines.push_back(line + ": " + e.text);
  }
  return lines;
}

// Returns the summary line, such as
// "FILE: 9600 baud, character mode, 2 key definitions".
std::string Summary(const std::string& name, const TerminalValues& values,
                    const keyspec::KeyDefinitionTable& table) {
  const int count = CountDefinitions(table);
  return name + ": " + std::to_string(values.lineSpeed) + " baud, " +
         (values.blockMode == 'Y' ? "block" : "character") + " mode, " +
         std::to_string(count) +
         (count == 1 ? " key definition" : " key definitions");
}

}  // namespace

std::string FileMessage(console::FileStatus status) {
  // The file messages of the program end in a blank, for a name after them.
  const std::string_view message = console::FileErrorMessage(status);
  return std::string(message.substr(0, message.find_last_not_of(' ') + 1));
}

LoadReport LoadForReport(pc::Machine& machine, SetupState& state,
                         const std::string& name) {
  LoadReport report;
  console::TextFile& in = state.SpecIn;
  if (!OpenForReport(machine, in, name, report)) return report;
  std::vector<ValueProblem> problems;
  const bool loaded = SpecFiles(state).ReadValueLines(&problems);
  if (!loaded && IsEmptySelection(machine, name)) {
    report.result = LoadReport::Result::kEmptySelection;
    report.lines.push_back(name + ": the empty selection");
    return report;
  }
  report.result =
      loaded ? LoadReport::Result::kLoaded : LoadReport::Result::kRefused;
  report.problems = !loaded;
  const bool bareLineFeeds = in.sawBareLineFeed();
  std::vector<Entry> entries;
  for (const ValueProblem& p : problems) {
    entries.push_back({p.fileLine, Describe(p, bareLineFeeds)});
  }
  // The key section is read only after good value lines.
  if (AddKeySectionEntries(state.keys.section().lastRead(), state.keys.table(),
                           bareLineFeeds, entries)) {
    report.problems = true;
  }
  report.lines = ReportLines(name, std::move(entries));
  if (!report.problems) {
    report.summary = Summary(name, state.values, state.keys.table());
  }
  return report;
}

int RunCheck(pc::Machine& machine, const std::vector<std::string>& files) {
  console::Console con(machine);
  bool allGood = true;
  for (const std::string& name : files) {
    // Each file gets a new state, as the reset of the menu leaves it.
    SetupState state(con);
    const LoadReport report = LoadForReport(machine, state, name);
    for (const std::string& line : report.lines) Print(machine, line);
    // The empty selection is what Exit writes, so it is no problem.
    if (report.result == LoadReport::Result::kEmptySelection) continue;
    if (report.problems || report.result != LoadReport::Result::kLoaded) {
      allGood = false;
    } else {
      Print(machine, report.summary);
    }
  }
  return allGood ? 0 : 1;
}

}  // namespace setup
