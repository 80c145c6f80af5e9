#ifndef CONSOLE_GUARDED_OUTPUT_H_
#define CONSOLE_GUARDED_OUTPUT_H_

#include <cstdint>
#include <string_view>

#include "console/bios.h"
#include "console/line_reader.h"
#include "console/screen.h"
#include "console/text_file.h"

namespace console {

// The guarded output of the key definition editor. It writes characters,
// texts and numbers to a text file f (the console output or a disk channel).
// It counts the line ends and can guard the writes by the status of f. Its
// pager stops a long listing on the screen with "Press Enter for more: ".
// A new object starts with the listing off, linesLeft 21, the guard off and
// linesWritten 0.
//
// The listing and the guard are each switched on for the life of a scope:
//   {
//     console::GuardedOutput::Listing listing(out, 21);  // pager, padding
//     out.WriteText(con.output(), "...\r");
//   }
//   {
//     console::GuardedOutput::CheckedWrites checked(out);
//     out.WriteText(file, "...\r");  // nothing once file's status is bad
//   }
class GuardedOutput {
 public:
  // While an object of this class exists, the output is the key listing on
  // the screen: the pager and PadToColumn act, and the pager pauses after
  // linesLeft more lines. Listings do not nest.
  class Listing {
   public:
    Listing(GuardedOutput& out, int16_t linesLeft);
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

   private:
    GuardedOutput& out_;
  };

  // While an object of this class exists, WriteChar and WriteNumber write
  // nothing to a file whose status is not acceptable. Guards do not nest.
  class CheckedWrites {
   public:
    explicit CheckedWrites(GuardedOutput& out);
    ~CheckedWrites();
    CheckedWrites(const CheckedWrites&) = delete;
    CheckedWrites& operator=(const CheckedWrites&) = delete;

   private:
    GuardedOutput& out_;
  };

  // The pager writes on console (the console output) at the cursor of
  // screen, drops the keys waiting in bios, and waits for reader to read a
  // line.
  GuardedOutput(Bios& bios, Screen& screen, TextFile& console,
                LineReader& reader);
  GuardedOutput(const GuardedOutput&) = delete;
  GuardedOutput& operator=(const GuardedOutput&) = delete;

  // Runs the pager. It acts only while listing and when the cursor is in
  // column 1. It counts linesLeft down. When linesLeft reaches 0, the pager
  // sets it to 18, writes a line end, drops the keys typed ahead, asks
  // "Press Enter for more: " and waits for a line. It then blanks the row of
  // the prompt and puts the cursor back on the row where the listing goes
  // on.
  void PauseIfPageFull();
  // Does nothing when checkWrites is set and the status of f is not
  // acceptable. Otherwise runs the pager, then writes n in decimal without
  // padding.
  void WriteNumber(TextFile& f, int16_t n);
  // Adds 1 to linesWritten, which becomes 0 where it would reach 32767, then
  // writes a line end on f.
  void EndLine(TextFile& f);
  // Does nothing when checkWrites is set and the status of f is not
  // acceptable. Otherwise runs the pager, then writes c. A carriage return
  // is written as EndLine writes it.
  void WriteChar(TextFile& f, char c);
  void WriteText(TextFile& f, std::string_view s);
  // Acts only while listing: writes blanks on the console output while
  // CursorColumn < column. For a column beyond the end of the row, it stops
  // at the wrap.
  void PadToColumn(int16_t column);

  // The line ends written through EndLine since the count was last set.
  int16_t linesWritten() const { return linesWritten_; }
  void SetLinesWritten(int16_t lines) { linesWritten_ = lines; }

  // True while a Listing exists.
  bool listingToScreen() const { return listingToScreen_; }
  // True while a CheckedWrites exists.
  bool checkWrites() const { return checkWrites_; }
  // The number of lines before the next pause of the pager.
  int16_t linesLeft() const { return linesLeft_; }

 private:
  Bios& bios_;
  Screen& screen_;
  TextFile& console_;
  LineReader& reader_;

  bool listingToScreen_ = false;
  int16_t linesLeft_ = 21;
  bool checkWrites_ = false;
  int16_t linesWritten_ = 0;
};

}  // namespace console

#endif  // CONSOLE_GUARDED_OUTPUT_H_
