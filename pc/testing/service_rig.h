#ifndef PC_TESTING_SERVICE_RIG_H_
#define PC_TESTING_SERVICE_RIG_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "pc/machine.h"
#include "pc/testing/headless.h"
#include "pc/testing/mem_file_system.h"

namespace pc::testing {

// A machine on the headless front end with in-memory files, for the tests
// of the machine's BIOS services:
//
//   class KeyboardTest : public ::testing::Test,
//                        public pc::testing::ServiceRig {};
//   TEST_F(KeyboardTest, ...) {
//     machine_.PressKey(0x1E61);
//     EXPECT_EQ(Hex4(Int16(0x1000).ax), "1E61");
//   }
class ServiceRig {
 public:
  explicit ServiceRig(MachineConfig config = {})
      : machine_(config, keys_, files_) {}
  ServiceRig(const ServiceRig&) = delete;
  ServiceRig& operator=(const ServiceRig&) = delete;

  // Calls INT 16h with ax and returns the registers as the call leaves them.
  Regs Int16(uint16_t ax) {
    Regs r;
    r.ax = ax;
    machine_.Int(0x16, r);
    return r;
  }

 protected:
  HeadlessFrontEnd keys_;
  MemFileSystem files_;
  Machine machine_;
};

// Returns a key word as four upper-case hexadecimal digits.
inline std::string Hex4(uint16_t word) {
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", word);
  return digits;
}

}  // namespace pc::testing

#endif  // PC_TESTING_SERVICE_RIG_H_
