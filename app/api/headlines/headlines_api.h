// The headline area's reads. Endpoint objects are stateless: create one where needed
// (`HeadlinesApi().getMyHeadlines(teamId)`). Failures are those of the request routines,
// unchanged. Loop thread only.
#pragma once

#include <string>
#include <vector>

#include "app/api/headlines/headline_story.h"
#include "toolkit/async/future.h"

namespace hf {

class HeadlinesApi {
 public:
  // The team's headline feed ("/headline/GetMyHeadlines"), composed into items in feed order
  // (headlines that cannot be phrased are left out). A shared read retried once after a
  // transient failure, with the 30 s time-out. "includeGameWide" is left out when the
  // game-wide headlines are wanted and sent as false otherwise, so the two forms are read
  // under different keys.
  ui::Future<std::vector<HeadlineItem>> getMyHeadlines(std::string teamId,
                                                       bool includeGameWide = true) const;
};

}  // namespace hf
