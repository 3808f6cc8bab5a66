// The context line that describes a fixture in calendar cards, match cards and their
// accessible labels: its match type (or the post-season friendly), then its stage labels
// (playoff or playout, the phase, the tie-breaker), joined with " · ". Pure functions; texts
// are translated in the current language (loop thread).
#pragma once

#include <string>

namespace hf {

// Absent texts are passed as empty ones. A league quarterfinal tie-breaker reads
// "League · Playoff · Quarterfinals · Tie-breaker"; a league scrimmage without a phase is a
// post-season friendly.
std::string matchContextLabels(const std::string& competitionType, bool isTieBreaker,
                               const std::string& matchType, const std::string& phase);

}  // namespace hf
