#ifndef PC_MACHINE_CONFIG_H_
#define PC_MACHINE_CONFIG_H_

#include <cstdint>

namespace pc {

// Describes what kind of PC the emulated machine is. The configuration is
// fixed when the machine starts.
struct MachineConfig {
  // The ROM model byte at F000:FFFE. FCh is an AT-class PC. E0h, E1h and
  // 3Ah are the class-3 machine, which has its own video segment E000h and
  // video mode 8.
  uint8_t model_byte = 0xFC;
  // The BIOS video mode at start (0..7, or 8 on the class-3 machine).
  uint8_t start_mode = 3;
  // The number of rows of an enhanced adapter, or 0 when there is none.
  // Such an adapter answers INT 10h AH=12h BL=10h and reports its rows
  // through the font information call AX=1130h.
  uint8_t adapter_rows = 0;
  // When true, bit 3 of 0040:0087 is set, which means that the enhanced
  // adapter is present but does not drive the active display. The active
  // display then has 25 rows.
  bool adapter_inactive = false;
  // True when the PC runs under a multitasking host. Such a host answers
  // INT 10h AH=FEh with a shadow buffer at shadow_segment:0000 and copies the
  // buffer to the screen on AH=FFh.
  bool shadow_host = false;
  uint16_t shadow_segment = 0x7000;

  bool is_class3() const {
    return model_byte == 0xE0 || model_byte == 0xE1 || model_byte == 0x3A;
  }
};

}  // namespace pc

#endif  // PC_MACHINE_CONFIG_H_
