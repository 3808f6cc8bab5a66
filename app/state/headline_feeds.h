// Two controllers that keep a list of newspaper headlines fresh for a view, reloading on the
// state hub's "UpdateTeamHeadlines" for a team they show and when the language changes
// (headline texts are composed on the client in the current language).
// MyHeadlinesFeedController holds the manager's own feed and pauses while its view is hidden;
// TeamHeadlinesController holds one team's headlines with paging. Both are owned by their
// view; only the latest read of a controller may change it, and nothing is applied or
// notified after dispose. Loop thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/api/headlines/headline_story.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

class StateConnection;
class StateUpdatesHandle;

class MyHeadlinesFeedController : public ui::ChangeNotifier {
 public:
  using Reader = std::function<ui::Future<std::vector<HeadlineItem>>(std::string teamId)>;
  // The team whose updates concern an item.
  using TopicIdOf = std::function<std::string(const HeadlineItem&)>;

  // Null connection: the app's state connection.
  MyHeadlinesFeedController(Reader reader, TopicIdOf topicIdOf, StateConnection* connection = nullptr);
  ~MyHeadlinesFeedController() override;

  // The view calls it on every build. A new team clears the items and reads; a new language
  // reads again keeping the items shown.
  void configure(std::string languageTag, std::optional<std::string> teamId);
  // While hidden, updates only mark the feed stale; showing it again reads once.
  void setVisible(bool visible);
  void refresh();
  // The items of the configured team (null while none were read for it).
  const std::vector<HeadlineItem>* items() const;
  const std::exception_ptr& error() const { return error_; }
  void dispose() noexcept override;

 private:
  void resubscribe();
  void noticed();

  Reader reader_;
  TopicIdOf topicIdOf_;
  std::unique_ptr<StateUpdatesHandle> updates_;
  std::optional<std::vector<HeadlineItem>> items_;
  std::optional<std::string> itemsKey_;
  std::exception_ptr error_;
  std::uint64_t generation_ = 0;
  std::optional<std::string> teamId_;
  std::string language_;
  bool configured_ = false;
  bool disposed_ = false;
  bool visible_ = true;
  bool stale_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// One page of a team's headlines: the composed items, whether the server had more, and the
// server offset after the raw items returned (composed items may be fewer).
struct TeamHeadlinesPage {
  std::vector<HeadlineItem> items;
  bool hasMore = false;
  int nextOffset = 0;
};

// "/headline/GetTeamHeadlines" {"teamId", "offset", "size"} composed into items; `hasMore`
// exactly when the server returned `size` raw items.
ui::Future<TeamHeadlinesPage> readTeamHeadlines(std::string teamId, int offset, int size);

class TeamHeadlinesController : public ui::ChangeNotifier {
 public:
  using Reader = std::function<ui::Future<TeamHeadlinesPage>(std::string teamId, int offset, int size)>;
  static constexpr int kPageSize = 10;
  static constexpr int kMaxReloadSize = 30;

  // Null reader: readTeamHeadlines; null connection: the app's state connection.
  explicit TeamHeadlinesController(Reader reader = nullptr, StateConnection* connection = nullptr);
  ~TeamHeadlinesController() override;

  void configure(std::string languageTag, std::optional<std::string> teamId);
  // Reads the first page again, as many items as are shown (10 to 30); supersedes a running
  // next-page read.
  void refresh(bool notify = true);
  void loadMore();
  // The failed next page again after a next-page failure, else the first page.
  void retry();

  const std::vector<HeadlineItem>* items() const;
  bool hasMore() const;
  const std::exception_ptr& error() const { return error_; }
  bool loading() const { return loading_; }
  bool loadingMore() const { return loadingMore_; }
  int offset() const { return offset_; }
  void dispose() noexcept override;

 private:
  bool heldForTeam() const { return items_ && itemsTeamId_ == teamId_; }

  Reader reader_;
  std::unique_ptr<StateUpdatesHandle> updates_;
  std::optional<std::string> teamId_;
  std::string language_;
  bool configured_ = false;
  bool disposed_ = false;
  std::optional<std::string> itemsTeamId_;
  std::optional<std::vector<HeadlineItem>> items_;
  bool hasMore_ = false;
  std::exception_ptr error_;
  bool loading_ = false;
  bool loadingMore_ = false;
  bool loadMoreFailed_ = false;
  int offset_ = 0;
  std::uint64_t generation_ = 0;
  int reloadSize_ = kPageSize;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hf
