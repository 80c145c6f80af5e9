#include "console/file_report.h"
#include "setup/spec_files.h"
#include "setup/value_lines.h"

namespace setup {

bool SpecFiles::LoadSpecification() {
  hasLoaded_ = false;
  console::TextFile& out = s_.con.output();
  for (;;) {
    out.WriteLineEnd();
    for (;;) {
      Trap(s_.SpecIn);
      s_.SpecIn.Close();
      out.Write("Enter filename");
      out.Write(" (or press Enter to return");
      out.WriteLineEnd();
      out.Write("to Function Selection Menu): ");
      s_.con.reader().ReadAnswerLine(kNameCapacity, s_.screenTitle);
      if (s_.screenTitle.empty()) return false;
      Trap(s_.SpecIn);
      s_.SpecIn.Assign(s_.screenTitle);
      Trap(s_.SpecIn);
      s_.SpecIn.OpenForReading();
      if (console::ReportFileError(s_.con.output(), s_.SpecIn)) break;
    }
    // What the file was when it was read, for a save over it to compare;
    // without it the save compares only with what it looks at itself.
    pc::FileInfo info;
    const bool described = s_.SpecIn.Describe(info);
    Trap(s_.SpecIn);
    if (ReadValueLines()) {
      hasLoaded_ = described;
      loadedName_ = s_.screenTitle;
      loaded_ = console::FileLook{true, info};
      return true;
    }
    out.WriteLineEnd();
    out.Write("Data not in correct format in file ");
    out.Write(s_.screenTitle);
    out.WriteLineEnd();
    out.WriteLineEnd();
  }
}

bool SpecFiles::ReadValueLines(std::vector<ValueProblem>* problems) {
  bool formatOk = ReadValues(s_.SpecIn, s_.values, s_.askFlags, problems);
  // A file refused for its values is refused whatever follows them, so
  // its key section is not read: it may be gigabytes long.
  if (formatOk) {
    s_.keys.ReadKeySection(s_.SpecIn, kKeySectionLine,
                           /*forReport=*/problems != nullptr);
  }
  // A line too long to read leaves the file unread from there on.
  if (s_.SpecIn.status() == console::kLineTooLong) formatOk = false;
  Trap(s_.SpecIn);
  s_.SpecIn.Close();
  return formatOk;
}

}  // namespace setup
