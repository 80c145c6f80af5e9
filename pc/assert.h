#ifndef PC_ASSERT_H_
#define PC_ASSERT_H_

// DOSUTILS_ASSERT(condition) checks a precondition that a header states.
// In the builds with assertions (DOSUTILS_ASSERTIONS: the dev, asan and
// fuzz presets), a false condition prints the condition and its place in
// the source to standard error and aborts. The abort restores the terminal,
// as any SIGABRT does. In the other builds the condition is compiled but
// never evaluated.

namespace pc {

// True when this build checks assertions. The tests of the assertions are
// skipped when it does not.
#if DOSUTILS_ASSERTIONS
inline constexpr bool kAssertions = true;
#else
inline constexpr bool kAssertions = false;
#endif

[[noreturn]] void AssertionFailed(const char* condition, const char* file,
                                  int line);

}  // namespace pc

#if DOSUTILS_ASSERTIONS
#define DOSUTILS_ASSERT(condition)    \
  ((condition) ? static_cast<void>(0) \
               : ::pc::AssertionFailed(#condition, __FILE__, __LINE__))
#else
#define DOSUTILS_ASSERT(condition) \
  static_cast<void>(sizeof((condition) ? 1 : 0))
#endif

#endif  // PC_ASSERT_H_
