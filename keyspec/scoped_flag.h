#ifndef KEYSPEC_SCOPED_FLAG_H_
#define KEYSPEC_SCOPED_FLAG_H_

namespace keyspec {

// Sets a flag for the life of a scope and clears it at the end, also when
// the run is stopped in between.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace keyspec

#endif  // KEYSPEC_SCOPED_FLAG_H_
