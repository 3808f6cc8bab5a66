// The season list as a plain snapshot for screens that offer a choice of season: the sorted
// seasons of seasonsProvider (app/realtime), whether the first load still runs, and the
// failure of the last load with its user-facing text. Loop thread only.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/realtime/realtime_consumers.h"
#include "toolkit/state/provider.h"

namespace hf {

struct SeasonsState {
  std::vector<ListedSeason> seasons;  // sorted by number; empty while none are loaded
  bool isLoading = true;              // neither a value nor an error yet
  std::exception_ptr error;           // the last load's failure

  // None without an error; otherwise the failure's user-facing message, with the translation
  // of "other.seasonsCouldNotBeLoaded" as the fallback.
  std::optional<std::string> errorText() const;
  // The number of the first / last listed season as an integer; 1 when the list is empty.
  int firstSeasonNumber() const;
  int lastSeasonNumber() const;

  friend bool operator==(const SeasonsState&, const SeasonsState&) = default;
};

// Derived from seasonsProvider.
extern const ui::Provider<SeasonsState> seasonsStateProvider;

}  // namespace hf
