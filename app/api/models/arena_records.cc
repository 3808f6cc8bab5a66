#include "app/api/models/arena_records.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

// The nested reader for any present value other than null.
template <class T>
std::optional<T> presentOrNull(const ui::Json& map, const char* key) {
  const ui::Json& value = jsonField(map, key);
  if (value.is_null()) return std::nullopt;
  return T::fromJson(value);
}

}  // namespace

ArenaPriceChange ArenaPriceChange::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.changedAt = str(m, "changedAt"),
          .luxuryBoxPrice = num(m, "luxuryBoxPrice"),
          .courtsidePrice = num(m, "courtsidePrice"),
          .lowerTierPrice = num(m, "lowerTierPrice"),
          .bleachersPrice = num(m, "bleachersPrice")};
}
ui::Json ArenaPriceChange::toJson() const {
  return {{"changedAt", changedAt},
          {"luxuryBoxPrice", luxuryBoxPrice},
          {"courtsidePrice", courtsidePrice},
          {"lowerTierPrice", lowerTierPrice},
          {"bleachersPrice", bleachersPrice}};
}

ArenaPriceHistory ArenaPriceHistory::fromJson(const ui::Json& value) {
  return {.changes = jsonList(jsonField(jsonMap(value), "changes"), ArenaPriceChange::fromJson)};
}
ui::Json ArenaPriceHistory::toJson() const { return {{"changes", listJson(changes)}}; }

ArenaDesignOffer ArenaDesignOffer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = jsonInt(jsonField(m, "id")),
          .price = num(m, "price"),
          .weeklySponsorship = num(m, "weeklySponsorship")};
}
ui::Json ArenaDesignOffer::toJson() const {
  return {{"id", id}, {"price", price}, {"weeklySponsorship", weeklySponsorship}};
}

ArenaDesignCatalog ArenaDesignCatalog::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.owned = tryJsonInt(jsonField(m, "owned")),
          .weeklySponsorship = num(m, "weeklySponsorship"),
          .designs = jsonList(jsonField(m, "designs"), ArenaDesignOffer::fromJson)};
}
ui::Json ArenaDesignCatalog::toJson() const {
  return {{"owned", orNull(owned)},
          {"weeklySponsorship", weeklySponsorship},
          {"designs", listJson(designs)}};
}

ArenaSectionFigures ArenaSectionFigures::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.bleachers = num(m, "bleachers"),
          .lowerTier = num(m, "lowerTier"),
          .courtside = num(m, "courtside"),
          .luxuryBox = num(m, "luxuryBox")};
}
ui::Json ArenaSectionFigures::toJson() const {
  return {{"bleachers", bleachers},
          {"lowerTier", lowerTier},
          {"courtside", courtside},
          {"luxuryBox", luxuryBox}};
}

ArenaAttendanceRecord ArenaAttendanceRecord::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.wins = jsonInt(jsonField(m, "wins")), .losses = jsonInt(jsonField(m, "losses"))};
}
ui::Json ArenaAttendanceRecord::toJson() const { return {{"wins", wins}, {"losses", losses}}; }

ArenaAttendanceResult ArenaAttendanceResult::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.score = jsonInt(jsonField(m, "score")),
          .opponentScore = jsonInt(jsonField(m, "opponentScore")),
          .won = boolean(m, "won")};
}
ui::Json ArenaAttendanceResult::toJson() const {
  return {{"score", score}, {"opponentScore", opponentScore}, {"won", won}};
}

ArenaAttendanceGameOpponent ArenaAttendanceGameOpponent::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"),
          .name = str(m, "name"),
          .record = presentOrNull<ArenaAttendanceRecord>(m, "record")};
}
ui::Json ArenaAttendanceGameOpponent::toJson() const {
  return {{"id", orNull(id)}, {"name", name}, {"record", recordOrNull(record)}};
}

ArenaAttendanceGame ArenaAttendanceGame::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .matchId = str(m, "matchId"),
      .scheduledAt = str(m, "scheduledAt"),
      .seasonNumber = tryJsonInt(jsonField(m, "seasonNumber")),
      .type = strOrNull(m, "type"),
      .phase = strOrNull(m, "phase"),
      .opponent = ArenaAttendanceGameOpponent::fromJson(jsonField(m, "opponent")),
      .total = num(m, "total"),
      .bleachers = num(m, "bleachers"),
      .lowerTier = num(m, "lowerTier"),
      .courtside = num(m, "courtside"),
      .luxuryBox = num(m, "luxuryBox"),
      .prices = presentOrNull<ArenaSectionFigures>(m, "prices"),
      .capacity = presentOrNull<ArenaSectionFigures>(m, "capacity"),
      .revenue = numOrNull(m, "revenue"),
      .record = presentOrNull<ArenaAttendanceRecord>(m, "record"),
      .result = presentOrNull<ArenaAttendanceResult>(m, "result"),
  };
}
ui::Json ArenaAttendanceGame::toJson() const {
  return {{"matchId", matchId},
          {"scheduledAt", scheduledAt},
          {"seasonNumber", orNull(seasonNumber)},
          {"type", orNull(type)},
          {"phase", orNull(phase)},
          {"opponent", opponent.toJson()},
          {"total", total},
          {"bleachers", bleachers},
          {"lowerTier", lowerTier},
          {"courtside", courtside},
          {"luxuryBox", luxuryBox},
          {"prices", recordOrNull(prices)},
          {"capacity", recordOrNull(capacity)},
          {"revenue", orNull(revenue)},
          {"record", recordOrNull(record)},
          {"result", recordOrNull(result)}};
}

ArenaAttendance ArenaAttendance::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  ArenaAttendance page{.games = jsonList(jsonField(m, "games"), ArenaAttendanceGame::fromJson)};
  page.totalGames = tryJsonInt(jsonField(m, "totalGames"))
                        .value_or(static_cast<std::int64_t>(page.games.size()));
  return page;
}
ui::Json ArenaAttendance::toJson() const {
  return {{"games", listJson(games)}, {"totalGames", totalGames}};
}

}  // namespace hf
