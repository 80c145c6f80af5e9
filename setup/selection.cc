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
  Trap(f);
  f.Close();
  createdOn_ = nullptr;
}

}  // namespace setup
