// The in-memory file system's crash images: what a killed process and a
// power cut leave of its files.
#include "pc/testing/mem_file_system.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace pc {
namespace {

using Contents = std::map<std::string, std::string>;

Contents ContentsOf(const MemFileSystem& files) {
  Contents all;
  for (const std::string& name : files.Names()) all[name] = files.GetText(name);
  return all;
}

bool WriteAll(File& file, const std::string& text) {
  FileError error;
  return file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                    &error);
}

TEST(MemFileSystemCrashTest, APowerCutKeepsWhatWasCommittedAndSynced) {
  MemFileSystem files;
  files.AddDirectory("SUB");
  files.Put("A", "old");
  files.Put("GONE", "deleted");
  FileError error;

  // Bytes written in place survive once they are committed.
  std::unique_ptr<File> a = files.Open("A", OpenMode::kUpdate, &error);
  ASSERT_TRUE(a && WriteAll(*a, "NEW"));
  EXPECT_EQ(ContentsOf(*files.AfterPowerCut()),
            (Contents{{"A", "old"}, {"GONE", "deleted"}}));
  EXPECT_EQ(ContentsOf(*files.AfterKill()),
            (Contents{{"A", "NEW"}, {"GONE", "deleted"}}));
  ASSERT_TRUE(a->Commit(&error));
  ASSERT_TRUE(a->Close(&error));
  EXPECT_EQ(files.AfterPowerCut()->GetText("A"), "NEW");

  // A new name, a deletion and a new file beside A survive only once a
  // rename into their folder syncs it. Syncing one folder leaves the other
  // folders alone.
  std::unique_ptr<File> b = files.Open("B", OpenMode::kCreate, &error);
  ASSERT_TRUE(b && WriteAll(*b, "b") && b->Commit(&error) && b->Close(&error));
  std::unique_ptr<File> c = files.Open("SUB/C", OpenMode::kCreate, &error);
  ASSERT_TRUE(c && WriteAll(*c, "c") && c->Commit(&error) && c->Close(&error));
  ASSERT_TRUE(files.Delete("GONE", &error));
  std::string created;
  std::unique_ptr<File> beside = files.CreateBeside("A", &created, &error);
  ASSERT_TRUE(beside && WriteAll(*beside, "whole") && beside->Commit(&error) &&
              beside->Close(&error));
  EXPECT_EQ(ContentsOf(*files.AfterPowerCut()),
            (Contents{{"A", "NEW"}, {"GONE", "deleted"}}));
  ASSERT_TRUE(files.Rename(created, "A", &error));
  EXPECT_EQ(ContentsOf(*files.AfterPowerCut()),
            (Contents{{"A", "whole"}, {"B", "b"}}));

  // A renamed file whose bytes were never committed is empty after a cut.
  beside = files.CreateBeside("SUB/C", &created, &error);
  ASSERT_TRUE(beside && WriteAll(*beside, "lost") && beside->Close(&error));
  ASSERT_TRUE(files.Rename(created, "SUB/C", &error));
  EXPECT_EQ(ContentsOf(*files.AfterPowerCut()),
            (Contents{{"A", "whole"}, {"B", "b"}, {"SUB/C", ""}}));
  EXPECT_EQ(files.AfterKill()->GetText("SUB/C"), "lost");
}

TEST(MemFileSystemCrashTest, AnImageHasNoOpenFilesLocksOrTemporaries) {
  MemFileSystem files;
  files.Put("A", "old");
  FileError error;
  std::unique_ptr<File> holder = files.Open("A", OpenMode::kUpdate, &error);
  ASSERT_TRUE(holder && holder->Lock(0, 100, &error));
  std::string created;
  std::unique_ptr<File> beside = files.CreateBeside("A", &created, &error);
  ASSERT_TRUE(beside && WriteAll(*beside, "left"));
  ASSERT_EQ(created, "A~00000001");

  std::unique_ptr<MemFileSystem> image = files.AfterKill();
  // Writes through files open before the image never reach it.
  ASSERT_TRUE(WriteAll(*holder, "NEW") && WriteAll(*beside, " more"));
  EXPECT_EQ(ContentsOf(*image),
            (Contents{{"A", "old"}, {"A~00000001", "left"}}));
  // The dead process's lock is gone.
  std::unique_ptr<File> a = image->Open("A", OpenMode::kUpdate, &error);
  EXPECT_TRUE(a && a->Lock(0, 100, &error));
  // Its new file belongs to no run now, so the next save of the same name
  // removes it.
  std::unique_ptr<File> again = image->CreateBeside("A", &created, &error);
  ASSERT_TRUE(again);
  EXPECT_EQ(ContentsOf(*image), (Contents{{"A", "old"}, {created, ""}}));
}

}  // namespace
}  // namespace pc
