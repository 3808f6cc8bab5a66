#include "toolkit/foundation/check.h"

#include <cstdio>
#include <cstdlib>

namespace ui::detail {

void checkFailed(const char* file, int line, const char* condition) noexcept {
  std::fprintf(stderr, "[check] %s:%d: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ui::detail
