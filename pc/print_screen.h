#ifndef PC_PRINT_SCREEN_H_
#define PC_PRINT_SCREEN_H_

#include <cstdint>

#include "pc/memory.h"
#include "pc/printer.h"
#include "pc/video_bios.h"

namespace pc {

// INT 05h, the BIOS's print screen, which the keyboard interrupt calls for
// the PrtSc key (with or without Shift) and a program may call itself.
// The vector points at the BIOS's routine from the start.
inline constexpr uint8_t kPrintScreenVector = 0x05;
inline constexpr FarPtr kPrintScreenEntry{0xFF54, 0xF000};

// The status of the last print screen, at 0050:0000 as the BIOS keeps it:
// 00h done, 01h printing, FFh failed.
inline constexpr FarPtr kPrintScreenStatus{0x0000, 0x0050};
inline constexpr uint8_t kPrintScreenDone = 0x00;
inline constexpr uint8_t kPrintScreenBusy = 0x01;
inline constexpr uint8_t kPrintScreenFailed = 0xFF;

// The routine of INT 05h: unless a print is already under way (the status
// byte holds 01h, and the call returns at once), it notes one, hands a
// copy of the screen that video shows to printer, and notes how that
// went. Without a printer (nullptr) the print fails.
void PrintScreen(Memory& memory, const VideoBios& video, Printer* printer);

}  // namespace pc

#endif  // PC_PRINT_SCREEN_H_
