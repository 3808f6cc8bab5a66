// The country hub's data: the country records and reads of the game API, the listing of a
// country's competitions, and the controller that loads one country's record, activity and
// league and cup competitions together. Loop thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/competition_listing.h"
#include "app/api/read_failures.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct CountryAppearance {
  std::optional<std::string> primaryColor;
  std::optional<std::string> banner;
  bool operator==(const CountryAppearance&) const = default;
};

struct Country {
  std::string id;
  std::optional<CountryAppearance> appearance;
  std::optional<std::string> confederation;
  bool isMicroCountry = false;
  static Country fromJson(const ui::Json& value);
  bool operator==(const Country&) const = default;
};

struct CountryActivity {
  double teamCount = 0;
  double competitionCount = 0;
  double divisionCount = 0;
  static CountryActivity fromJson(const ui::Json& value);
  bool operator==(const CountryActivity&) const = default;
};

// The country reads, through the shared cached read routine.
class CountryApi {
 public:
  // "/country/GetCountries": the "countries" list.
  ui::Future<std::vector<Country>> getCountries() const;
  // "/country/GetActivity" with {"countryId"}.
  ui::Future<CountryActivity> getCountryActivity(std::string countryId) const;
};

// Every competition of `kind` ("League", "Cup") in the country, read page after page (200 per
// page) until a page comes back empty.
ui::Future<std::vector<CompetitionSummary>> listCountryCompetitions(std::string countryId, std::string kind);

// Awaits `read`; a failure is recorded in `failures` under `key` and gives `fallback`.
ui::Future<std::vector<CompetitionSummary>> readWithFailureReport(ui::Future<std::vector<CompetitionSummary>> read,
                                                                  std::string key,
                                                                  std::shared_ptr<ReadFailures> failures,
                                                                  std::vector<CompetitionSummary> fallback);

enum class CountryLookupStatus { loading, ready, notFound, error };

// The state of the country hub screen: which country it shows and what has arrived for it.
// Owned by the hub's navigator state and disposed with it. A fresh load (another country, the
// first load, a retried lookup) shows placeholders at once; a refresh of the country shown
// keeps what is shown, replaces only what changed and notifies once at the end (not at all
// when nothing changed). Only the latest load writes; nothing is written after dispose().
class CountryHubController final : public ui::ChangeNotifier {
 public:
  CountryHubController();
  ~CountryHubController() override;

  // Shows `id` (nothing when it is already the country); loads it.
  void setCountry(std::string id);
  // Loads the shown country again as a refresh.
  void refreshCountry();
  // Back to a loading lookup (notifies), then a fresh load.
  void retryCountryLookup();
  // Starts a load of the current country id and returns at once.
  void load();

  void dispose() noexcept override;

  const std::string& countryId() const { return countryId_; }
  const std::optional<Country>& country() const { return country_; }
  const std::vector<Country>& countries() const { return countries_; }
  const std::optional<CountryActivity>& activity() const { return activity_; }
  // The league competitions followed by the cup competitions.
  const std::vector<CompetitionSummary>& competitions() const { return competitions_; }
  const PanelRead& competitionsRead() const { return competitionsRead_; }
  bool loading() const { return loading_; }
  const std::string& shownId() const { return shownId_; }
  CountryLookupStatus lookupStatus() const { return lookupStatus_; }

 private:
  struct Load;
  // What a running load may read of its controller, also after the controller is gone.
  struct LoadToken {
    bool alive = true;
    std::uint64_t generation = 0;
  };

  // The controller was disposed or destroyed, or a newer load started.
  static bool cancelled(const Load& load);
  ui::Future<void> runLoad(std::shared_ptr<Load> load);
  ui::Future<void> lookup(std::shared_ptr<Load> load);
  ui::Future<void> apply(std::shared_ptr<Load> load, ui::Future<void> lookupDone,
                         ui::Future<std::optional<CountryActivity>> activity,
                         ui::Future<std::vector<CompetitionSummary>> competitions);
  void finish(Load& load);

  CountryApi api_;
  std::string countryId_;
  bool hasCountry_ = false;
  bool refreshRequested_ = false;
  std::string lastLoadedId_;
  std::vector<Country> countries_;
  std::optional<Country> country_;
  std::optional<CountryActivity> activity_;
  std::vector<CompetitionSummary> competitions_;
  PanelRead competitionsRead_;
  bool loading_ = false;
  std::string shownId_;
  CountryLookupStatus lookupStatus_ = CountryLookupStatus::loading;
  // The load generation and whether the controller is alive; shared with every running load.
  std::shared_ptr<LoadToken> token_ = std::make_shared<LoadToken>();
};

}  // namespace hf
