// The inputs of a team being created (its name and short name) kept by the creation flow
// before the team exists on the server, and which team the logo editor works for: the draft
// while no team has been created from it, else the current team.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/auth/auth_records.h"

namespace hf {

// The team key under which the logo editor keeps the projects of a team being created.
inline constexpr const char kNewTeamDraftKey[] = "__new-team-draft__";
// The name the logo editor shows for a current team without a name.
inline constexpr const char kDefaultTeamName[] = "MY TEAM";

class TeamCreationDraft {
 public:
  using Listener = std::function<void()>;

  const std::string& name() const { return name_; }
  const std::string& shortName() const { return shortName_; }
  // The team created from this draft; none until then.
  const std::optional<std::string>& createdTeamId() const { return createdTeamId_; }

  // Each setter tells the listeners only when the value changes.
  void setName(std::string name);
  void setShortName(std::string shortName);
  void setCreatedTeamId(std::optional<std::string> id);
  // The short name as the profile editor enters it: upper-cased, then set.
  void enterShortName(std::string_view entered);

  // Returns an id for removeListener.
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  void notify();

  std::string name_;
  std::string shortName_;
  std::optional<std::string> createdTeamId_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 0;
};

// The team the logo editor works for.
struct LogoEditorTeam {
  std::optional<std::string> key;  // none: no team to edit (the editor asks to select one)
  std::string name;                // seeds the logo's text layers
  std::string displayName;
  bool operator==(const LogoEditorTeam&) const = default;
};

// `draft` counts while it is in scope (non-null) and nothing has been created from it;
// otherwise `currentTeam` (may be null), read once by the caller.
LogoEditorTeam logoEditorTeam(const TeamCreationDraft* draft, const ManagedTeam* currentTeam);

}  // namespace hf
