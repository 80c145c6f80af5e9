#ifndef PC_PRINT_SCREEN_H_
#define PC_PRINT_SCREEN_H_

#include <cstdint>

#include "pc/memory.h"
#include "pc/printer.h"
#include "pc/video_bios.h"

namespace pc {

// INT 05h is the BIOS's print screen service. The keyboard interrupt calls
// it for the PrtSc key (with or without Shift), and a program may also call
// it. The vector points at the BIOS's routine from the start.
inline constexpr uint8_t kPrintScreenVector = 0x05;
inline constexpr FarPtr kPrintScreenEntry{0xFF54, 0xF000};

// The BIOS keeps the status of the last print screen at 0050:0000: 00h when
// it is done, 01h while it is printing and FFh when it failed.
inline constexpr FarPtr kPrintScreenStatus{0x0000, 0x0050};
inline constexpr uint8_t kPrintScreenDone = 0x00;
inline constexpr uint8_t kPrintScreenBusy = 0x01;
inline constexpr uint8_t kPrintScreenFailed = 0xFF;

// Runs the routine of INT 05h. If a print is already under way (the status
// byte holds 01h), the call returns at once. Otherwise the routine records
// that a print has started, hands printer a copy of the screen that video
// shows, and records the result. Without a printer (nullptr), the print
// fails.
void PrintScreen(Memory& memory, const VideoBios& video, Printer* printer);

}  // namespace pc

#endif  // PC_PRINT_SCREEN_H_
