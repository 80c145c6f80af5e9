#ifndef HOST_TESTING_NAMED_PRINTS_H_
#define HOST_TESTING_NAMED_PRINTS_H_

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace pc::testing {

// The folder of the prints of one scripted run, for the tools that make
// pictures of the programs' screens: a host printer (host/host_printer.h)
// prints into prints(), which starts empty, so that the run's prints are
// prtsc-001, prtsc-002, ... in their order. Name() then gives them the
// names of the pictures, as .svg and .txt in the folder above.
class NamedPrints {
 public:
  explicit NamedPrints(std::filesystem::path folder)
      : folder_(std::move(folder)), prints_(folder_ / ".prints") {}
  ~NamedPrints() {
    std::error_code ignored;
    std::filesystem::remove_all(prints_, ignored);
  }
  NamedPrints(const NamedPrints&) = delete;
  NamedPrints& operator=(const NamedPrints&) = delete;

  // Makes prints() anew; false (with *error) when it cannot be made.
  bool Start(std::string* error) {
    std::error_code e;
    std::filesystem::remove_all(prints_, e);
    std::filesystem::create_directories(prints_, e);
    if (e) *error = prints_.string() + ": " + e.message();
    return !e;
  }
  const std::filesystem::path& prints() const { return prints_; }

  // Print n (from 1) becomes names[n - 1].svg and .txt in the folder, each
  // replacing a file of that name in one step.
  bool Name(const std::vector<std::string>& names, std::string* error) {
    for (size_t i = 0; i < names.size(); ++i) {
      char print[32];
      std::snprintf(print, sizeof print, "prtsc-%03zu", i + 1);
      for (const char* extension : {".svg", ".txt"}) {
        std::error_code e;
        std::filesystem::rename(prints_ / (std::string(print) + extension),
                                folder_ / (names[i] + extension), e);
        if (e) {
          *error = names[i] + extension + ": " + e.message();
          return false;
        }
      }
    }
    return true;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path prints_;
};

}  // namespace pc::testing

#endif  // HOST_TESTING_NAMED_PRINTS_H_
