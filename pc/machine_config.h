#ifndef PC_MACHINE_CONFIG_H_
#define PC_MACHINE_CONFIG_H_

#include <cstdint>

namespace pc {

// What kind of PC the emulated machine is. Fixed when the machine starts.
struct MachineConfig {
  // ROM model byte at F000:FFFE. FCh: an AT-class PC; E0h, E1h and 3Ah: the
  // class-3 machine with its own video segment E000h and mode 8.
  uint8_t model_byte = 0xFC;
  // BIOS video mode in force at start (0..7, or 8 on the class-3 machine).
  uint8_t start_mode = 3;
  // Rows of an enhanced adapter that answers INT 10h AH=12h BL=10h and
  // reports its font rows through AX=1130h; 0 for no such adapter.
  uint8_t adapter_rows = 0;
  // Bit 3 of 0040:0087: the enhanced adapter is present but does not drive
  // the active display (which then has 25 rows).
  bool adapter_inactive = false;
  // A multitasking host that answers INT 10h AH=FEh with a shadow buffer
  // at shadow_segment:0000 and copies it to the screen on AH=FFh.
  bool shadow_host = false;
  uint16_t shadow_segment = 0x7000;

  bool is_class3() const {
    return model_byte == 0xE0 || model_byte == 0xE1 || model_byte == 0x3A;
  }
};

}  // namespace pc

#endif  // PC_MACHINE_CONFIG_H_
