// The load of a team's automatic scrimmage settings panel: whether the club is listed in the
// scrimmage list and whether it may be picked as a quick-scrimmage opponent, read together.
// Only the newest load of a mounted panel is applied. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/api/models/scrimmage_records.h"
#include "toolkit/async/future.h"

namespace hf {

// The two reads of one load, started together.
struct ScrimmageSettingsReads {
  std::function<ui::Future<AutomaticScrimmageSettings>()> settings;
  std::function<ui::Future<bool>()> listed;
};

inline constexpr const char kScrimmageSettingsLabel[] = "scrimmage/GetAutomaticScrimmageSettings";
inline constexpr const char kScrimmageListedLabel[] = "scrimmage/GetAds";

// What the panel shows. A value of none is drawn as a placeholder instead of the switch.
struct ScrimmageSettingsPanel {
  std::optional<AutomaticScrimmageSettings> settings;
  std::optional<bool> listed;
  std::optional<std::string> loadError;  // one line; shown with a retry that loads again
};

class ScrimmageSettingsLoad {
 public:
  // `changed` runs once per applied outcome (the panel's rebuild).
  ScrimmageSettingsLoad(ScrimmageSettingsReads reads, std::function<void()> changed);
  ~ScrimmageSettingsLoad();
  ScrimmageSettingsLoad(const ScrimmageSettingsLoad&) = delete;
  ScrimmageSettingsLoad& operator=(const ScrimmageSettingsLoad&) = delete;

  // Starts a load (also the retry): clears a shown load error and supersedes any load in
  // flight. On success both values are applied; on any failure the first failure (the
  // settings read's before the listing read's) is noted under its read's label and described
  // in `loadError`, and each value takes what its own read delivered.
  void load();
  // The panel left the screen: no later outcome is applied.
  void unmount();

  const ScrimmageSettingsPanel& panel() const { return panel_; }

 private:
  struct Shared;
  void apply(int generation, const ui::Future<AutomaticScrimmageSettings>& settings,
             const ui::Future<bool>& listed);

  ScrimmageSettingsReads reads_;
  std::function<void()> changed_;
  std::shared_ptr<bool> mounted_ = std::make_shared<bool>(true);
  int generation_ = 0;
  ScrimmageSettingsPanel panel_;
};

}  // namespace hf
