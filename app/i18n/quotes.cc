#include "app/i18n/quotes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/i18n/quotes_private.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace detail {
const char kNeverOfferedQuoteId[] = "retiredSneakers";
}  // namespace detail

namespace {

using ui::Json;

// Persons: "name" and "fictional" for invented persons (the others are named in the
// catalogs), "role", "region", "country", "face" (six numbers), optional "look".
constexpr const char kPeopleTable[] = R"json({
  "marcusOkafor": {"role": "player", "region": "nba", "country": "US", "face": [4, 3, 2, 7, 1, 4]},
  "elenaVargas": {"role": "coach", "region": "europe", "country": "ES", "face": [2, 1, 5, 3, 2, 6]},
  "tobiasLindqvist": {"role": "commentator", "region": "europe", "country": "SE", "face": [1, 4, 3, 9, 3, 2]},
  "keishaMonroe": {"role": "player", "region": "wnba", "country": "US", "face": [5, 2, 4, 6, 1, 7]},
  "rafaelDosSantos": {"role": "executive", "region": "world", "country": "BR", "face": [3, 5, 1, 11, 2, 3], "look": {"greyed": {"hair": "hair_grey_01", "brow": "brow_grey_01"}}},
  "jamalWhitfield": {"role": "coach", "region": "ncaa", "country": "US", "face": [6, 3, 6, 5, 1, 1]},
  "ingridHalvorsen": {"role": "player", "region": "europe", "country": "NO", "face": [1, 2, 2, 2, 4, 5]},
  "dariusPemberton": {"role": "commentator", "region": "nba", "country": "US", "face": [5, 6, 3, 8, 1, 2]},
  "yukiTanabe": {"role": "player", "region": "world", "country": "JP", "face": [2, 4, 1, 4, 1, 6]},
  "lucaFerrante": {"role": "coach", "region": "europe", "country": "IT", "face": [3, 1, 4, 10, 2, 3], "look": {"greyed": {"hair": "hair_grey_02"}}},
  "amaraNwosu": {"role": "executive", "region": "wnba", "country": "NG", "face": [6, 2, 5, 7, 1, 8]},
  "hectorSalgado": {"role": "other", "region": "world", "country": "MX", "face": [3, 3, 6, 12, 1, 2]},
  "bigDukeMaloney": {"name": "Big Duke Maloney", "fictional": true, "role": "player", "region": "nba", "country": "US", "face": [2, 6, 2, 13, 3, 1]},
  "coachGrumbles": {"name": "Coach Grumbles", "fictional": true, "role": "coach", "region": "ncaa", "country": "US", "face": [1, 5, 6, 9, 5, 1], "look": {"greyed": {"hair": "hair_grey_03"}}},
  "auntieBuckets": {"name": "Auntie Buckets", "fictional": true, "role": "other", "region": "world", "country": "US", "face": [5, 1, 3, 5, 1, 9]},
  "professorSwish": {"name": "Professor Swish", "fictional": true, "role": "commentator", "region": "europe", "country": "GB", "face": [1, 3, 4, 3, 2, 4]},
  "sirReboundsALot": {"name": "Sir Rebounds-a-Lot", "fictional": true, "role": "player", "region": "europe", "country": "IE", "face": [1, 6, 5, 14, 4, 2]},
  "dunkinTheMascot": {"name": "Dunkin' the Mascot", "fictional": true, "role": "other", "region": "ncaa", "country": "US", "face": [4, 4, 1, 1, 3, 3]},
  "grandpaHookshot": {"name": "Grandpa Hookshot", "fictional": true, "role": "player", "region": "world", "country": "CA", "face": [2, 2, 6, 6, 5, 1], "look": {"greyed": {"hair": "hair_grey_01"}}},
  "ladyLockdown": {"name": "Lady Lockdown", "fictional": true, "role": "player", "region": "wnba", "country": "US", "face": [6, 5, 2, 8, 1, 5]}
})json";

// Quotes: "eyes" and "mouth" (the expression), "person" or an own "face", optional "look"
// and "tone".
constexpr const char kQuoteTable[] = R"json({
  "boxOutFirst": {"eyes": 2, "mouth": 3, "person": "marcusOkafor", "tone": "wisdom"},
  "benchIsATeam": {"eyes": 1, "mouth": 2, "person": "elenaVargas", "tone": "wisdom"},
  "louderThanTheBuzzer": {"eyes": 4, "mouth": 6, "person": "tobiasLindqvist", "tone": "fire"},
  "practiceInTheDark": {"eyes": 2, "mouth": 1, "person": "keishaMonroe", "tone": "wisdom"},
  "budgetForDefence": {"eyes": 1, "mouth": 1, "person": "rafaelDosSantos"},
  "freshLegsLoudVoices": {"eyes": 3, "mouth": 5, "person": "jamalWhitfield", "tone": "call"},
  "shovelBeforeSweep": {"eyes": 1, "mouth": 2, "person": "ingridHalvorsen"},
  "replayTheReplay": {"eyes": 5, "mouth": 4, "person": "dariusPemberton", "tone": "funny"},
  "sameHoopForEverybody": {"eyes": 3, "mouth": 3, "person": "yukiTanabe", "tone": "fire"},
  "timeoutEspresso": {"eyes": 2, "mouth": 4, "person": "lucaFerrante", "tone": "funny"},
  "wonInJuly": {"eyes": 1, "mouth": 2, "person": "amaraNwosu", "tone": "wisdom"},
  "sixthManNoJersey": {"eyes": 4, "mouth": 6, "person": "hectorSalgado", "tone": "call"},
  "reboundDiet": {"eyes": 5, "mouth": 4, "person": "bigDukeMaloney"},
  "napZone": {"eyes": 6, "mouth": 1, "person": "coachGrumbles"},
  "freeParkingDowntown": {"eyes": 5, "mouth": 4, "person": "auntieBuckets"},
  "shortestPathToTheRim": {"eyes": 2, "mouth": 2, "person": "professorSwish", "tone": "wisdom"},
  "boardsForBreakfast": {"eyes": 5, "mouth": 4, "person": "sirReboundsALot"},
  "trampolineDunks": {"eyes": 6, "mouth": 4, "person": "dunkinTheMascot"},
  "luckyGuessFromThree": {"eyes": 6, "mouth": 4, "person": "grandpaHookshot"},
  "wholePlanIsZero": {"eyes": 3, "mouth": 5, "person": "ladyLockdown", "tone": "fire"},
  "passMakesTwoHappy": {"eyes": 2, "mouth": 4, "person": "marcusOkafor", "tone": "wisdom"},
  "winTheSmallThings": {"eyes": 1, "mouth": 1, "person": "elenaVargas"},
  "roofIsShaking": {"eyes": 4, "mouth": 6, "person": "tobiasLindqvist", "tone": "fire"},
  "leaveEverything": {"eyes": 3, "mouth": 5, "person": "keishaMonroe", "tone": "call"},
  "chemistryNeverExpires": {"eyes": 2, "mouth": 2, "person": "rafaelDosSantos", "look": {"greyed": {"hair": "hair_grey_02"}}, "tone": "wisdom"},
  "hustleGetsMinutes": {"eyes": 1, "mouth": 1, "person": "jamalWhitfield"},
  "longWintersFastGames": {"eyes": 3, "mouth": 3, "person": "ingridHalvorsen", "tone": "fire"},
  "boxScoreNeverWhy": {"eyes": 1, "mouth": 2, "person": "dariusPemberton", "tone": "wisdom"},
  "jumpEarlier": {"eyes": 4, "mouth": 5, "person": "yukiTanabe", "tone": "call"},
  "pickAndRollPasta": {"eyes": 2, "mouth": 4, "person": "lucaFerrante"},
  "bestPickTraded": {"eyes": 1, "mouth": 1, "person": "amaraNwosu"},
  "edgeOfTheSeat": {"eyes": 5, "mouth": 4, "face": [2, 4, 3, 8, 2, 5], "tone": "funny"},
  "coachingFromTheStands": {"eyes": 1, "mouth": 2, "face": [5, 2, 6, 10, 1, 3]},
  "stretchingSinceTheAnthem": {"eyes": 3, "mouth": 5, "face": [1, 6, 2, 4, 3, 1], "tone": "call"},
  "foulInTwoLanguages": {"eyes": 6, "mouth": 6, "person": "coachGrumbles", "tone": "fire"},
  "bendYourKnees": {"eyes": 2, "mouth": 4, "person": "auntieBuckets", "tone": "wisdom"},
  "freeThrowsAreFree": {"eyes": 2, "mouth": 4, "person": "professorSwish"},
  "defenceLikeParking": {"eyes": 5, "mouth": 4, "person": "bigDukeMaloney", "look": {"greyed": {"hair": "hair_grey_03"}}},
  "retiredSneakers": {"eyes": 6, "mouth": 4, "person": "grandpaHookshot"},
  "whisperTheScore": {"eyes": 3, "mouth": 4, "person": "ladyLockdown"},
  "lossIsATimeout": {"eyes": 1, "mouth": 2, "person": "hectorSalgado", "tone": "wisdom"}
})json";

const Json& peopleTable() {
  static const Json table = ui::jsonDecode(kPeopleTable);
  return table;
}

const Json& quoteTable() {
  static const Json table = ui::jsonDecode(kQuoteTable);
  return table;
}

constexpr const char* kRoleNames[] = {"player", "coach", "commentator", "executive", "other"};
constexpr const char* kRegionNames[] = {"nba", "wnba", "ncaa", "europe", "world"};
constexpr const char* kToneNames[] = {"funny", "wisdom", "fire", "call"};

template <class E, std::size_t N>
E enumByName(const char* const (&names)[N], const Json& value, const char* what) {
  if (value.is_string()) {
    const std::string& name = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
      if (name == names[i]) return static_cast<E>(i);
    }
  }
  throw std::logic_error(std::string("quotes table: bad ") + what + " " + value.dump());
}

QuoteFace faceOf(const Json& value) {
  if (!value.is_array() || value.size() != 6) {
    throw std::logic_error("quotes table: a face is not six numbers: " + value.dump());
  }
  QuoteFace face{};
  for (std::size_t i = 0; i < 6; ++i) face[i] = static_cast<int>(value[i].get<double>());
  return face;
}

QuotePerson readPerson(const Json& entry) {
  QuotePerson person;
  if (auto it = entry.find("name"); it != entry.end() && it->is_string()) {
    person.name = it->get<std::string>();
  }
  if (auto it = entry.find("fictional"); it != entry.end()) person.fictional = it->is_boolean() && it->get<bool>();
  person.role = enumByName<QuoteRole>(kRoleNames, entry.value("role", Json()), "role");
  (void)enumByName<QuoteRegion>(kRegionNames, entry.value("region", Json()), "region");
  if (auto it = entry.find("country"); it != entry.end() && !it->is_string()) {
    throw std::logic_error("quotes table: bad country " + it->dump());
  }
  person.face = faceOf(entry.value("face", Json()));
  if (auto it = entry.find("look"); it != entry.end() && it->is_object()) {
    person.look = std::make_shared<const Json>(*it);
  }
  return person;
}

std::map<std::string, QuotePerson, std::less<>>& peopleCache() {
  static std::map<std::string, QuotePerson, std::less<>> cache;
  return cache;
}

std::map<std::string, std::vector<std::string>>& poolCache() {
  static std::map<std::string, std::vector<std::string>> cache;
  return cache;
}

}  // namespace

namespace detail {

std::string quotePoolKey(const std::vector<QuoteTone>& tones) {
  std::vector<std::string> names;
  for (QuoteTone tone : tones) names.emplace_back(quoteToneName(tone));
  std::sort(names.begin(), names.end());
  std::string key;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) key += '|';
    key += names[i];
  }
  return key;
}

std::vector<std::string> quotePool(
    const std::vector<QuoteTone>& tones, const std::vector<std::string>& ids,
    const std::function<std::optional<QuoteTone>(const std::string&)>& toneOf) {
  std::vector<std::string> pool;
  for (const std::string& id : ids) {
    const std::optional<QuoteTone> tone = toneOf(id);
    if (tone && std::find(tones.begin(), tones.end(), *tone) != tones.end()) pool.push_back(id);
  }
  return pool.empty() ? ids : pool;
}

}  // namespace detail

const char* quoteToneName(QuoteTone tone) { return kToneNames[static_cast<int>(tone)]; }

const Json* quoteEntry(std::string_view id) {
  const Json& table = quoteTable();
  auto it = table.find(std::string(id));
  return it == table.end() ? nullptr : &*it;
}

std::optional<QuotePerson> quotePersonByKey(std::string_view key) {
  auto& cache = peopleCache();
  if (auto hit = cache.find(key); hit != cache.end()) return hit->second;
  const Json& table = peopleTable();
  auto it = table.find(std::string(key));
  if (it == table.end()) return std::nullopt;
  return cache.emplace(std::string(key), readPerson(*it)).first->second;
}

std::optional<QuotePerson> quotePersonOf(std::string_view id) {
  const Json* entry = quoteEntry(id);
  if (!entry) return std::nullopt;
  auto it = entry->find("person");
  if (it == entry->end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return quotePersonByKey(it->get_ref<const std::string&>());
}

bool isFictionalQuote(std::string_view id) {
  const std::optional<QuotePerson> person = quotePersonOf(id);
  return person && person->fictional;
}

std::optional<QuoteTone> quoteTone(std::string_view id) {
  const Json* entry = quoteEntry(id);
  if (!entry) return std::nullopt;
  if (auto it = entry->find("tone"); it != entry->end() && it->is_string()) {
    return enumByName<QuoteTone>(kToneNames, *it, "tone");
  }
  if (isFictionalQuote(id)) return QuoteTone::funny;
  return std::nullopt;
}

QuoteFace quoteFace(std::string_view id) {
  if (const Json* entry = quoteEntry(id)) {
    if (auto it = entry->find("face"); it != entry->end()) return faceOf(*it);
  }
  if (const std::optional<QuotePerson> person = quotePersonOf(id)) return person->face;
  return kDefaultQuoteFace;
}

const std::vector<std::string>& quoteIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> out;
    for (const auto& [id, entry] : quoteTable().items()) {
      if (id != detail::kNeverOfferedQuoteId) out.push_back(id);
    }
    return out;
  }();
  return ids;
}

const std::vector<std::string>& quoteIdsForTones(const std::vector<QuoteTone>& tones) {
  if (tones.empty()) return quoteIds();
  auto& cache = poolCache();
  const std::string key = detail::quotePoolKey(tones);
  auto it = cache.find(key);
  if (it == cache.end()) {
    it = cache.emplace(key, detail::quotePool(tones, quoteIds(), [](const std::string& id) {
                           return quoteTone(id);
                         })).first;
  }
  return it->second;
}

std::int64_t quoteDayNumber(std::int64_t epochMillis) {
  constexpr std::int64_t kDayMs = 86'400'000;
  std::int64_t day = epochMillis / kDayMs;
  if (epochMillis % kDayMs < 0) --day;
  return day;
}

std::optional<std::string> pickQuoteOfTheDay(const std::vector<std::string>& candidates,
                                             std::optional<std::int64_t> day) {
  if (candidates.empty()) return std::nullopt;
  const std::int64_t dayNumber =
      day ? *day : quoteDayNumber(ui::EventLoop::current().wallClockMicros() / 1000);
  const auto count = static_cast<std::int64_t>(candidates.size());
  const std::int64_t index = ((dayNumber % count) + count) % count;
  return candidates[static_cast<std::size_t>(index)];
}

}  // namespace hf
