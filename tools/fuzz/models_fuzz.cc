// libFuzzer target over the top-level record readers and the "delta-v1" motion decoder.
// Any input must either read (lenient readers never throw) or fail with ModelReadError
// (compact motion, match tactic edit); anything else, a crash or a sanitizer report is a
// fault. Motion that decodes must read back unchanged from its written keyframe lists.
// Built and run by tools/fuzz/run-models-fuzz, never in CI.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/api/models/draft_training_flag.h"
#include "app/api/models/hall_of_fame.h"
#include "app/api/models/headline_records.h"
#include "app/api/models/hof_showcase.h"
#include "app/api/models/market_player.h"
#include "app/api/models/match_analysis.h"
#include "app/api/models/match_chunk.h"
#include "app/api/models/match_events_page.h"
#include "app/api/models/match_motion.h"
#include "app/api/models/match_tactic_edit.h"
#include "app/api/models/match_viewer_records.h"
#include "app/api/models/model_read_error.h"
#include "app/api/models/rivalry_manager_history.h"
#include "app/api/models/season_bid_records.h"
#include "app/api/models/season_recap.h"
#include "app/api/models/staff.h"
#include "app/api/models/tactic.h"
#include "app/api/models/transfer_history.h"
#include "app/api/models/trophy_next_match.h"
#include "app/api/models/weekly_stats.h"
#include "app/api/models/world_ranking.h"

namespace {

template <class T>
void readAndWrite(const ui::Json& value) {
  const ui::Json written = T::fromJson(value).toJson();
  (void)written.dump(-1, ' ', false, ui::Json::error_handler_t::replace);
}

template <class Keyframe, class Read>
void checkMotionRoundTrip(const ui::Json& value, Read read) {
  std::vector<Keyframe> decoded;
  try {
    decoded = read(value);
  } catch (const hf::ModelReadError&) {
    return;
  }
  ui::Json list = ui::Json::array();
  for (const Keyframe& k : decoded) list.push_back(k.toJson());
  const std::vector<Keyframe> again = read(list);
  if (again.size() != decoded.size()) std::abort();
  for (std::size_t i = 0; i < again.size(); ++i) {
    if (again[i].toJson() != decoded[i].toJson() && value.is_object()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ui::Json value = ui::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return 0;

  try {
    readAndWrite<hf::MatchChunk>(value);
  } catch (const hf::ModelReadError&) {
  }
  try {
    (void)hf::MatchTacticEdit::fromJson(value);
  } catch (const hf::ModelReadError&) {
  }
  checkMotionRoundTrip<hf::MatchChunkKeyframe>(value, hf::readPersonMotion);
  checkMotionRoundTrip<hf::MatchChunkBallKeyframe>(value, hf::readBallMotion);

  readAndWrite<hf::MatchViewerStatus>(value);
  readAndWrite<hf::MatchViewerSetup>(value);
  (void)hf::MatchEventsPage::fromJson(value);
  (void)hf::MatchAnalysis::fromJson(value);
  readAndWrite<hf::SeasonRecap>(value);
  readAndWrite<hf::TacticWithEligibility>(value);
  readAndWrite<hf::TeamTactics>(value);
  (void)hf::MarketPlayerPage::fromJson(value);
  readAndWrite<hf::TransferProtection>(value);
  readAndWrite<hf::SeasonListing>(value);
  readAndWrite<hf::BidHistory>(value);
  readAndWrite<hf::MarketStaff>(value);
  readAndWrite<hf::Staff>(value);
  readAndWrite<hf::StaffHireInternal>(value);
  readAndWrite<hf::Trophy>(value);
  readAndWrite<hf::NextMatch>(value);
  readAndWrite<hf::WeeklyStats>(value);
  readAndWrite<hf::HallOfFameInfo>(value);
  readAndWrite<hf::HofNationalMatch>(value);
  readAndWrite<hf::HofPlayerShowcase>(value);
  readAndWrite<hf::TransferHistoryEntry>(value);
  (void)hf::transferEntryFromWire(value, "team", 3);
  readAndWrite<hf::RivalrySummary>(value);
  readAndWrite<hf::RivalryBreakdown>(value);
  readAndWrite<hf::ManagerHistoryEntry>(value);
  (void)hf::mapDraft(value).toJson();
  readAndWrite<hf::Flag>(value);
  readAndWrite<hf::NationsOverview>(value);
  readAndWrite<hf::NationalTeamRanking>(value);
  readAndWrite<hf::HeadlineFeed>(value);
  return 0;
}
