#include "app/state/headline_feeds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <utility>

#include "app/api/headlines/headlines.h"
#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "app/api/models/headline_records.h"
#include "app/realtime/state_connection.h"
#include "app/realtime/state_updates.h"

namespace hf {

namespace {

constexpr const char* kUpdateName = "UpdateTeamHeadlines";

std::optional<std::string> payloadTeamId(const ui::Json& payload) {
  return jsonStringOrNull(jsonField(payload, "teamId"));
}

template <class T, class F>
ui::Future<T> guardedRead(F&& read) {
  try {
    return read();
  } catch (...) {
    return ui::Future<T>::error(std::current_exception());
  }
}

}  // namespace

// ---- My feed ---------------------------------------------------------------------------------

MyHeadlinesFeedController::MyHeadlinesFeedController(Reader reader, TopicIdOf topicIdOf,
                                                     StateConnection* connection)
    : reader_(std::move(reader)),
      topicIdOf_(std::move(topicIdOf)),
      updates_(std::make_unique<StateUpdatesHandle>(connection)) {}

MyHeadlinesFeedController::~MyHeadlinesFeedController() {
  *alive_ = false;
  updates_->dispose();
}

void MyHeadlinesFeedController::configure(std::string languageTag, std::optional<std::string> teamId) {
  if (disposed_) return;
  const bool teamChanged = !configured_ || teamId != teamId_;
  const bool languageChanged = !configured_ || languageTag != language_;
  configured_ = true;
  teamId_ = std::move(teamId);
  language_ = std::move(languageTag);
  resubscribe();
  if (teamChanged) {
    items_.reset();
    itemsKey_ = teamId_;
    error_ = nullptr;
  }
  if (teamChanged || languageChanged) refresh();
  if (teamChanged) notifyListeners();
}

void MyHeadlinesFeedController::setVisible(bool visible) {
  if (disposed_ || visible == visible_) return;
  visible_ = visible;
  if (visible_ && stale_) refresh();
}

void MyHeadlinesFeedController::refresh() {
  if (disposed_) return;
  stale_ = false;
  if (error_) {
    error_ = nullptr;
    notifyListeners();
  }
  if (!teamId_ || teamId_->empty()) {
    ++generation_;
    items_.emplace();
    itemsKey_.reset();
    notifyListeners();
    return;
  }
  const std::uint64_t generation = ++generation_;
  const std::string teamId = *teamId_;
  const ui::Future<std::vector<HeadlineItem>> read =
      guardedRead<std::vector<HeadlineItem>>([&] { return reader_(teamId); });
  std::weak_ptr<bool> alive = alive_;
  read.onComplete([this, alive, generation, teamId](const ui::Future<std::vector<HeadlineItem>>& done) {
    const auto token = alive.lock();
    if (!token || !*token || disposed_ || generation != generation_) return;
    if (const std::exception_ptr error = done.errorOrNull()) {
      error_ = error;
      notifyListeners();
      return;
    }
    items_ = done.peek();
    itemsKey_ = teamId;
    error_ = nullptr;
    resubscribe();
    notifyListeners();
  });
}

const std::vector<HeadlineItem>* MyHeadlinesFeedController::items() const {
  return items_ && itemsKey_ == teamId_ ? &*items_ : nullptr;
}

void MyHeadlinesFeedController::resubscribe() {
  std::set<std::string> teams;
  if (teamId_ && !teamId_->empty()) {
    teams.insert(*teamId_);
    if (items_ && itemsKey_ == teamId_) {
      for (const HeadlineItem& item : *items_) {
        const std::string id = topicIdOf_ ? topicIdOf_(item) : item.teamId;
        if (!id.empty()) teams.insert(id);
      }
    }
  }
  std::vector<StateTopic> topics;
  for (const std::string& id : teams) topics.push_back({StateTopicKind::team, id});
  std::vector<std::string> names;
  if (!teams.empty()) names.push_back(kUpdateName);
  std::weak_ptr<bool> alive = alive_;
  updates_->listen(
      std::move(names),
      [this, alive] {
        if (const auto token = alive.lock(); token && *token) noticed();
      },
      [this, alive, teams](const std::string&, const ui::Json& payload) {
        const auto token = alive.lock();
        if (!token || !*token) return;
        const auto teamId = payloadTeamId(payload);
        if (teamId && teams.count(*teamId)) noticed();
      },
      std::move(topics));
}

void MyHeadlinesFeedController::noticed() {
  if (disposed_) return;
  if (visible_) {
    refresh();
  } else {
    stale_ = true;
  }
}

void MyHeadlinesFeedController::dispose() noexcept {
  disposed_ = true;
  updates_->dispose();
  ChangeNotifier::dispose();
}

// ---- Team headlines --------------------------------------------------------------------------

ui::Future<TeamHeadlinesPage> readTeamHeadlines(std::string teamId, int offset, int size) {
  ui::Future<HeadlineFeed> read = readPost<HeadlineFeed>(
      "/headline/GetTeamHeadlines", ui::Json{{"teamId", teamId}, {"offset", offset}, {"size", size}},
      &HeadlineFeed::fromJson);
  const HeadlineFeed feed = co_await std::move(read);
  TeamHeadlinesPage page;
  page.items = buildHeadlineItems(feed);
  const int raw = static_cast<int>(feed.headlines.size());
  page.hasMore = raw == size;
  page.nextOffset = offset + raw;
  co_return page;
}

TeamHeadlinesController::TeamHeadlinesController(Reader reader, StateConnection* connection)
    : reader_(reader ? std::move(reader) : Reader(&readTeamHeadlines)),
      updates_(std::make_unique<StateUpdatesHandle>(connection)) {}

TeamHeadlinesController::~TeamHeadlinesController() {
  *alive_ = false;
  updates_->dispose();
}

void TeamHeadlinesController::configure(std::string languageTag, std::optional<std::string> teamId) {
  if (disposed_) return;
  const bool teamChanged = !configured_ || teamId != teamId_;
  const bool languageChanged = !configured_ || languageTag != language_;
  configured_ = true;
  teamId_ = std::move(teamId);
  language_ = std::move(languageTag);
  if (teamChanged) {
    reloadSize_ = kPageSize;
    offset_ = 0;
    loadingMore_ = false;
    itemsTeamId_ = teamId_;
    items_.reset();
    hasMore_ = false;
    error_ = nullptr;
    const bool hasTeam = teamId_ && !teamId_->empty();
    std::vector<std::string> names;
    std::vector<StateTopic> topics;
    if (hasTeam) {
      names.push_back(kUpdateName);
      topics.push_back({StateTopicKind::team, *teamId_});
    }
    std::weak_ptr<bool> alive = alive_;
    updates_->listen(
        std::move(names),
        [this, alive] {
          if (const auto token = alive.lock(); token && *token) refresh();
        },
        [this, alive](const std::string&, const ui::Json& payload) {
          const auto token = alive.lock();
          if (token && *token && payloadTeamId(payload) == teamId_) refresh();
        },
        std::move(topics));
  }
  if (teamChanged || languageChanged) refresh(/*notify=*/false);
}

void TeamHeadlinesController::refresh(bool notify) {
  if (disposed_ || !teamId_ || teamId_->empty()) return;
  const std::uint64_t generation = ++generation_;
  loading_ = true;
  loadMoreFailed_ = false;
  loadingMore_ = false;
  error_ = nullptr;
  if (notify) notifyListeners();
  const std::string teamId = *teamId_;
  const int size = std::clamp(reloadSize_, kPageSize, kMaxReloadSize);
  const ui::Future<TeamHeadlinesPage> read =
      guardedRead<TeamHeadlinesPage>([&] { return reader_(teamId, 0, size); });
  std::weak_ptr<bool> alive = alive_;
  read.onComplete([this, alive, generation, teamId](const ui::Future<TeamHeadlinesPage>& done) {
    const auto token = alive.lock();
    if (!token || !*token || disposed_ || generation != generation_) return;
    if (const std::exception_ptr error = done.errorOrNull()) {
      error_ = error;
      loading_ = false;
      notifyListeners();
      return;
    }
    const TeamHeadlinesPage& page = done.peek();
    itemsTeamId_ = teamId;
    items_ = page.items;
    offset_ = page.nextOffset;
    loading_ = false;
    hasMore_ = page.hasMore;
    error_ = nullptr;
    notifyListeners();
  });
}

void TeamHeadlinesController::loadMore() {
  if (disposed_ || !hasMore_ || loading_ || !teamId_ || teamId_->empty() || !heldForTeam() ||
      loadingMore_) {
    return;
  }
  const std::uint64_t generation = generation_;
  const std::vector<HeadlineItem> held = *items_;
  loadingMore_ = true;
  error_ = nullptr;
  notifyListeners();
  const std::string teamId = *teamId_;
  const int requestedOffset = offset_;
  const ui::Future<TeamHeadlinesPage> read =
      guardedRead<TeamHeadlinesPage>([&] { return reader_(teamId, requestedOffset, kPageSize); });
  std::weak_ptr<bool> alive = alive_;
  read.onComplete([this, alive, generation, teamId, held, requestedOffset](
                      const ui::Future<TeamHeadlinesPage>& done) {
    const auto token = alive.lock();
    if (!token || !*token || disposed_ || generation != generation_) return;
    if (const std::exception_ptr error = done.errorOrNull()) {
      error_ = error;
      loadMoreFailed_ = true;
    } else {
      const TeamHeadlinesPage& page = done.peek();
      std::vector<HeadlineItem> merged = held;
      std::set<std::string> ids;
      for (const HeadlineItem& item : held) ids.insert(item.id);
      for (const HeadlineItem& item : page.items) {
        if (ids.insert(item.id).second) merged.push_back(item);
      }
      reloadSize_ = static_cast<int>(merged.size());
      itemsTeamId_ = teamId;
      items_ = std::move(merged);
      offset_ = page.nextOffset;
      hasMore_ = page.hasMore && requestedOffset < page.nextOffset;
    }
    loadingMore_ = false;
    notifyListeners();
  });
}

void TeamHeadlinesController::retry() {
  if (loadMoreFailed_) {
    loadMore();
  } else {
    refresh();
  }
}

const std::vector<HeadlineItem>* TeamHeadlinesController::items() const {
  return heldForTeam() ? &*items_ : nullptr;
}

bool TeamHeadlinesController::hasMore() const { return heldForTeam() && hasMore_; }

void TeamHeadlinesController::dispose() noexcept {
  disposed_ = true;
  ++generation_;
  updates_->dispose();
  ChangeNotifier::dispose();
}

}  // namespace hf
