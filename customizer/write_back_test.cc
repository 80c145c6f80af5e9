// The write-back on the host when the file changed while the form was
// shown: it writes only into the file it found the block in, where the
// block still is, and never makes the file longer.
#include "customizer/write_back.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "customizer/messages.h"
#include "customizer/pztune.h"
#include "customizer/sample_viewer.h"
#include "pc/headless.h"
#include "pc/host_file_system.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/run.h"

namespace customizer {
namespace {

namespace fs = std::filesystem;
namespace key = pc::key;
using Bytes = std::vector<uint8_t>;

constexpr size_t kBlockPos =
    SampleViewer::kSignatureOffset + SIGNATURE_TO_BLOCK;

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<long>(bytes.size()));
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The sample viewer file in a folder of its own, and a run of pztune on it.
class HostViewer {
 public:
  HostViewer() {
    char tmpl[] = "/tmp/pztune_write_back_XXXXXX";
    EXPECT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ / "PZ.EXE";
    original_ = make_viewer_image(SampleViewer{});
    WriteFile(path_, original_);
  }
  ~HostViewer() { fs::remove_all(dir_); }

  // Edits the form, runs change while it is shown, then presses F2.
  pc::RunResult RunChanging(const std::function<void()>& change) {
    keys_.Type("2").Key(key::kTab).Type("1").Do(change).Key(key::F(2));
    pc::HostFileSystem files;
    pc::Machine machine(pc::MachineConfig{}, keys_, files);
    return pc::RunProgram(machine, [&](pc::Machine& m) {
      return run_pztune(m, {path_.string()});
    });
  }
  std::string Said(std::string_view message) const {
    return with_name(message, path_.string());
  }

  const fs::path& dir() const { return dir_; }
  const fs::path& path() const { return path_; }
  const Bytes& original() const { return original_; }
  const std::string& err() const { return keys_.err(); }

 private:
  fs::path dir_;
  fs::path path_;
  Bytes original_;
  pc::HeadlessFrontEnd keys_;
};

TEST(WriteBackTest, ChangedFilesAreNotWritten) {
  struct Case {
    const char* name;
    // Changes the file; returns its bytes afterwards.
    std::function<Bytes(const fs::path& path, const Bytes& original)> change;
  };
  const Case cases[] = {
      {"truncated inside the block",
       [](const fs::path& path, const Bytes& original) {
         fs::resize_file(path, kBlockPos + 40);
         return Bytes(original.begin(), original.begin() + kBlockPos + 40);
       }},
      {"replaced with mv",
       [](const fs::path& path, const Bytes& original) {
         Bytes other = original;
         other[100] ^= 0xFF;
         WriteFile(path.string() + ".new", other);
         fs::rename(path.string() + ".new", path);
         return other;
       }},
      {"signature changed",
       [](const fs::path& path, const Bytes& original) {
         Bytes changed = original;
         changed[SampleViewer::kSignatureOffset + 3] = 'L';
         WriteFile(path, changed);
         return changed;
       }},
  };
  for (const Case& c : cases) {
    HostViewer viewer;
    // The file as it was found stays reachable, to see that it is left
    // alone too.
    fs::create_hard_link(viewer.path(), viewer.dir() / "found");
    Bytes now;
    pc::RunResult result = viewer.RunChanging(
        [&] { now = c.change(viewer.path(), viewer.original()); });
    EXPECT_TRUE(result.completed) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(viewer.err(), viewer.Said(kRewriteError)) << c.name;
    EXPECT_EQ(ReadFile(viewer.path()), now) << c.name;
    if (std::string(c.name) == "replaced with mv") {
      EXPECT_EQ(ReadFile(viewer.dir() / "found"), viewer.original()) << c.name;
    }
  }
}

TEST(WriteBackTest, AFileJustLongEnoughIsUpdatedAndKeepsItsLength) {
  HostViewer viewer;
  pc::RunResult result = viewer.RunChanging(
      [&] { fs::resize_file(viewer.path(), kBlockPos + CONFIG_BLOCK_SIZE); });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(viewer.err(), viewer.Said(kUpdated));
  Bytes expected(viewer.original().begin(),
                 viewer.original().begin() + kBlockPos + CONFIG_BLOCK_SIZE);
  expected[kBlockPos + 6] = 2;
  expected[kBlockPos + 13] = 1;
  EXPECT_EQ(ReadFile(viewer.path()), expected);
}

}  // namespace
}  // namespace customizer
