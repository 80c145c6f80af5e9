// make_sample_viewer FILE            writes the sample viewer file
// make_sample_viewer --search-data N FILE  writes N MiB for timing the search
// make_sample_viewer --help          prints the usage
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "customizer/sample_viewer.h"

namespace {

constexpr char USAGE[] =
    "usage: make_sample_viewer FILE\n"
    "       make_sample_viewer --search-data MIB FILE\n"
    "Writes the made-up viewer file (no byte of a real viewer in it), or MIB\n"
    "MiB without the signature for timing the search. A FILE that starts\n"
    "with - is given as ./-name.\n";

int usage() {
  std::fputs(USAGE, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  long data_mib = -1;
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(USAGE, stdout);
    return 0;
  }
  if (argc == 2 && argv[1][0] != '-') {
    path = argv[1];
  } else if (argc == 4 && std::string(argv[1]) == "--search-data") {
    char* end = nullptr;
    data_mib = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || data_mib <= 0) return usage();
    path = argv[3];
  } else {
    return usage();
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  bool ok = static_cast<bool>(out);
  if (ok && data_mib > 0) {
    ok = customizer::write_search_benchmark_data(
        out, static_cast<uint64_t>(data_mib) << 20);
  } else if (ok) {
    auto image = customizer::make_viewer_image(customizer::SampleViewer{});
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
  }
  out.close();
  if (!ok || !out) {
    std::fprintf(stderr, "make_sample_viewer: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
