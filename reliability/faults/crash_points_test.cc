// Tests the crash tables themselves on small saves made of file calls. A
// save that commits its new file and renames it passes both tables, and
// each way of getting a save wrong fails the table that should catch it.
#include "reliability/faults/crash_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reliability {
namespace {

const std::string kOld = "old";
const std::string kNew = "new content";

bool WriteAll(pc::File& file, const std::string& text, pc::FileError* error) {
  return file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                    error);
}

// Creates a new file beside A.TXT, writes it, commits it (unless commit is
// false) and renames it over A.TXT.
bool SaveWhole(pc::FileSystem& files, bool commit) {
  pc::FileError error;
  std::string created;
  std::unique_ptr<pc::File> file =
      files.CreateBeside("A.TXT", &created, &error);
  return file && WriteAll(*file, kNew, &error) &&
         (!commit || file->Commit(&error)) && file->Close(&error) &&
         files.Rename(created, "A.TXT", &error);
}

// Empties A.TXT and writes it again.
bool SaveInPlace(pc::FileSystem& files) {
  pc::FileError error;
  std::unique_ptr<pc::File> file =
      files.Open("A.TXT", pc::OpenMode::kCreate, &error);
  return file && WriteAll(*file, kNew, &error) && file->Commit(&error) &&
         file->Close(&error);
}

SavePath PathOf(const char* name, std::function<bool(pc::FileSystem&)> save) {
  return SavePath{name, "A.TXT", true,
                  [](pc::MemFileSystem& files) {
                    files.Put("A.TXT", kOld);
                    files.Put("B.TXT", std::string("other"));
                  },
                  [save](pc::FileSystem& through, const pc::MemFileSystem&) {
                    return save(through);
                  }};
}

TEST(CrashPointsTest, ACommittedAndRenamedSavePassesBothTables) {
  const SavePath path =
      PathOf("whole", [](pc::FileSystem& f) { return SaveWhole(f, true); });
  for (Crash crash : {Crash::kKill, Crash::kPowerCut}) {
    const CrashTable table = TryEveryCrashPoint(path, crash);
    // The crash points are before the new file is created, written,
    // committed, closed and renamed, and at the end of the run.
    EXPECT_EQ(table.points, 6) << CrashName(crash);
    EXPECT_EQ(table.problems, std::vector<std::string>{}) << CrashName(crash);
  }
}

TEST(CrashPointsTest, ASaveWithoutItsCommitFailsThePowerCutTable) {
  const SavePath path = PathOf(
      "no commit", [](pc::FileSystem& f) { return SaveWhole(f, false); });
  EXPECT_EQ(TryEveryCrashPoint(path, Crash::kKill).problems,
            std::vector<std::string>{});
  // The bytes of the renamed file never reached the medium.
  EXPECT_EQ(TryEveryCrashPoint(path, Crash::kPowerCut).problems,
            std::vector<std::string>{
                "no commit, at the end of the run: A.TXT holds 0 bytes, not "
                "the new content (11 bytes)"});
}

TEST(CrashPointsTest, ANewNameWithoutItsFolderSyncedFailsThePowerCutTable) {
  // The file is created under its own name, written and committed, but no
  // rename syncs the folder, so after a power cut the name is gone again.
  const SavePath path{
      "created", "N.TXT", false,
      [](pc::MemFileSystem& files) { files.Put("A.TXT", kOld); },
      [](pc::FileSystem& files, const pc::MemFileSystem&) {
        pc::FileError error;
        std::unique_ptr<pc::File> file =
            files.Open("N.TXT", pc::OpenMode::kCreate, &error);
        return file && WriteAll(*file, kNew, &error) && file->Commit(&error) &&
               file->Close(&error);
      }};
  EXPECT_EQ(TryEveryCrashPoint(path, Crash::kPowerCut).problems,
            std::vector<std::string>{
                "created, at the end of the run: N.TXT holds its old content "
                "(no file) after the save was reported done"});
}

TEST(CrashPointsTest, ASaveInPlaceFailsTheKillTable) {
  const SavePath path = PathOf("in place", SaveInPlace);
  EXPECT_EQ(TryEveryCrashPoint(path, Crash::kKill).problems,
            std::vector<std::string>{
                "in place, before write #1: A.TXT holds 0 bytes, neither the "
                "old content (3 bytes) nor the new (11 bytes)"});
}

TEST(CrashPointsTest, OtherFilesMustStayAsTheyWere) {
  const SavePath stray = PathOf("stray", [](pc::FileSystem& f) {
    pc::FileError error;
    std::unique_ptr<pc::File> file =
        f.Open("B.TXT", pc::OpenMode::kUpdate, &error);
    return file && WriteAll(*file, "B", &error) && file->Commit(&error) &&
           file->Close(&error) && SaveWhole(f, true);
  });
  const CrashTable table = TryEveryCrashPoint(stray, Crash::kKill);
  ASSERT_FALSE(table.problems.empty());
  EXPECT_EQ(table.problems.front(),
            "stray, before open #2: B.TXT is not as it was (now 5 bytes, "
            "before 5 bytes)");
}

TEST(CrashPointsTest, ASaveThatChangesNothingIsNoTable) {
  const SavePath path = PathOf("nothing", [](pc::FileSystem&) { return true; });
  const CrashTable table = TryEveryCrashPoint(path, Crash::kKill);
  EXPECT_EQ(table.points, 0);
  EXPECT_EQ(table.problems, std::vector<std::string>{
                                "nothing: the save leaves A.TXT as it was"});
}

}  // namespace
}  // namespace reliability
