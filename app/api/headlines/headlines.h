// The headline generator: turns the headline feed of the game API (a type name, a team and
// positional text parameters per headline, with side lists of the names they refer to) into
// the composed items the home band, the newspaper pages and the ticker show: a one-line
// headline, the screen it opens and a newspaper story. Every text is translated in the
// current language at call time; alternative wordings are a pure function of the headline's
// id. Pure; loop thread.
#pragma once

#include <optional>
#include <vector>

#include "app/api/headlines/headline_story.h"
#include "app/api/models/headline_records.h"

namespace hf {

// One item per headline of the feed that can be phrased, in feed order. A headline whose
// team, type, required parameters or referenced names are unknown yields nothing.
std::vector<HeadlineItem> buildHeadlineItems(const HeadlineFeed& feed);

// The headline text, target and trophy of one raw headline (no parameters, no story yet);
// none when it cannot be phrased.
std::optional<HeadlineItem> buildHeadlineItem(const HeadlineFeedHeadline& raw, const HeadlineLookups& lookups);

// The story of one raw headline whose item was built; the title is the item's headline.
HeadlineStory buildHeadlineStory(const HeadlineFeedHeadline& raw, const HeadlineItem& item,
                                 const HeadlineLookups& lookups);

}  // namespace hf
