#ifndef PC_TESTING_HEADLESS_H_
#define PC_TESTING_HEADLESS_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/front_end.h"
#include "pc/key_press.h"

namespace pc {

// The front end for tests. Keys come from a script, the standard streams are
// collected, and everything that the machine shows can be read back. Steps
// are taken one at a time, each when the program waits for a key (or polls
// twice in a row), so that flag changes happen in order with the reads.
// When the program waits and the script is used up, the run stops with
// PowerOff{kScriptEnded, ...}.
//
// The clock (Now, for the BIOS's timer) belongs to the script. It starts at
// 0 and advances only while the program idles (INT 15h AH=86h), by the time
// that the program asks for. Each idle also takes the next step, as a wait
// does, so that a key of the script arrives during the idle. A used-up
// script does not end the run there.
//
// A call of a BIOS or DOS function that the machine does not provide
// (Machine::unhandled_calls) stops the run at once with
// PowerOff{kUnhandledService, ...}, so that no test passes with a program
// that relies on such a function.
class HeadlessFrontEnd : public FrontEnd {
 public:
  static constexpr int kScriptEnded = -1;
  static constexpr int kUnhandledService = -2;

  // Script steps; each returns *this so that steps can be chained.
  HeadlessFrontEnd& Key(uint16_t key);
  HeadlessFrontEnd& Keys(const std::vector<uint16_t>& keys);
  // Types each character as on the US keyboard (pc::key::ForChar).
  HeadlessFrontEnd& Type(std::string_view text);
  // Presses a key as the keyboard interrupt takes it (Machine::Press). A
  // press that gives no word does not end a wait, and the next step follows
  // at once.
  HeadlessFrontEnd& Press(const KeyPress& press);
  // Presses the grey Ins key: the insert flag toggles, and then the key's
  // word is queued.
  HeadlessFrontEnd& Ins();
  // Switches Caps Lock on or off before the next key.
  HeadlessFrontEnd& Caps(bool on);
  HeadlessFrontEnd& CtrlBreak();
  // Types keys ahead: all of them are put into the buffer at once.
  HeadlessFrontEnd& TypeAhead(const std::vector<uint16_t>& keys);
  // Runs action when the program waits for the next key of the script, as
  // something else on the host might act meanwhile (by changing a file, for
  // example).
  HeadlessFrontEnd& Do(std::function<void()> action);

  // Makes standard stream handle the console (a terminal) or not the
  // console (a file, which is the default).
  HeadlessFrontEnd& SetConsoleStream(int handle, bool console);

  // Lets calls of functions that the machine does not provide go through.
  // The tests of the machine's own record of such calls use this.
  HeadlessFrontEnd& AllowUnhandledServices();

  // A piece of text written in a PC attribute.
  struct InAttribute {
    int handle;
    uint8_t attribute;
    std::string text;
    friend bool operator==(const InAttribute&, const InAttribute&) = default;
  };

  bool script_done() const { return steps_.empty(); }
  size_t steps_left() const { return steps_.size(); }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  // The texts written in an attribute, in order. out() and err() also hold
  // them, as plain text.
  const std::vector<InAttribute>& in_attribute() const { return in_attribute_; }
  int beeps() const { return beeps_; }
  // Every character that went through teletype output, in order.
  const std::string& teletype() const { return teletype_; }

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine, int empty_polls) override;
  Clock::time_point Now() override { return Clock::time_point{} + now_; }
  void Idle(Machine& machine, uint32_t microseconds) override;
  // The total time that the program has idled.
  Clock::duration idled() const { return now_; }
  void ServiceUnhandled(uint8_t interrupt, uint16_t ax) override;
  void Beep() override { ++beeps_; }
  void WriteStream(int handle, const uint8_t* data, size_t count) override;
  bool StreamIsConsole(int handle) override;
  void WriteStreamInAttribute(int handle, const uint8_t* data, size_t count,
                              uint8_t attribute) override;
  void Teletype(Machine& machine, uint8_t c) override;

 private:
  // Takes steps up to and including the first one that queues a key.
  // Returns false when the script ran out first.
  bool TakeSteps(Machine& machine);

  enum class Kind {
    kKey,
    kPress,
    kIns,
    kCapsOn,
    kCapsOff,
    kBreak,
    kAhead,
    kAction
  };
  struct Step {
    Kind kind;
    uint16_t key = 0;                  // kKey
    KeyPress press = {};               // kPress
    std::vector<uint16_t> ahead = {};  // kAhead
    std::function<void()> action = nullptr;
  };

  std::deque<Step> steps_;
  std::string out_;
  std::string err_;
  std::string teletype_;
  std::vector<InAttribute> in_attribute_;
  bool console_[3] = {false, false, false};
  int beeps_ = 0;
  bool allow_unhandled_ = false;
  Clock::duration now_{};
};

}  // namespace pc

#endif  // PC_TESTING_HEADLESS_H_
