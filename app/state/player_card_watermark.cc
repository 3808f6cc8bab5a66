#include "app/state/player_card_watermark.h"

#include <exception>

#include "app/components/match/team_identity.h"
#include "app/state/team_profiles.h"

namespace hf {

namespace {

bool blank(const std::optional<std::string>& text) {
  return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
}

std::size_t hashText(const std::optional<std::string>& text) {
  return text ? ui::detail::hashCombine(1, std::hash<std::string>{}(*text)) : 0;
}

}  // namespace

std::size_t WatermarkCardPlayer::hash() const {
  std::size_t seed = hashText(teamId);
  seed = ui::detail::hashCombine(seed, hashText(teamLogo));
  seed = ui::detail::hashCombine(seed, calledUp ? 1 : 0);
  return ui::detail::hashCombine(seed, hashText(callUpCountry));
}

HfColorValue accentColorOrDefault(const std::optional<std::string>& text) {
  try {
    if (const auto color = parseHexColor(text)) return *color;
  } catch (const std::exception&) {
  }
  return HfColorValue::fromArgb8(0xFF, 0xFF, 0x95, 0x08);
}

PlayerCardWatermark resolvePlayerCardWatermark(
    const WatermarkCardPlayer& player,
    const std::function<std::optional<std::string>(const std::string& teamId)>& teamLogoFallback,
    const std::function<std::string(const std::string& teamId)>& accentOf) {
  PlayerCardWatermark mark;
  const bool flag = player.calledUp && player.callUpCountry && !player.callUpCountry->empty();
  std::optional<std::string> artwork = flag ? countryFlagUrl(*player.callUpCountry) : player.teamLogo;
  const bool hasTeam = player.teamId && !player.teamId->empty();
  if (blank(artwork) && hasTeam) artwork = teamLogoFallback(*player.teamId);
  if (!blank(artwork)) {
    mark.artwork = std::move(artwork);
    mark.fit = flag ? WatermarkArtworkFit::cover : WatermarkArtworkFit::contain;
    mark.flagFold = player.calledUp;
  }
  if (!player.calledUp && hasTeam) mark.accent = accentColorOrDefault(accentOf(*player.teamId));
  return mark;
}

const ui::ProviderFamily<PlayerCardWatermark, WatermarkCardPlayer> playerCardWatermarkProvider(
    [](ui::Ref& ref, const WatermarkCardPlayer& player) {
      return resolvePlayerCardWatermark(
          player,
          [&ref](const std::string& teamId) -> std::optional<std::string> {
            const std::optional<ViewedTeam>& viewed = ref.watch(viewedTeamProvider);
            if (viewed && viewed->id == teamId) return viewed->logo;
            const CurrentTeamState& current = ref.watch(currentTeamScopeProvider);
            if (current.team && current.team->id == teamId) return current.team->logo;
            return std::nullopt;
          },
          [&ref](const std::string& teamId) { return ref.watch(teamAccentProvider(teamId)); });
    },
    {.name = "playerCardWatermark", .autoDispose = true});

}  // namespace hf
