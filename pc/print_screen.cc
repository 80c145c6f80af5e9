#include "pc/print_screen.h"

#include "pc/screen_copy.h"

namespace pc {

void PrintScreen(Memory& memory, const VideoBios& video, Printer* printer) {
  if (memory.Read(kPrintScreenStatus) == kPrintScreenBusy) return;
  memory.Write(kPrintScreenStatus, kPrintScreenBusy);
  const bool printed =
      printer != nullptr && printer->PrintScreen(ScreenCopy::Of(video));
  memory.Write(kPrintScreenStatus,
               printed ? kPrintScreenDone : kPrintScreenFailed);
}

}  // namespace pc
