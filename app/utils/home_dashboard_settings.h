// The home screen's layout: entry order and visibility, extra shortcuts, the backdrop switch
// and the club header. Stored as JSON text in the site preferences; the decoder normalises
// any stored text (unknown ids dropped, missing ids placed) and falls back to the desktop or
// mobile defaults. Also the dashboard editor's draft operations. Immutable value; any thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

struct HomeDashboardSettings {
  std::vector<std::string> order;  // every known entry id exactly once
  std::set<std::string> hidden;
  std::vector<std::string> shortcutExtras;
  bool backdrop = false;
  bool showClubHeader = true;

  bool operator==(const HomeDashboardSettings&) const = default;

  // The 15 entry ids in default order, and the 4 shortcut extras.
  static const std::vector<std::string>& knownEntries();
  static const std::vector<std::string>& knownShortcutExtras();
  static HomeDashboardSettings defaults(bool mobile);

  // The normalised settings of a stored text; the defaults of `mobile` for an empty or
  // unusable text.
  static HomeDashboardSettings decode(std::string_view text, bool mobile = false);
  // {"order", "shortcutExtras", "hidden", "backdrop", "showClubHeader"}; hidden in entry order.
  std::string encode() const;

  HomeDashboardSettings copyWith(std::optional<std::vector<std::string>> order = std::nullopt,
                                 std::optional<std::set<std::string>> hidden = std::nullopt,
                                 std::optional<std::vector<std::string>> shortcutExtras =
                                     std::nullopt,
                                 std::optional<bool> backdrop = std::nullopt,
                                 std::optional<bool> showClubHeader = std::nullopt) const;
};

// The dashboard editor's draft operations. `movable` is the editor's list of entries that are
// not fixed in place.
HomeDashboardSettings moveDashboardEntry(const HomeDashboardSettings& draft,
                                         const std::set<std::string>& movable,
                                         std::string_view id, int delta);
HomeDashboardSettings setDashboardEntryVisible(const HomeDashboardSettings& draft,
                                               std::string_view id, bool visible);
HomeDashboardSettings setDashboardShortcutExtra(const HomeDashboardSettings& draft,
                                                std::string_view id, bool on);

}  // namespace hf
