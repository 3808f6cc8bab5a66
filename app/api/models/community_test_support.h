// Test support for the endpoint tests of the calendar, national-team, city and community
// areas: reads held for ever under given paths, to see which ones a write dropped, and
// answers that fail with an error envelope. Tests only.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "app/api/api_test_support.h"
#include "app/api/read_post.h"

namespace hf::testing {

class CommunityEndpointTest : public EndpointTest {
 protected:
  // One read without parameters held for ever under each path (answered at once unless it
  // is held already).
  void holdReads(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
      auto read = readPost<Json>(p, nullptr, nullptr,
                                 {.holdUntil = [](const Json&) {
                                   return std::optional<std::int64_t>(INT64_MAX);
                                 }});
      fakeLoop().flushMicrotasks();
      if (http_->openCount() > 0) answer(1);
      read.ignore();
    }
  }
  // The paths given to holdReads whose read is no longer held.
  // Answers the oldest open request with {"error": error} and the status.
  void answerError(const Json& error, int status = 200) {
    fakeLoop().flushMicrotasks();
    http_->answer(status, Json{{"error", error}}.dump());
    fakeLoop().flushMicrotasks();
  }
};

}  // namespace hf::testing
