#include "app/api/headlines/headlines_api.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <utility>

#include "app/api/headlines/headlines.h"
#include "app/api/models/headline_records.h"
#include "app/api/read_post.h"

namespace hf {

ui::Future<std::vector<HeadlineItem>> HeadlinesApi::getMyHeadlines(std::string teamId,
                                                                   bool includeGameWide) const {
  ui::Json params{{"teamId", std::move(teamId)}};
  if (!includeGameWide) params["includeGameWide"] = false;
  ReadOptions<HeadlineFeed> options;
  options.retryTransient = true;
  options.timeout = std::chrono::seconds(30);
  ui::Future<HeadlineFeed> read = readPost<HeadlineFeed>(
      "/headline/GetMyHeadlines", params, &HeadlineFeed::fromJson, std::move(options));
  const HeadlineFeed feed = co_await read;
  co_return buildHeadlineItems(feed);
}

}  // namespace hf
