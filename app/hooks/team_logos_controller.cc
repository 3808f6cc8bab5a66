#include "app/hooks/team_logos_controller.h"

#include <algorithm>
#include <utility>

namespace hf {

struct TeamLogosController::Request {
  std::uint64_t generation = 0;
  std::vector<std::string> ids;
  std::vector<std::optional<std::string>> slots;
  std::size_t next = 0;
};

std::string joinDistinctNonEmpty(const std::vector<std::optional<std::string>>& ids) {
  std::vector<std::string> seen;
  std::string key;
  for (const auto& id : ids) {
    if (!id || id->empty() || std::find(seen.begin(), seen.end(), *id) != seen.end()) continue;
    seen.push_back(*id);
    key += (key.empty() ? "" : ",") + *id;
  }
  return key;
}

TeamLogosController::TeamLogosController(TeamIdentityReader reader)
    : reader_(std::move(reader)),
      logos_(std::make_shared<const Logos>()),
      self_(std::make_shared<TeamLogosController*>(this)) {
  if (!reader_) {
    reader_ = [](std::string teamId) { return getTeamIdentity(std::move(teamId)); };
  }
}

TeamLogosController::~TeamLogosController() {
  if (!disposed_) dispose();
}

void TeamLogosController::setTeams(const std::vector<std::optional<std::string>>& teamIds) {
  const std::string key = joinDistinctNonEmpty(teamIds);
  if (requestKey_ == key) return;
  requestKey_ = key;
  const std::uint64_t generation = ++generation_;
  if (key.empty()) {
    if (!logos_->empty()) {
      logos_ = std::make_shared<const Logos>();
      notifyListeners();
    }
    return;
  }
  auto request = std::make_shared<Request>();
  request->generation = generation;
  std::size_t start = 0;
  while (request->ids.size() < kMaxLogoTeams) {
    const std::size_t comma = key.find(',', start);
    request->ids.push_back(key.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  request->slots.resize(request->ids.size());
  std::vector<ui::Future<void>> workers;
  const std::size_t count = std::min(request->ids.size(), kLogoReadsInFlight);
  for (std::size_t i = 0; i < count; ++i) workers.push_back(worker(self_, request));
  publish(self_, request, std::move(workers)).ignore();
}

ui::Future<void> TeamLogosController::worker(std::weak_ptr<TeamLogosController*> self,
                                             std::shared_ptr<Request> request) {
  for (;;) {
    {
      const auto alive = self.lock();
      if (!alive || (*alive)->disposed_ || (*alive)->generation_ != request->generation) break;
    }
    if (request->next >= request->ids.size()) break;
    const std::size_t index = request->next++;
    TeamIdentityReader reader;
    if (const auto alive = self.lock()) reader = (*alive)->reader_;
    try {
      ui::Future<TeamIdentity> read = reader(request->ids[index]);
      const TeamIdentity identity = co_await std::move(read);
      request->slots[index] = teamLogoUrl(identity.countryId, identity.teamType, identity.logo);
    } catch (...) {
      // That team shows its fallback crest.
    }
  }
}

ui::Future<void> TeamLogosController::publish(std::weak_ptr<TeamLogosController*> self,
                                              std::shared_ptr<Request> request,
                                              std::vector<ui::Future<void>> workers) {
  ui::Future<void> all = ui::wait(std::move(workers));
  co_await std::move(all);
  const auto alive = self.lock();
  if (!alive) co_return;
  TeamLogosController& c = **alive;
  if (c.disposed_ || c.generation_ != request->generation) co_return;
  auto logos = std::make_shared<Logos>();
  for (std::size_t i = 0; i < request->ids.size(); ++i) {
    if (request->slots[i] && !request->slots[i]->empty()) {
      (*logos)[request->ids[i]] = *request->slots[i];
    }
  }
  c.logos_ = std::move(logos);
  c.notifyListeners();
}

void TeamLogosController::dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  self_.reset();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
