#include "app/components/match/match_team_logos.h"

#include <set>

namespace hf {

MatchTeamLogos::Loader MatchTeamLogos::defaultLoader() {
  return [](std::string teamId) { return getTeamIdentity(std::move(teamId)); };
}

MatchTeamLogos::MatchTeamLogos(Loader loader)
    : loader_(std::move(loader)), self_(std::make_shared<MatchTeamLogos*>(this)) {}

MatchTeamLogos::~MatchTeamLogos() { self_.reset(); }

void MatchTeamLogos::update(const std::vector<std::optional<std::string>>& teamIds) {
  std::set<std::string> distinct;
  for (const auto& id : teamIds) {
    if (id && !id->empty()) distinct.insert(*id);
  }
  std::string key;
  for (const std::string& id : distinct) key += (key.empty() ? "" : ",") + id;
  if (key_ == key) return;
  key_ = key;
  const std::uint64_t generation = ++generation_;
  if (distinct.empty()) {
    setLogos({});
    return;
  }
  std::vector<std::string> ids(distinct.begin(), distinct.end());
  std::vector<ui::Future<TeamIdentity>> loads;
  for (const std::string& id : ids) {
    loads.push_back(loader_(id));
    loads.back().ignore();  // a failure is read below, in order; it is not uncaught meanwhile
  }
  load(self_, generation, std::move(ids), std::move(loads)).ignore();
}

ui::Future<void> MatchTeamLogos::load(std::weak_ptr<MatchTeamLogos*> self, std::uint64_t generation,
                                      std::vector<std::string> ids,
                                      std::vector<ui::Future<TeamIdentity>> loads) {
  Logos logos;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    try {
      const TeamIdentity identity = co_await loads[i];
      if (auto url = teamLogoUrl(identity.countryId, identity.teamType, identity.logo);
          url && !url->empty()) {
        logos[ids[i]] = *url;
      }
    } catch (...) {
      // That team shows no logo; the others still apply.
    }
  }
  const std::shared_ptr<MatchTeamLogos*> alive = self.lock();
  if (!alive || (*alive)->disposed_ || (*alive)->generation_ != generation) co_return;
  (*alive)->setLogos(std::move(logos));
}

void MatchTeamLogos::setLogos(Logos logos) {
  const bool notify = !disposed_ && (!logos.empty() || !logos_.empty());
  logos_ = std::move(logos);
  if (notify) notifyListeners();
}

void MatchTeamLogos::dispose() noexcept {
  disposed_ = true;
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
