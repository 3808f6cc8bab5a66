// The transfer market's remembered searches: the canonical form under which two player
// filters count as the same search, the signed-in user's five most recent searches kept on
// this device ("hf.market.recent-searches.v1." + user id), and the order in which saved
// searches are listed. Loop thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/market_filters.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/state/provider.h"

namespace hf {

class KeyValueStore;

inline constexpr const char kRecentMarketSearchesPrefix[] = "hf.market.recent-searches.v1.";
inline constexpr std::size_t kMaxRecentMarketSearches = 5;

// Reads a filter's JSON (MarketPlayerFilter::toJson): a list is read item by item and is
// absent when the value is not a list, a range is absent when its value is not an object.
MarketPlayerFilter marketPlayerFilterFromJson(const ui::Json& value);
// Without team and paging; positions distinct and sorted; skills sorted by their JSON text.
MarketPlayerFilter canonicalMarketFilter(const MarketPlayerFilter& filter);
// The JSON text of the canonical form.
std::string marketFilterSignature(const MarketPlayerFilter& filter);

// By name with accents and case folded, equal names in server order.
std::vector<MarketSearch> sortSavedSearches(std::vector<MarketSearch> searches);

// The store of the recent searches with a synchronous view of its loaded values.
struct RecentSearchesStore {
  KeyValueStore* store = nullptr;
  std::function<std::optional<std::string>(const std::string& key)> cached;
  bool operator==(const RecentSearchesStore& other) const { return store == other.store; }
};
extern const ui::Provider<RecentSearchesStore> recentSearchesStoreProvider;

// Newest first, at most five, one per signature; empty without a user.
class RecentMarketSearches : public ui::Notifier<std::vector<MarketPlayerFilter>> {
 public:
  std::vector<MarketPlayerFilter> build() override;
  // Puts the search first (dropping an earlier equal one) and stores the list; does nothing
  // without a user. Store failures are swallowed.
  void remember(const MarketPlayerFilter& filter);

 private:
  RecentSearchesStore store_;
  std::optional<std::string> storageKey_;
  ui::Future<void> writes_ = ui::Future<void>::value();
};
extern const ui::NotifierProvider<RecentMarketSearches> recentMarketSearchesProvider;

}  // namespace hf
