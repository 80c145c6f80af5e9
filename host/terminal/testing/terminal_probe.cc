// A test program for the terminal front end, which the tmux tests run:
//   terminal_probe MODE [PIDFILE]
// If PIDFILE is given, the probe writes its process id to it. The modes
// are:
// wait     Shows a line and waits for a key, leaving the Ctrl-Break vector
//          untouched.
// crash    Waits for a key: s ends with SIGSEGV, and a with SIGABRT.
// stream   Waits, writes a line to standard output and one to standard
//          error, shows the screen again and waits; ends with status 3.
// charset  Shows all 256 characters, colour samples and the cursor. Each
//          key changes the cursor (to the insert shape, then hidden) until
//          the third key.
// console  Runs as a console program: writes teletype lines, then reads a
//          line with echo.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/invoked_name.h"
#include "host/terminal/terminal_host.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace {

uint16_t ReadKey(pc::Machine& m) {
  pc::Regs r;
  r.set_ah(0x00);
  m.Int(0x16, r);
  return r.ax;
}

uint16_t Segment(pc::Machine& m) {
  return m.video().mode() == 7 ? 0xB000 : 0xB800;
}

void Put(pc::Machine& m, int row, int col, uint8_t ch, uint8_t attr) {
  uint16_t at = static_cast<uint16_t>(2 * (row * 80 + col));
  m.PokeWord(pc::FarPtr{at, Segment(m)},
             static_cast<uint16_t>((attr << 8) | ch));
}

void Text(pc::Machine& m, int row, int col, const std::string& s,
          uint8_t attr = 0x07) {
  for (size_t i = 0; i < s.size(); ++i) {
    Put(m, row, col + static_cast<int>(i), static_cast<uint8_t>(s[i]), attr);
  }
}

void Cursor(pc::Machine& m, int row, int col, uint16_t shape) {
  pc::Regs r;
  r.set_ah(0x02);
  r.set_dh(static_cast<uint8_t>(row));
  r.set_dl(static_cast<uint8_t>(col));
  m.Int(0x10, r);
  r = pc::Regs{};
  r.set_ah(0x01);
  r.cx = shape;
  m.Int(0x10, r);
}

void Teletype(pc::Machine& m, const std::string& s) {
  for (char c : s) {
    pc::Regs r;
    r.set_ah(0x0E);
    r.set_al(static_cast<uint8_t>(c));
    m.Int(0x10, r);
  }
}

int Charset(pc::Machine& m) {
  for (int code = 0; code < 256; ++code) {
    Put(m, code / 32, code % 32, static_cast<uint8_t>(code), 0x07);
  }
  Text(m, 9, 0, "Blue", 0x1F);
  Text(m, 9, 5, "Yellow", 0x6E);
  Text(m, 9, 12, "Blink", 0xCF);
  Text(m, 9, 18, "Dim", 0x07);
  Text(m, 10, 0, "mode " + std::to_string(m.video().mode()));
  Put(m, 24, 79, 'Z', 0x07);
  Cursor(m, 12, 20, 0x0607);
  ReadKey(m);
  Cursor(m, 12, 21, 0x0307);
  ReadKey(m);
  Cursor(m, 12, 22, 0x2000);
  ReadKey(m);
  return 0;
}

int Console(pc::Machine& m) {
  // A full row wraps at once, so the line end after it leaves an empty row.
  Teletype(m, "first line\r\nsecond line\r\n" + std::string(80, '=') +
                  "\r\nprompt> ");
  for (;;) {
    uint16_t k = ReadKey(m);
    uint8_t ch = k & 0xFF;
    if (ch == '\r') break;
    if (ch >= 0x20) Teletype(m, std::string(1, static_cast<char>(ch)));
  }
  Teletype(m, "\r\nbye\r\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "wait";
  if (argc > 2) std::ofstream(argv[2]) << getpid() << "\n";
  pc::TerminalOptions options;
  options.program_name = pc::InvokedName(argv[0], "terminal_probe");
  options.console_program = mode == "console";
  return pc::RunOnTerminal(options, [&](pc::Machine& m) {
    if (mode == "charset") return Charset(m);
    if (mode == "console") return Console(m);
    Text(m, 0, 0, "probe: " + mode);
    if (mode == "crash") {
      uint16_t k = ReadKey(m);
      if ((k & 0xFF) == 's') std::raise(SIGSEGV);
      if ((k & 0xFF) == 'a') std::abort();
      return 1;
    }
    ReadKey(m);
    if (mode == "stream") {
      m.dos().WriteStream(pc::Dos::kStdout, "to standard output\n");
      m.dos().WriteStream(pc::Dos::kStderr, "to standard error\n");
      Text(m, 0, 0, "probe: back  ");
      ReadKey(m);
      return 3;
    }
    return 0;
  });
}
