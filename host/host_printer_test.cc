/*
 * Runs HostPrinter on a real scratch folder and checks the names, contents and permissions it
 * leaves there. The cases cover consecutive prints, numbers already taken by other files, and
 * folders where nothing can be created.
 */
#include "host/host_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/testing/scratch_folder.h"
#include "pc/screen_copy.h"
#include "pc/screen_svg.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// Fills a screen of 2 rows and 3 columns with one character, so 'a' reads back as "aaa\naaa\n" and
// prints are easy to tell apart.
ScreenCopy Screen(char c) {
  ScreenCopy s;
  s.rows = 2;
  s.columns = 3;
  s.cells.assign(6, Cell{static_cast<uint8_t>(c), 0x1E});
  return s;
}

class HostPrinterTest : public ::testing::Test {
 protected:
  std::vector<std::string> Names() { return testing::Listing(dir_); }

  // folder_ must stay declared before dir_, which is initialized from it.
  testing::ScratchFolder folder_{"pc_printer_test"};
  const fs::path dir_ = folder_.path();
};

TEST_F(HostPrinterTest, EachPrintIsATextAndAPictureUnderTheNextFreeNumber) {
  HostPrinter printer(dir_.string());
  // A fixed mask makes the permissions predictable: 0666 without 022 is 0644, which is checked
  // below.
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(printer.PrintScreen(Screen('a')));
  EXPECT_EQ(printer.last_name(), "prtsc-001");
  ASSERT_TRUE(printer.PrintScreen(Screen('b')));
  EXPECT_EQ(printer.last_name(), "prtsc-002");
  ::umask(old_mask);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"prtsc-001.svg", "prtsc-001.txt",
                                      "prtsc-002.svg", "prtsc-002.txt"}));
  EXPECT_EQ(ReadAll(dir_ / "prtsc-001.txt"), "aaa\naaa\n");
  EXPECT_EQ(ReadAll(dir_ / "prtsc-002.txt"), "bbb\nbbb\n");
  EXPECT_EQ(ReadAll(dir_ / "prtsc-002.svg"), ScreenSvg(Screen('b')));
  // The files are made as any new file is, under the process's umask.
  EXPECT_EQ(fs::status(dir_ / "prtsc-001.svg").permissions(),
            fs::perms::owner_read | fs::perms::owner_write |
                fs::perms::group_read | fs::perms::others_read);
}

TEST_F(HostPrinterTest, APrintNeverReplacesAFile) {
  // Another program's prints: a picture without its text, and a later text
  // without its picture. Each number whose name is taken is passed over.
  std::ofstream(dir_ / "prtsc-001.svg") << "old picture";
  std::ofstream(dir_ / "prtsc-002.txt") << "old text";
  HostPrinter printer(dir_.string());
  // For 001 the text gets its name, the picture is refused and the text is moved back. For 002 the
  // text itself is refused. Both names are free at 003.
  ASSERT_TRUE(printer.PrintScreen(Screen('c')));
  EXPECT_EQ(printer.last_name(), "prtsc-003");
  EXPECT_EQ(ReadAll(dir_ / "prtsc-001.svg"), "old picture");
  EXPECT_EQ(ReadAll(dir_ / "prtsc-002.txt"), "old text");
  // The absence of prtsc-001.txt shows that the text did not stay behind when its picture was
  // refused.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"prtsc-001.svg", "prtsc-002.txt",
                                      "prtsc-003.svg", "prtsc-003.txt"}));
  // A second printer in the same folder starts over and still finds 004.
  HostPrinter other(dir_.string());
  ASSERT_TRUE(other.PrintScreen(Screen('d')));
  EXPECT_EQ(other.last_name(), "prtsc-004");
  EXPECT_EQ(ReadAll(dir_ / "prtsc-003.txt"), "ccc\nccc\n");
}

TEST_F(HostPrinterTest, AFailedPrintLeavesNothing) {
  // Creating the first temporary file already fails here, so no number is tried.
  HostPrinter missing((dir_ / "no-such-folder").string());
  EXPECT_FALSE(missing.PrintScreen(Screen('e')));
  EXPECT_EQ(missing.last_error(), FileError::kNotFound);
  EXPECT_EQ(missing.last_name(), "");
  // Root may write despite the folder's mode, so this part would not fail as expected for it.
  if (::geteuid() != 0) {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    HostPrinter read_only(dir_.string());
    EXPECT_FALSE(read_only.PrintScreen(Screen('e')));
    EXPECT_EQ(read_only.last_error(), FileError::kProtected);
    // Gives the owner full access again, so that the scratch folder can be cleaned up.
    fs::permissions(dir_, fs::perms::owner_all);
  }
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace pc
