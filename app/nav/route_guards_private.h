// The guards registered on one stack entry (kept inside the entry, so they go with it).
#pragma once

#include <cstdint>
#include <map>

#include "app/nav/route_guards.h"

namespace hf {

struct EntryGuards {
  struct Guard {
    bool enabled = false;
    GuardHandler onPrevented;
    std::uint64_t order = 0;
  };
  std::map<const void*, Guard> guards;
  std::uint64_t nextOrder = 0;
};

}  // namespace hf
