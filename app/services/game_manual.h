// The game manual's document model and reader, the template conditions of its texts, the
// server's feature gates, the section slugs of manual links and the coach assistant's request
// body. Pure functions over decoded JSON; any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/foundation/json.h"

namespace ui {
class RegExp;
}  // namespace ui

namespace hf {

enum class AppLanguage : int;

// Server-side switches of gated passages and the starting balance that amounts follow.
struct FeatureGates {
  static constexpr long long kDefaultStartingBalance = 300000;

  std::map<std::string, bool> gates;
  long long startingBalance = kDefaultStartingBalance;

  // {"gates": {name: flag}, "startingBalance": integer}; a non-flag gate reads as false, a
  // missing or unreadable balance as 300000.
  static FeatureGates fromJson(const ui::Json& json);
  // No gates and 300000: used when the gates cannot be read in time.
  static FeatureGates fallback();

  // The gate's value; without one, true for "boardObjectives" and "welcomeGame" only.
  bool isEnabled(std::string_view gate) const;
};

// Resolves {{gate}}...{{/gate}} blocks (outer first), {{cash:<sample>}} and
// {{cashAfter:<sample>}} amounts (starting balance, and that minus 120000, grouped like the
// sample), then collapses runs of spaces and trims.
std::string applyManualConditions(std::string_view text, const FeatureGates& gates);

struct ManualBlock {
  std::string type;
  std::optional<std::string> text;
  std::vector<std::string> items;
  std::optional<std::string> quote;
  std::optional<std::string> scale;
  std::optional<std::string> figure;
  std::optional<std::string> level;
  std::optional<std::string> calendar;
};

struct ManualSection {
  std::string id;
  std::string label;
  std::string title;
  std::vector<ManualBlock> blocks;
};

class ManualLabels {
 public:
  ManualLabels() = default;
  explicit ManualLabels(std::map<std::string, std::string, std::less<>> labels)
      : labels_(std::move(labels)) {}
  // The label of `key`, or "".
  const std::string& operator[](std::string_view key) const;

 private:
  std::map<std::string, std::string, std::less<>> labels_;
};

struct ManualDocument {
  std::string title;
  std::string allInOnePage;
  ManualLabels labels;
  std::vector<ManualSection> sections;
};

// Reads a decoded manual; values of the wrong kind read as empty parts, never fail.
ManualDocument readManualDocument(const ui::Json& json, const FeatureGates& gates);

// "assets/i18n/manual/<tag>.json".
std::string manualAssetPath(AppLanguage language);

// The 37 section ids in manual order.
const std::vector<std::string>& manualSectionIds();
// "firstWeek" -> "first-week".
std::string manualSectionSlug(std::string_view id);
// The section id of a slug; "all" and "quotes" as they are; nullopt otherwise.
std::optional<std::string> manualSectionIdForSlug(std::string_view slug);

// The first "tip" block of level "rookie" in the "economy" section.
std::optional<ManualBlock> economyRookieTip(const ManualDocument* document);

struct ManualAssistantTurn {
  std::string question;
  std::string answer;
};

struct ManualAssistantContext {
  std::string screen;
  std::string ui;
  std::optional<std::string> selectedPlayerId;
  std::vector<ManualAssistantTurn> turns;
};

// The body of a coach assistant question. `utcOffsetMinutes` is the local zone's current
// offset from UTC.
ui::Json manualAssistantRequestBody(const std::string& question, AppLanguage language,
                                    const std::optional<std::string>& teamId,
                                    const ManualAssistantContext& context, int utcOffsetMinutes);

// The patterns the assistant's answer reader accepts references and players with.
const ui::RegExp& manualReferenceIdPattern();
const ui::RegExp& manualPlayerIdPattern();

}  // namespace hf
