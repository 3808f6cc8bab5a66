#include "app/screens/competition/model/competition_artwork.h"

#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/config/build_config.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

struct TableRow {
  const char* key;
  const char* banner;
  const char* logo;
};

constexpr TableRow kArtwork[] = {
    {"PrivateLeague", "private-league-banner-96608200138e.png", "private-league-logo-f8623677b3cb.png"},
    {"Cup", "cup-banner-e2962256f48c.png", "cup-logo-e9f4ff47140b.png"},
    {"Championship", "championship-banner-ebdc7bbe93b0.png", "championship-logo-a7df38addb1e.png"},
    {"Consolation", "consolation-banner-f24aa6171918.png", "consolation-logo-c0f29eccb797.png"},
    {"Championship-Europe", "championship-europe-banner-ba117c46be42.png",
     "championship-europe-logo-c8f6ed4f0f4d.png"},
    {"Championship-Asia", "championship-asia-banner-d1e150fe32af.png",
     "championship-asia-logo-bc990eba283f.png"},
    {"Championship-Americas", "championship-americas-banner-64842f2baefc.png",
     "championship-americas-logo-38846cc235bb.png"},
    {"Championship-Africa", "championship-africa-banner-ef45d23160dd.png",
     "championship-africa-logo-4a74dfc04dd8.png"},
    {"Championship-Junior", "championship-junior-banner-df4f3ec9e436.png",
     "championship-junior-logo-79e3a56354fa.png"},
    {"Consolation-Junior", "consolation-junior-banner-6b72158b2d3d.png",
     "consolation-junior-logo-fd19769960c7.png"},
    {"Madness", "madness-a7623668c3c0.png", "madness-logo-aa0f4be79366.png"},
    {"Best", "best-6fb01227a414.png", "best-logo-37a2a8a274c2.png"},
};

constexpr const char* kLeagueBanner = "league-banner-84e737d9d774.png";

constexpr std::array<const char*, 12> kNumerals = {"I",   "II",   "III", "IV", "V",  "VI",
                                                   "VII", "VIII", "IX",  "X",  "XI", "XII"};
constexpr std::array<const char*, 12> kDivisionLogos = {
    "division-a.png",   "division-ii.png", "division-iii.png", "division-iv.png",
    "division-v.png",   "division-vi.png", "division-vii.png", "division-viii.png",
    "division-ix.png",  "division-x.png",  "division-xi.png",  "division-xii.png"};

std::string bucket(const char* file) {
  return std::string(build_config::kAssetHostUrl) + "/images/competitions/" + file;
}

std::optional<std::string> textOf(const ui::Json& map, const char* key) {
  auto found = map.find(key);
  if (found == map.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<std::string> clean(const ui::Json& map, const char* key) {
  const std::optional<std::string> text = textOf(map, key);
  if (!text) return std::nullopt;
  std::string trimmed = ui::trim(*text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

template <class T>
ui::Json orNull(const std::optional<T>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}

}  // namespace

std::int64_t leagueLevelStart(std::int64_t level) {
  if (level <= 1) return 0;
  if (level == 2) return 1;
  if (level == 3) return 5;
  return 21 + 64 * (level - 4);
}

std::optional<int> leagueDivisionNumber(std::optional<double> level,
                                        const std::optional<std::string>& name) {
  if (level && std::isfinite(*level) && *level == std::floor(*level) && *level >= 0 &&
      *level <= 9007199254740991.0) {
    const double l = *level;
    if (l == 0) return 1;
    if (l < 5) return 2;
    if (l < 21) return 3;
    return static_cast<int>(std::min(4 + std::floor((l - 21) / 64), 1e9));
  }
  if (!name) return std::nullopt;
  static const ui::RegExp pattern(R"((?:^|\s)([IVX]+)\.\d+(?=$|\s))", "i");
  const auto match = pattern.firstMatch(*name);
  if (!match) return std::nullopt;
  const std::string numeral = ui::toUpperCase(match->group(1).value_or(""));
  for (std::size_t i = 0; i < kNumerals.size(); ++i) {
    if (numeral == kNumerals[i]) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

std::optional<std::string> competitionArtworkKey(const std::optional<std::string>& type,
                                                 const std::optional<std::string>& confederation,
                                                 const std::optional<std::string>& ageCategory) {
  if (type != "Championship" && type != "Consolation") return type;
  if (ageCategory == "Junior") return *type + "-Junior";
  if (type == "Championship" && confederation &&
      (*confederation == "Europe" || *confederation == "Asia" || *confederation == "Americas" ||
       *confederation == "Africa")) {
    return "Championship-" + *confederation;
  }
  return type;
}

std::optional<CompetitionArtwork> competitionArtwork(const CompetitionArtworkQuery& query) {
  if (query.type == "League") {
    CompetitionArtwork artwork{.banner = bucket(kLeagueBanner)};
    const std::optional<int> division = leagueDivisionNumber(query.level, query.name);
    if (division && *division >= 1 && *division <= 12) {
      artwork.logo = std::string("assets/rn/images/leagues/") +
                     kDivisionLogos[static_cast<std::size_t>(*division - 1)];
    }
    return artwork;
  }
  const std::optional<std::string> key =
      competitionArtworkKey(query.type, query.confederation, query.ageCategory);
  if (!key) return std::nullopt;
  for (const TableRow& row : kArtwork) {
    if (*key == row.key) return CompetitionArtwork{bucket(row.banner), bucket(row.logo)};
  }
  return std::nullopt;
}

ui::Json competitionBrandFromJson(const ui::Json& value) {
  const ui::Json source = value.is_object() ? value : ui::Json::object();
  const ui::Json empty = ui::Json::object();
  const auto appearanceIt = source.find("appearance");
  const ui::Json& appearance =
      appearanceIt != source.end() && appearanceIt->is_object() ? *appearanceIt : empty;

  CompetitionArtworkQuery query{.type = textOf(source, "type"),
                                .name = textOf(source, "name"),
                                .confederation = textOf(source, "confederation"),
                                .ageCategory = textOf(source, "ageCategory")};
  const auto levelIt = source.find("level");
  const auto divisionIt = source.find("division");
  if (levelIt != source.end() && levelIt->is_number()) {
    query.level = levelIt->get<double>();
  } else if (divisionIt != source.end() && divisionIt->is_number() &&
             divisionIt->get<double>() >= 1) {
    const double division = std::min(divisionIt->get<double>(), 1e12);
    query.level = static_cast<double>(leagueLevelStart(static_cast<std::int64_t>(division)));
  }
  const std::optional<CompetitionArtwork> artwork = competitionArtwork(query);

  std::optional<std::string> background = clean(appearance, "background");
  if (!background) background = clean(source, "background");

  ui::Json result = source;
  for (const auto& item : appearance.items()) result[item.key()] = item.value();

  std::optional<std::string> logo = clean(appearance, "logo");
  if (!logo) logo = clean(source, "logo");
  if (!logo && artwork) logo = artwork->logo;
  result["logo"] = orNull(logo);

  std::optional<std::string> banner = clean(appearance, "banner");
  if (!banner) banner = clean(source, "banner");
  if (!banner && !background && artwork) banner = artwork->banner;
  result["banner"] = orNull(banner);

  if (background) result["background"] = *background;
  return result;
}

}  // namespace hf
