#include "setup/spec_files.h"

namespace setup {

bool SpecFiles::SelectForRun() {
  if (!OpenFileForWriting(s_.SpecOut, kSelectionFile)) return false;
  if (WriteSpecification(s_.SpecOut)) return true;
  ClearSelection();
  return false;
}

void SpecFiles::ClearSelection() {
  console::TextFile& f = s_.SpecOut;
  if (!OpenFileForWriting(f, kSelectionFile)) return;
  if (console::FileStatusOk(f)) f.Write('\0');
  if (console::FileStatusOk(f)) f.WriteLineEnd();
  // The bytes reach the file at the close, so a failed write shows there.
  bool ok = console::FileStatusOk(f);
  if (ok) {
    Trap(f);
    f.Close();
    ok = console::FileStatusOk(f);
  }
  Trap(f);
  f.Close();
  if (ok) {
    Trap(f);
    f.Install();
    ok = console::FileStatusOk(f);
  }
  // Reported as a failed specification write is; ZU$$ZI.SET stays as it
  // was.
  if (!ok) {
    ReportFailedWrite(f, f.status() == console::kProtectedFile
                             ? console::kProtectedFile
                             : console::kDeviceFull);
  }
}

}  // namespace setup
