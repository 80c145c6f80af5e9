#ifndef CONSOLE_GUARDED_OUTPUT_H_
#define CONSOLE_GUARDED_OUTPUT_H_

#include <cstdint>
#include <string_view>

#include "console/bios.h"
#include "console/line_reader.h"
#include "console/screen.h"
#include "console/text_file.h"

namespace console {

// The guarded output of the key definition editor: characters, texts and
// numbers written to a text file f (the console output or a disk channel)
// with a count of the line ends, an optional status guard, and a pager that
// stops a long listing on the screen with "Press Enter for more: ". A fresh
// one starts with the listing off, linesLeft 21, the guard off and
// linesWritten 0.
//
// The listing and the guard are switched on for the life of a scope:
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
  // While one of these lives, the output is the key listing on the screen:
  // the pager and PadToColumn act, and the pager pauses after linesLeft
  // more lines. Listings do not nest.
  class Listing {
   public:
    Listing(GuardedOutput& out, int16_t linesLeft);
    ~Listing();
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

   private:
    GuardedOutput& out_;
  };

  // While one of these lives, WriteChar and WriteNumber write nothing to a
  // file whose status is not acceptable. Guards do not nest.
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
  // screen, drops keys waiting in bios and waits for a line of reader.
  GuardedOutput(Bios& bios, Screen& screen, TextFile& console,
                LineReader& reader);
  GuardedOutput(const GuardedOutput&) = delete;
  GuardedOutput& operator=(const GuardedOutput&) = delete;

  // The pager: only while listing and in column 1; counts linesLeft down,
  // and at 0 sets it to 18, writes a line end, drops keys typed ahead, asks
  // "Press Enter for more: ", waits for a line, blanks the prompt's row and
  // puts the cursor back on the row where the listing goes on.
  void PauseIfPageFull();
  // Nothing when checkWrites and the status of f is not acceptable; else the
  // pager, then n in decimal without padding.
  void WriteNumber(TextFile& f, int16_t n);
  // linesWritten + 1 (0 instead of 32767), then a line end on f.
  void EndLine(TextFile& f);
  // Nothing when checkWrites and the status of f is not acceptable; else the
  // pager, then c (a carriage return as EndLine).
  void WriteChar(TextFile& f, char c);
  void WriteText(TextFile& f, std::string_view s);
  // Only while listing: blanks on the console output while CursorColumn <
  // column (a column beyond the row's end stops at the wrap).
  void PadToColumn(int16_t column);

  // The line ends written through EndLine since the count was last set.
  int16_t linesWritten() const { return linesWritten_; }
  void SetLinesWritten(int16_t lines) { linesWritten_ = lines; }

  // True while a Listing lives.
  bool listingToScreen() const { return listingToScreen_; }
  // True while CheckedWrites lives.
  bool checkWrites() const { return checkWrites_; }
  // Lines before the pager's next pause.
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
