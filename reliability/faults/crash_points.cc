#include "reliability/faults/crash_points.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

#include "pc/testing/faulty_file_system.h"
#include "reliability/faults/fault_plan.h"

namespace reliability {
namespace {

using Bytes = pc::MemFileSystem::Bytes;
using Contents = std::map<std::string, Bytes>;

Contents ContentsOf(const pc::MemFileSystem& files) {
  Contents all;
  for (const std::string& name : files.Names()) all[name] = files.Get(name);
  return all;
}

// Returns true when file is the name of a save's new file for name, which
// is name followed by "~" and eight hexadecimal digits.
bool IsTemporaryOf(const std::string& file, const std::string& name) {
  constexpr size_t kSuffix = 9;
  if (file.size() != name.size() + kSuffix ||
      file.compare(0, name.size(), name) != 0 || file[name.size()] != '~') {
    return false;
  }
  return std::all_of(
      file.begin() + static_cast<long>(name.size()) + 1, file.end(),
      [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string Describe(const std::optional<Bytes>& content) {
  if (!content) return "no file";
  return std::to_string(content->size()) + " bytes";
}

std::unique_ptr<pc::MemFileSystem> ImageOf(const pc::MemFileSystem& files,
                                           Crash crash) {
  return crash == Crash::kKill ? files.AfterKill() : files.AfterPowerCut();
}

// Checks the images of one table against the files before the run and the
// content that the save writes to the target.
class ImageChecker {
 public:
  ImageChecker(const SavePath& path, Contents before, Bytes fresh,
               std::vector<std::string>& problems)
      : path_(path),
        before_(std::move(before)),
        fresh_(std::move(fresh)),
        problems_(problems) {
    auto it = before_.find(path_.target);
    if (it != before_.end()) old_ = it->second;
  }

  // Checks the image at a crash point; when describes the point for
  // messages. At the end of the run, the target may hold only the new
  // content, and no temporary file may be left.
  void Check(const pc::MemFileSystem& image, const std::string& when,
             bool ended) {
    const Contents now = ContentsOf(image);
    const std::optional<Bytes> at_target = Find(now, path_.target);
    if (at_target == fresh_) {
      // The target holds the whole new content.
    } else if (!ended && at_target == old_) {
      // The target holds the whole old content.
    } else if (at_target == old_) {
      Fail(when, path_.target + " holds its old content (" + Describe(old_) +
                     ") after the save was reported done");
    } else if (ended) {
      Fail(when, path_.target + " holds " + Describe(at_target) +
                     ", not the new content (" + Describe(fresh_) + ")");
    } else {
      Fail(when, path_.target + " holds " + Describe(at_target) +
                     ", neither the old content (" + Describe(old_) +
                     ") nor the new (" + Describe(fresh_) + ")");
    }
    CheckOthers(now, when, !path_.replaces_whole || ended);
  }

  // Checks the image after the same save has run again on it.
  void CheckCleanedUp(const pc::MemFileSystem& image, const std::string& when) {
    const Contents now = ContentsOf(image);
    if (Find(now, path_.target) != fresh_) {
      Fail(when, path_.target + " holds " + Describe(Find(now, path_.target)) +
                     ", not the new content");
    }
    CheckOthers(now, when, true);
  }

  void Fail(const std::string& when, const std::string& what) {
    problems_.push_back(path_.name + ", " + when + ": " + what);
  }

 private:
  static std::optional<Bytes> Find(const Contents& files,
                                   const std::string& name) {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }

  // Checks that every file except the target is as it was before the run,
  // and that no new file exists except the target's temporary files, which
  // are allowed only when no_temporaries is false.
  void CheckOthers(const Contents& now, const std::string& when,
                   bool no_temporaries) {
    for (const auto& [name, content] : before_) {
      if (name == path_.target) continue;
      if (Find(now, name) != content) {
        Fail(when, name + " is not as it was (now " +
                       Describe(Find(now, name)) + ", before " +
                       Describe(content) + ")");
      }
    }
    for (const auto& [name, content] : now) {
      if (name == path_.target || before_.count(name) != 0) continue;
      if (no_temporaries || !IsTemporaryOf(name, path_.target)) {
        Fail(when, name + " is left");
      }
    }
  }

  const SavePath& path_;
  const Contents before_;
  const Bytes fresh_;
  std::optional<Bytes> old_;
  std::vector<std::string>& problems_;
};

}  // namespace

const char* CrashName(Crash crash) {
  return crash == Crash::kKill ? "kill" : "power cut";
}

CrashTable TryEveryCrashPoint(const SavePath& path, Crash crash, NextRun next) {
  CrashTable table;
  auto fail = [&](const std::string& what) {
    table.problems.push_back(path.name + ": " + what);
  };

  // Run without a crash to learn what the save writes and which calls it
  // makes.
  pc::MemFileSystem clean;
  path.prepare(clean);
  const Contents before = ContentsOf(clean);
  pc::FaultyFileSystem counted(clean);
  if (!path.run(counted, clean)) {
    fail("the run without a crash did not report the save as done");
    return table;
  }
  if (!clean.Exists(path.target)) {
    fail("the run without a crash left no " + path.target);
    return table;
  }
  const Bytes fresh = clean.Get(path.target);
  if (before.count(path.target) != 0 && before.at(path.target) == fresh) {
    // If the old and the new content were the same, every crash point
    // would pass.
    fail("the save leaves " + path.target + " as it was");
    return table;
  }
  ImageChecker checker(path, before, fresh, table.problems);

  auto check = [&](std::unique_ptr<pc::MemFileSystem> image,
                   const std::string& when, bool ended) {
    checker.Check(*image, when, ended);
    if (next != NextRun::kCleansUp) return;
    const std::string again = when + ", then the same save again";
    pc::FaultyFileSystem through(*image);
    if (!path.run(through, *image)) {
      checker.Fail(again, "the save was not reported as done");
    }
    checker.CheckCleanedUp(*image, again);
  };

  for (pc::FileOp op : kAllOps) {
    for (int call = 1; call <= counted.calls(op); ++call) {
      const std::string when =
          std::string("before ") + OpName(op) + " #" + std::to_string(call);
      pc::MemFileSystem files;
      path.prepare(files);
      pc::FaultyFileSystem faults(files);
      std::unique_ptr<pc::MemFileSystem> image;
      // The image holds the files as the crash leaves them. Nothing that
      // the run does afterwards reaches the image.
      faults.RunBefore(op, call, [&] { image = ImageOf(files, crash); });
      path.run(faults, files);
      ++table.points;
      if (!image) {
        fail(when + ": the run never made that call");
        continue;
      }
      check(std::move(image), when, false);
    }
  }
  ++table.points;
  check(ImageOf(clean, crash), "at the end of the run", true);
  return table;
}

}  // namespace reliability
