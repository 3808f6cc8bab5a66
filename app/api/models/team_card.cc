#include "app/api/models/team_card.h"

#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

bool isBlank(const std::optional<std::string>& text) { return !text || ui::trim(*text).empty(); }

std::optional<std::string> firstNonBlank(const std::optional<std::string>& own,
                                         const std::optional<std::string>& fallback) {
  if (!isBlank(own)) return own;
  if (!isBlank(fallback)) return fallback;
  return std::nullopt;
}

}  // namespace

TeamCardData TeamCardData::withFallback(const TeamCardFallback* fallback) const {
  static const TeamCardFallback kUnknown;
  const TeamCardFallback& known = fallback ? *fallback : kUnknown;
  TeamCardData card = *this;
  card.logo = firstNonBlank(logo, known.logo);
  card.banner = firstNonBlank(banner, known.banner);
  card.managerName = firstNonBlank(managerName, known.managerName);
  card.accentColor = firstNonBlank(accentColor, known.accentColor);
  if (!card.league) card.league = known.league;
  if (!card.arena) card.arena = known.arena;
  return card;
}

}  // namespace hf
