// Contract checks. HF_DCHECK states a precondition or invariant of the caller's making:
// in debug builds a broken one aborts with the place and the condition; release builds
// compile it out. Runtime failures are exceptions, never checks.
#pragma once

namespace ui::detail {
[[noreturn]] void checkFailed(const char* file, int line, const char* condition) noexcept;
}  // namespace ui::detail

#ifdef NDEBUG
#define HF_DCHECK(condition) ((void)0)
#else
#define HF_DCHECK(condition) \
  ((condition) ? (void)0 : ::ui::detail::checkFailed(__FILE__, __LINE__, #condition))
#endif

// Always on: for states that would corrupt data if execution went on.
#define HF_CHECK(condition) \
  ((condition) ? (void)0 : ::ui::detail::checkFailed(__FILE__, __LINE__, #condition))
