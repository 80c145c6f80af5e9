#ifndef HOST_TESTING_NAMED_PRINTS_H_
#define HOST_TESTING_NAMED_PRINTS_H_

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace pc::testing {

// Manages the prints of one scripted run for the tools that make pictures
// of the programs' screens. A host printer (host/host_printer.h) prints into
// the folder prints(), which starts empty, so that the run's prints are
// prtsc-001, prtsc-002 and so on, in the order they were made. Name() then
// renames them to the names of the pictures, as .svg and .txt files in the
// folder that contains prints().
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

  // Creates prints() afresh. Returns false and sets *error when the folder
  // cannot be created.
  bool Start(std::string* error) {
    std::error_code e;
    std::filesystem::remove_all(prints_, e);
    std::filesystem::create_directories(prints_, e);
    if (e) *error = prints_.string() + ": " + e.message();
    return !e;
  }
  const std::filesystem::path& prints() const { return prints_; }

  // Renames print n, counting from 1, to names[n - 1].svg and
  // names[n - 1].txt in the folder. Each rename replaces a file of that name
  // in one step. Returns false and sets *error when a rename fails.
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
