// Two pieces of account state held while a user is signed in: the national staff posts of
// the manager (which national teams' matches and squads the manager may prepare) and, for the
// game's own staff, the staff desk with its waiting-work counts. Both follow the signed-in
// user, are read again when the user changes and keep their value when a read fails (the
// failure is only logged). Loop thread only; overtaken reads are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/state/provider.h"

namespace hf {

struct NationalStaffPost {
  bool canPrepareMatches = false;
  std::string nationalTeamId;
  std::string nationalTeamName;
  std::string countryId;
  std::string teamType;
  bool isConfirmed = false;
  bool canSelectSquad = false;
  static NationalStaffPost fromJson(const ui::Json& value);
  bool operator==(const NationalStaffPost&) const = default;
};

struct StaffDeskWaiting {
  std::int64_t openCases = 0;
  std::int64_t cheatReports = 0;
  std::int64_t chatAndForumReports = 0;
  std::int64_t pendingSignups = 0;
  std::int64_t supportTickets = 0;
  std::optional<std::int64_t> apiApplications;  // none unless a number or numeric text
  static StaffDeskWaiting fromJson(const ui::Json& value);
  bool operator==(const StaffDeskWaiting&) const = default;
};

// "/staffdesk/GetDesk"; everything but `isStaff` is read only for staff.
struct StaffDesk {
  bool isStaff = false;
  bool canModeratePress = false;
  std::optional<std::string> dashboardOrigin;
  std::optional<StaffDeskWaiting> waiting;
  static StaffDesk fromJson(const ui::Json& value);
  bool operator==(const StaffDesk&) const = default;
};

struct StaffDeskState {
  std::optional<std::string> userId;
  std::optional<StaffDesk> desk;
  bool hasStaffRole = false;  // the user's role is GameMaster, ExecutiveGameMaster or Admin
  bool operator==(const StaffDeskState&) const = default;
};

// "/nationalstaff/GetMyStaffPosts": the "posts" list. "/staffdesk/GetDesk". Cached reads.
ui::Future<std::vector<NationalStaffPost>> getMyStaffPosts();
ui::Future<StaffDesk> getStaffDesk();

using StaffPostsReader = std::function<ui::Future<std::vector<NationalStaffPost>>()>;
using StaffDeskReader = std::function<ui::Future<StaffDesk>()>;
extern const ui::Provider<StaffPostsReader> staffPostsReaderProvider;
extern const ui::Provider<StaffDeskReader> staffDeskReaderProvider;

class NationalStaffPostsNotifier : public ui::Notifier<std::vector<NationalStaffPost>> {
 public:
  // Empty; a signed-in user's posts are read in a microtask.
  std::vector<NationalStaffPost> build() override;
  // Reads the posts again (nothing without a user); only the latest read is applied.
  void refresh();

 private:
  std::uint64_t generation_ = 0;
};
extern const ui::NotifierProvider<NationalStaffPostsNotifier> nationalStaffPostsProvider;

class StaffDeskNotifier : public ui::Notifier<StaffDeskState> {
 public:
  StaffDeskState build() override;

 private:
  void load();

  StaffDeskReader read_;
  StaffDeskState current_;
  std::uint64_t generation_ = 0;
};
extern const ui::NotifierProvider<StaffDeskNotifier> staffDeskProvider;

}  // namespace hf
