#include "app/services/live_score/live_score_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hf {
namespace {

constexpr double kScorerWindowSeconds = 1.6;
constexpr double kClutchClockSeconds = 120;
constexpr int kClutchMargin = 5;

int truncated(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

int sign(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

}  // namespace

bool LiveScoreView::operator==(const LiveScoreView& other) const {
  return homeScore == other.homeScore && awayScore == other.awayScore && period == other.period &&
         std::ceil(clockSeconds) == std::ceil(other.clockSeconds) && isFinal == other.isFinal &&
         scoredBy == other.scoredBy && leadChanged == other.leadChanged && clutch == other.clutch;
}

double periodLengthSeconds(int period) { return period > 4 ? 300 : 720; }

std::optional<LiveScoreView> liveScoreViewAt(const std::vector<MatchScoreFrame>& frames, double at,
                                             std::optional<double> end) {
  if (frames.empty()) return std::nullopt;
  const auto later = std::upper_bound(frames.begin(), frames.end(), at,
                                      [](double x, const MatchScoreFrame& f) { return x < f.t; });
  const long i = static_cast<long>(later - frames.begin()) - 1;
  if (i < 0) {
    const int period = truncated(frames.front().period);
    return LiveScoreView{.period = period, .clockSeconds = periodLengthSeconds(period)};
  }

  const MatchScoreFrame& f = frames[std::size_t(i)];
  LiveScoreView view{
      .homeScore = truncated(f.home),
      .awayScore = truncated(f.away),
      .period = truncated(f.period),
      .clockSeconds = f.clock,
  };
  if (std::size_t(i) + 1 < frames.size()) {
    const MatchScoreFrame& g = frames[std::size_t(i) + 1];
    if (g.t > f.t && g.period == f.period && g.clock < f.clock) {
      view.clockSeconds = f.clock + (g.clock - f.clock) * std::min((at - f.t) / (g.t - f.t), 1.0);
    }
  }
  if (end && at >= *end) {
    view.isFinal = true;
    view.clockSeconds = 0;
    return view;
  }

  for (long k = i; k > 0; --k) {
    const MatchScoreFrame& now = frames[std::size_t(k)];
    if (now.t < at - kScorerWindowSeconds) break;
    const MatchScoreFrame& before = frames[std::size_t(k) - 1];
    if (before.home == now.home && before.away == now.away) continue;
    view.scoredBy = (now.home - before.home) >= (now.away - before.away) ? LiveScoreSide::home
                                                                          : LiveScoreSide::away;
    // The side that led before the basket: the nearest earlier non-zero margin, so passing
    // through a tie does not count as a lead change by itself.
    const int lead = sign(now.home - now.away);
    int earlier = 0;
    for (long j = k - 1; j >= 0 && earlier == 0; --j) {
      earlier = sign(frames[std::size_t(j)].home - frames[std::size_t(j)].away);
    }
    view.leadChanged = lead != 0 && earlier != 0 && lead != earlier;
    break;
  }

  view.clutch = view.period >= 4 && view.clockSeconds <= kClutchClockSeconds &&
                std::abs(view.homeScore - view.awayScore) <= kClutchMargin;
  return view;
}

}  // namespace hf
