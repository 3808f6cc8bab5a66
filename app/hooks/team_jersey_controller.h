// Team kits for the court and jersey scenes. TeamJerseyController loads a team's jersey (a
// club's or a national team's) and turns it, per side, into the flat CharacterTeamJersey the
// player characters wear; it reloads, keeping the shown kit, when the jersey editor reports a
// change of that team's jersey through the process-wide jersey events. Also the colour
// comparison with which the match scene decides whether two kits can be told apart.
// Controllers are owned by the view state that creates them and disposed with it; loop thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hooks/scene_input.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct ManagedTeamInfoJersey;

enum class JerseySide { home, away };

// The flat description of a kit as the scenes receive it.
struct CharacterTeamJersey {
  std::string main, secondary, tertiary;  // colour texts
  int design = 0;
  std::optional<std::vector<std::string>> classicColors;
  std::optional<double> patternScaleX, patternScaleY;
  std::optional<std::string> frontArc, backArc;
  std::shared_ptr<const ui::Json> layers;  // a list, or null
  std::string textColor;
  std::optional<std::string> outlineColor;
  std::string font;  // a font-family stack
  std::string frontText;
  bool hasLogo = false;
  std::optional<double> frontTextScale, backTextScale, numberScale;

  // "main", "secondary", "tertiary", "design", "classicColors"*, "patternScaleX"*,
  // "patternScaleY"*, "frontArc"*, "backArc"*, "layers"*, "textColor", "outlineColor" (null
  // when none), "font", "frontText", "hasLogo", "frontTextScale"*, "backTextScale"*,
  // "numberScale"* (* only when present).
  ui::Json toJson() const;

  // True when the match scene could not tell the two kits apart: an unreadable main colour,
  // main colours closer than 160 (redmean), or design-weighted mixes of main and secondary
  // colours closer than 160.
  bool clashesWith(const CharacterTeamJersey& other) const;

  // The same kit in one body/outline colour with another text colour.
  CharacterTeamJersey plainVariant(const std::string& body, const std::string& text) const;
};

// The off-white and near-black plain kits the match scene falls back to.
inline constexpr const char kPlainLightKit[] = "#F4F4EF";
inline constexpr const char kPlainDarkKit[] = "#15171B";

// "#" optional, then 3 (each doubled) or 6 hexadecimal digits; none otherwise. 0xRRGGBB.
std::optional<std::uint32_t> parseKitColor(const std::string& text);

struct TeamJerseyAppearance {
  CharacterTeamJersey jersey;
  std::optional<std::string> logo;  // the jersey's logo reference, resolved
};

// The headquarters editors' kit rules the appearance is built with. Every member may be left
// empty to use the built-in rule described beside it.
struct JerseyStyleRules {
  // Body colours {"main", "secondary", "tertiary"} of a side. Built-in: the side's defaults
  // ("#E8622A", "#161A20", "#FFFFFF" home; "#12151B", "#E8622A", "#FFFFFF" away), overlaid
  // by `localBodyColors`, overlaid by the jersey's non-empty "<side>MainColor",
  // "<side>SecondaryColor" and "<side>TertiaryColor".
  std::function<ui::Json(const std::string& teamId, JerseySide side, const ui::Json& jersey)>
      bodyColors;
  // Locally stored body colours of a team's side (an object), or null.
  std::function<std::shared_ptr<const ui::Json>(const std::string& teamId, JerseySide side)>
      localBodyColors;
  // Locally stored extras of a team (an object), or null. Built-in: none.
  std::function<std::shared_ptr<const ui::Json>(const std::string& teamId)> localExtras;
  // The design number of a side. Built-in: "design", or "awayDesign" for the away side when
  // present, as a whole number (0 when unreadable).
  std::function<int(const ui::Json& jersey, JerseySide side)> designForSide;
  // The colours of a classic pattern's slots, or none. Built-in: none.
  std::function<std::optional<std::vector<std::string>>(int design, const ui::Json& jersey)>
      classicPatternColors;
  // The CSS font-family stack of a font index (none: the default index).
  std::function<std::string(std::optional<int> index)> fontFamily;
};

// The default extras of a kit ("frontArc"/"backArc" "none", scales 100, empty layers, ...).
ui::Json defaultJerseyExtras();
// size / 22 clamped to [0.6, maxSize / 22]; 1 for a missing, zero or non-finite size.
double jerseyTextScale(std::optional<double> size, double maxSize = 40);

// Builds the appearance of one side of a jersey.
TeamJerseyAppearance buildTeamJerseyAppearance(const std::string& teamId, JerseySide side,
                                               const ManagedTeamInfoJersey& jersey,
                                               const JerseyStyleRules& rules = {});

// The jersey events: a revision counter per team and a listener set. The jersey editor calls
// bumpJerseyRevision after it saved a team's jersey.
std::int64_t jerseyRevisionOf(const std::string& teamId);
void bumpJerseyRevision(const std::string& teamId);
// The returned function removes the listener (again: nothing).
[[nodiscard]] std::function<void()> subscribeJerseyEvents(std::function<void()> listener);

class TeamJerseyController final : public ui::ChangeNotifier {
 public:
  // Reads the jersey of a team; none when it has none. Failures count as none.
  using Loader = std::function<ui::Future<std::optional<ManagedTeamInfoJersey>>(
      std::string teamId, bool national)>;

  struct Options {
    Loader loader;  // empty: "/team/GetNationalTeam" or "/team/GetManagedTeam"
    JerseyStyleRules rules;
  };

  TeamJerseyController();
  explicit TeamJerseyController(Options options);
  ~TeamJerseyController() override;

  // Points the controller at a team of a kind ("SeniorNationalTeam"/"JuniorNationalTeam" read
  // the national team). The same team and kind again do nothing. Never notifies by itself.
  void setTeam(std::optional<std::string> teamId, std::optional<std::string> teamType = {});

  // Ready with the jersey (none: the team has no kit) once the current request is loaded.
  SceneInput<std::shared_ptr<const ManagedTeamInfoJersey>> jerseyState() const;
  // Pending while the jersey is; ready and empty without a jersey; else ready with the side's
  // appearance, the same object until a new jersey arrives.
  SceneInput<std::shared_ptr<const TeamJerseyAppearance>> appearanceFor(JerseySide side);

  void dispose() noexcept override;

 private:
  std::string currentKey() const;
  void loadJersey(bool keepCurrent);
  void onRevision();
  static ui::Future<void> runLoad(std::weak_ptr<TeamJerseyController*> self,
                                  std::uint64_t generation, std::string key,
                                  ui::Future<std::optional<ManagedTeamInfoJersey>> pending);

  Options options_;
  std::function<void()> unsubscribe_;
  std::optional<std::string> teamId_;
  bool national_ = false;
  bool configured_ = false;
  std::optional<std::string> loadedKey_;
  std::shared_ptr<const ManagedTeamInfoJersey> jersey_;
  std::int64_t revision_ = 0;
  std::uint64_t generation_ = 0;
  bool disposed_ = false;
  std::map<JerseySide, std::shared_ptr<const TeamJerseyAppearance>> appearances_;
  std::shared_ptr<TeamJerseyController*> self_;
};

}  // namespace hf
