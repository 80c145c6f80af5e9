// Runs setup's reader of specification files (the value lines and the key
// section) on any bytes and checks that:
//   - it does not crash, and reads or writes nothing outside the 512-byte
//     table (AddressSanitizer watches the table's buffer);
//   - the table always ends with FFh within its 512 bytes;
//   - a file that loads gives the same values, ask flags and definitions
//     when it is saved and loaded again, and saving it again gives the
//     same bytes;
//   - recording the problems, as setup --check does, reads the same values,
//     and records a failure exactly when the file does not load;
//   - a file whose lines are all within the longest line is read as the
//     reference loader in setup/testing/ reads it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "console/text_file.h"
#include "keyspec/definition_table.h"
#include "pc/testing/mem_file_system.h"
#include "setup/spec_files.h"
#include "setup/testing/reference_loader.h"
#include "setup/testing/setup_rig.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "specification reader: %s\n", what);
  std::abort();
}

// Returns the definitions that a table holds, read as the lookup walks the
// table. Starting at position 1, each definition is a key byte and its
// codes up to FEh or FFh; the walk then skips any FEh bytes, and it stops at
// the FFh. The result is flat: each definition is its key, its codes and an
// FEh (no code is FEh or FFh), so that collecting them allocates only once.
using Definitions = std::vector<uint8_t>;
Definitions DefinitionsOf(const keyspec::KeyDefinitionTable& t) {
  Definitions defs;
  defs.reserve(keyspec::KeyDefinitionTable::kSize + 1);
  int p = 1;
  while (p <= keyspec::KeyDefinitionTable::kSize && t.at(p) != 0xFF) {
    defs.push_back(t.at(p++));
    while (p <= keyspec::KeyDefinitionTable::kSize && t.at(p) != 0xFE &&
           t.at(p) != 0xFF) {
      defs.push_back(t.at(p++));
    }
    defs.push_back(0xFE);
    while (p <= keyspec::KeyDefinitionTable::kSize && t.at(p) == 0xFE) ++p;
  }
  return defs;
}

void Print(const char* title, const Definitions& defs) {
  std::fprintf(stderr, "%s:", title);
  bool key = true;
  for (uint8_t b : defs) {
    if (b == 0xFE) {
      std::fprintf(stderr, "]");
      key = true;
    } else {
      std::fprintf(stderr, key ? " [%02X:" : " %02X", b);
      key = false;
    }
  }
  std::fprintf(stderr, "\n");
}

struct Loaded {
  bool ok = false;
  setup::TerminalValues values;
  setup::AskFlags flags;
  Definitions definitions;
  std::vector<uint8_t> table;
};

// Returns true when no line of the data (up to a 1Ah) is longer than the
// loader reads.
bool LinesWithinTheLongest(const uint8_t* data, size_t size) {
  size_t length = 0;
  for (size_t i = 0; i < size && data[i] != 0x1A; ++i) {
    length = data[i] == 0x0D ? 0 : length + 1;
    if (length > static_cast<size_t>(console::kLongestLine)) return false;
  }
  return true;
}

// Loads name into fresh values, as the menu's reset leaves them.
Loaded Load(setup::testing::SetupRig& rig, const std::string& name,
            std::vector<setup::ValueProblem>* problems = nullptr) {
  Loaded out;
  rig.Run([&] {
    setup::SetupState& s = rig.state();
    s.values = setup::TerminalValues{};
    s.askFlags = setup::AskFlags{};
    console::TrapFileErrors(s.SpecIn, true);
    s.SpecIn.Assign(name);
    console::TrapFileErrors(s.SpecIn, true);
    s.SpecIn.OpenForReading();
    if (!console::FileStatusOk(s.SpecIn)) Fail("the file did not open");
    out.ok = rig.filesOps().ReadValueLines(problems);
    out.values = s.values;
    out.flags = s.askFlags;
  });
  const keyspec::KeyDefinitionTable& table = rig.state().keys.table();
  if (table.EndPosition() > keyspec::KeyDefinitionTable::kSize) {
    Fail("the table does not end with FFh");
  }
  out.definitions = DefinitionsOf(table);
  out.table = table.Contents();
  return out;
}

void Save(setup::testing::SetupRig& rig, const std::string& name) {
  bool ok = false;
  pc::RunResult run = rig.Run([&] {
    setup::SetupState& s = rig.state();
    ok = rig.filesOps().OpenFileForWriting(s.SpecOut, name) &&
         rig.filesOps().WriteSpecification(s.SpecOut);
  });
  if (!run.completed || !ok) Fail("saving a loaded specification failed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One machine serves every input, and a reset makes it as good as new.
  // The reset at the end leaves nothing of the input allocated; libFuzzer
  // checks for leaks after an input that does.
  static setup::testing::SetupRig rig;
  struct Tidy {
    ~Tidy() { rig.Reset(); }
  } tidy;
  rig.files.Put("IN.SPC", pc::MemFileSystem::Bytes(data, data + size));
  const Loaded first = Load(rig, "IN.SPC");
  std::vector<setup::ValueProblem> problems;
  const Loaded noted = Load(rig, "IN.SPC", &problems);
  if (noted.ok != first.ok || !(noted.values == first.values) ||
      !(noted.flags == first.flags) || noted.definitions != first.definitions) {
    Fail("noting the problems changed what was read");
  }
  bool failure_noted =
      rig.state().keys.section().lastRead().status == console::kLineTooLong;
  for (const setup::ValueProblem& p : problems) {
    if (p.kind != setup::ValueProblem::Kind::kCut) failure_noted = true;
  }
  if (failure_noted == first.ok)
    Fail("the problems noted do not match the load");

  if (LinesWithinTheLongest(data, size)) {
    setup::TerminalValues values;
    setup::AskFlags flags;
    const setup::testing::ReferenceLoad reference =
        setup::testing::LoadAsBefore(
            std::string(reinterpret_cast<const char*>(data), size), values,
            flags);
    if (reference.formatOk != first.ok || !(values == first.values) ||
        !(flags == first.flags)) {
      Fail("the values read differ from the reference loader's");
    }
    if (first.ok && reference.table != first.table) {
      Fail("the key definitions read differ from the reference loader's");
    }
  }
  if (!first.ok) return 0;

  Save(rig, "ONE.SPC");
  const Loaded second = Load(rig, "ONE.SPC");
  if (!second.ok) Fail("the saved file does not load");
  if (!(second.values == first.values)) Fail("the values changed");
  if (!(second.flags == first.flags)) Fail("the ask flags changed");
  if (second.definitions != first.definitions) {
    Print("loaded", first.definitions);
    Print("saved and loaded again", second.definitions);
    Fail("the key definitions changed");
  }

  Save(rig, "TWO.SPC");
  if (rig.files.Get("TWO.SPC") != rig.files.Get("ONE.SPC")) {
    Fail("saving the saved file again gives other bytes");
  }
  return 0;
}
