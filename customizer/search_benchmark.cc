// pztune_search_benchmark FILE runs the whole customizer, headless, on a
// host file that holds no configuration block, and prints how long the run
// took and the process's peak resident memory:
//   seconds=<s> peak_kib=<KiB> status=<exit status>
// The run must end with the "expected data not found" message.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "customizer/messages.h"
#include "customizer/pztune.h"
#include "host/host_file_system.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/testing/headless.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pztune_search_benchmark FILE\n");
    return 2;
  }
  const std::string name = argv[1];
  pc::HeadlessFrontEnd front;
  pc::HostFileSystem files;
  pc::Machine machine(pc::MachineConfig{}, front, files);

  auto start = std::chrono::steady_clock::now();
  pc::RunResult result = pc::RunProgram(machine, [&](pc::Machine& m) {
    return customizer::run_pztune(m, {name});
  });
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

  if (front.err() != customizer::with_name(customizer::NOT_FOUND_ERROR, name)) {
    std::fprintf(stderr, "unexpected end of the run: %s\n",
                 front.err().c_str());
    return 1;
  }
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("seconds=%.3f peak_kib=%ld status=%d\n", took.count(),
              usage.ru_maxrss, result.status);
  return 0;
}
