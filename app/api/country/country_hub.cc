#include "app/api/country/country_hub.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr std::int64_t kCompetitionPageSize = 200;

std::vector<Country> countriesFromJson(const ui::Json& value) {
  return jsonListField(value, "countries", [](const ui::Json& item) { return Country::fromJson(item); });
}

bool sameCompetitions(const std::vector<CompetitionSummary>& a, const std::vector<CompetitionSummary>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](const CompetitionSummary& x, const CompetitionSummary& y) { return x.toJson() == y.toJson(); });
}

bool samePanelRead(const PanelRead& a, const PanelRead& b) { return a.status == b.status && a.message == b.message; }

bool sameIds(const std::vector<Country>& a, const std::vector<Country>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const Country& x, const Country& y) { return x.id == y.id; });
}

ui::Future<std::optional<CountryActivity>> activityOrNone(ui::Future<CountryActivity> read) {
  try {
    co_return co_await std::move(read);
  } catch (...) {
    noteReadFailure("getCountryActivity", std::current_exception());
  }
  co_return std::nullopt;
}

ui::Future<std::vector<CompetitionSummary>> leagueThenCup(ui::Future<std::vector<CompetitionSummary>> league,
                                                          ui::Future<std::vector<CompetitionSummary>> cup) {
  std::vector<CompetitionSummary> all = co_await std::move(league);
  std::vector<CompetitionSummary> cups = co_await std::move(cup);
  all.insert(all.end(), std::make_move_iterator(cups.begin()), std::make_move_iterator(cups.end()));
  co_return all;
}

}  // namespace

Country Country::fromJson(const ui::Json& value) {
  const ui::Json& map = jsonMap(value);
  Country out;
  out.id = jsonString(jsonField(map, "id"));
  out.appearance = jsonObjectOrNull(jsonField(map, "appearance"), [](const ui::Json& a) {
    return CountryAppearance{jsonStringOrNull(jsonField(a, "primaryColor")), jsonStringOrNull(jsonField(a, "banner"))};
  });
  out.confederation = jsonStringOrNull(jsonField(map, "confederation"));
  out.isMicroCountry = jsonBool(jsonField(map, "isMicroCountry"));
  return out;
}

CountryActivity CountryActivity::fromJson(const ui::Json& value) {
  const ui::Json& map = jsonMap(value);
  return {jsonNum(jsonField(map, "teamCount")), jsonNum(jsonField(map, "competitionCount")),
          jsonNum(jsonField(map, "divisionCount"))};
}

ui::Future<std::vector<Country>> CountryApi::getCountries() const {
  return readPost<std::vector<Country>>("/country/GetCountries", ui::Json(), &countriesFromJson);
}

ui::Future<CountryActivity> CountryApi::getCountryActivity(std::string countryId) const {
  return readPost<CountryActivity>("/country/GetActivity", ui::Json{{"countryId", std::move(countryId)}},
                                   &CountryActivity::fromJson);
}

ui::Future<std::vector<CompetitionSummary>> listCountryCompetitions(std::string countryId, std::string kind) {
  std::vector<CompetitionSummary> all;
  while (true) {
    CompetitionFilter filter{.type = kind,
                             .countryId = countryId,
                             .offset = static_cast<std::int64_t>(all.size()),
                             .size = kCompetitionPageSize,
                             .explicitKeys = {"level"}};
    ui::Future<CompetitionListing> page = readPost<CompetitionListing>(
        "/competition/GetCompetitions", competitionFilterBody(filter), &CompetitionListing::fromJson);
    CompetitionListing listing = co_await std::move(page);
    if (listing.competitions.empty()) break;
    all.insert(all.end(), std::make_move_iterator(listing.competitions.begin()),
               std::make_move_iterator(listing.competitions.end()));
  }
  co_return all;
}

ui::Future<std::vector<CompetitionSummary>> readWithFailureReport(ui::Future<std::vector<CompetitionSummary>> read,
                                                                  std::string key,
                                                                  std::shared_ptr<ReadFailures> failures,
                                                                  std::vector<CompetitionSummary> fallback) {
  try {
    co_return co_await std::move(read);
  } catch (...) {
    failures->record(key, std::current_exception());
  }
  co_return fallback;
}

// One load: its generation and country, whether it refreshes, and what its steps share.
struct CountryHubController::Load {
  std::uint64_t generation = 0;
  std::string countryId;
  bool refresh = false;
  std::shared_ptr<LoadToken> token;
  std::shared_ptr<ReadFailures> failures = std::make_shared<ReadFailures>();
  std::optional<Country> keptCountry;
  bool changed = false;
};

CountryHubController::CountryHubController() = default;

CountryHubController::~CountryHubController() { token_->alive = false; }

void CountryHubController::dispose() noexcept {
  token_->alive = false;
  ChangeNotifier::dispose();
}

void CountryHubController::setCountry(std::string id) {
  if (hasCountry_ && id == countryId_) return;
  hasCountry_ = true;
  countryId_ = std::move(id);
  load();
}

void CountryHubController::refreshCountry() {
  refreshRequested_ = true;
  load();
}

void CountryHubController::retryCountryLookup() {
  lookupStatus_ = CountryLookupStatus::loading;
  if (!disposed()) notifyListeners();
  load();
}

bool CountryHubController::cancelled(const Load& load) {
  return !load.token->alive || load.token->generation != load.generation;
}

void CountryHubController::load() {
  auto state = std::make_shared<Load>();
  state->generation = ++token_->generation;
  state->countryId = countryId_;
  state->token = token_;
  state->refresh = refreshRequested_ && countryId_ == lastLoadedId_;
  refreshRequested_ = false;
  lastLoadedId_ = countryId_;
  if (!state->refresh) {
    country_.reset();
    activity_.reset();
    competitions_.clear();
    competitionsRead_ = PanelRead{};
    loading_ = true;
    shownId_ = countryId_;
    lookupStatus_ = CountryLookupStatus::loading;
    if (!disposed()) notifyListeners();
  }
  runLoad(std::move(state)).ignore();
}

ui::Future<void> CountryHubController::runLoad(std::shared_ptr<Load> load) {
  ui::Future<void> lookupDone = lookup(load);
  ui::Future<std::optional<CountryActivity>> activity = activityOrNone(api_.getCountryActivity(load->countryId));
  ui::Future<std::vector<CompetitionSummary>> league = readWithFailureReport(
      listCountryCompetitions(load->countryId, "League"), "leagueCompetitions", load->failures, {});
  ui::Future<std::vector<CompetitionSummary>> cup = readWithFailureReport(
      listCountryCompetitions(load->countryId, "Cup"), "cupCompetitions", load->failures, {});
  ui::Future<std::vector<CompetitionSummary>> competitions = leagueThenCup(std::move(league), std::move(cup));
  try {
    co_await apply(load, std::move(lookupDone), std::move(activity), std::move(competitions));
  } catch (...) {
    // The final step runs whatever the apply step did.
  }
  if (cancelled(*load)) co_return;
  finish(*load);
}

ui::Future<void> CountryHubController::lookup(std::shared_ptr<Load> load) {
  std::vector<Country> list;
  try {
    list = co_await api_.getCountries();
  } catch (...) {
    if (cancelled(*load) || load->refresh) co_return;
    shownId_ = load->countryId;
    lookupStatus_ = CountryLookupStatus::error;
    notifyListeners();
    co_return;
  }
  if (cancelled(*load)) co_return;
  const std::string wanted = ui::toUpperCase(ui::trim(load->countryId));
  std::optional<Country> found;
  for (const Country& c : list) {
    if (ui::toUpperCase(c.id) == wanted) {
      found = c;
      break;
    }
  }
  if (!sameIds(list, countries_)) load->changed = true;
  countries_ = std::move(list);
  if (load->refresh) {
    load->keptCountry = std::move(found);
    co_return;
  }
  lookupStatus_ = found ? CountryLookupStatus::ready : CountryLookupStatus::notFound;
  country_ = std::move(found);
  shownId_ = load->countryId;
  notifyListeners();
}

ui::Future<void> CountryHubController::apply(std::shared_ptr<Load> load, ui::Future<void> lookupDone,
                                             ui::Future<std::optional<CountryActivity>> activity,
                                             ui::Future<std::vector<CompetitionSummary>> competitions) {
  co_await std::move(lookupDone);
  std::optional<CountryActivity> arrived = co_await std::move(activity);
  std::vector<CompetitionSummary> listed = co_await std::move(competitions);
  if (cancelled(*load)) co_return;
  const PanelRead read = load->failures->panelRead({"leagueCompetitions", "cupCompetitions"});
  if (!load->refresh) {
    activity_ = std::move(arrived);
    competitions_ = std::move(listed);
    competitionsRead_ = read;
    co_return;
  }
  if (load->keptCountry) {
    if (country_ != load->keptCountry) {
      country_ = load->keptCountry;
      load->changed = true;
    }
    if (shownId_ != load->countryId || lookupStatus_ != CountryLookupStatus::ready) {
      shownId_ = load->countryId;
      lookupStatus_ = CountryLookupStatus::ready;
      load->changed = true;
    }
  }
  if (arrived && activity_ != arrived) {
    activity_ = std::move(arrived);
    load->changed = true;
  }
  if (read.status != PanelReadStatus::failed) {
    if (!sameCompetitions(competitions_, listed)) {
      competitions_ = std::move(listed);
      load->changed = true;
    }
    if (!samePanelRead(competitionsRead_, read)) {
      competitionsRead_ = read;
      load->changed = true;
    }
  }
}

void CountryHubController::finish(Load& load) {
  if (cancelled(load)) return;
  if (loading_) load.changed = true;
  loading_ = false;
  if (!load.refresh || load.changed) notifyListeners();
}

}  // namespace hf
