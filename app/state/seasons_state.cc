#include "app/state/seasons_state.h"

#include "app/i18n/i18n.h"
#include "app/state/error_modal.h"

namespace hf {

std::optional<std::string> SeasonsState::errorText() const {
  if (!error) return std::nullopt;
  return UserFacingError::fromError(
             error, {.fallbackMessage = translate("other.seasonsCouldNotBeLoaded")})
      .message();
}

int SeasonsState::firstSeasonNumber() const {
  return seasons.empty() ? 1 : static_cast<int>(seasons.front().number);
}

int SeasonsState::lastSeasonNumber() const {
  return seasons.empty() ? 1 : static_cast<int>(seasons.back().number);
}

const ui::Provider<SeasonsState> seasonsStateProvider(
    [](ui::Ref& ref) {
      const ui::AsyncValue<std::vector<ListedSeason>>& value = ref.watch(seasonsProvider);
      SeasonsState state;
      if (const auto* seasons = value.valueOrNull()) state.seasons = *seasons;
      state.error = value.error();
      state.isLoading = !value.hasValue() && !value.hasError();
      return state;
    },
    {.name = "seasonsState"});

}  // namespace hf
