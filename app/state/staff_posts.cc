#include "app/state/staff_posts.h"

#include <nlohmann/json.hpp>

#include "app/api/read_failures.h"
#include "app/api/read_post.h"
#include "app/api/record_json.h"
#include "app/state/auth.h"
#include "toolkit/async/event_loop.h"

namespace hf {

using ui::Json;

NationalStaffPost NationalStaffPost::fromJson(const Json& v) {
  NationalStaffPost p;
  p.canPrepareMatches = jsonBool(jsonField(v, "canPrepareMatches"));
  p.nationalTeamId = jsonString(jsonField(v, "nationalTeamId"));
  p.nationalTeamName = jsonString(jsonField(v, "nationalTeamName"));
  p.countryId = jsonString(jsonField(v, "countryId"));
  p.teamType = jsonString(jsonField(v, "teamType"));
  p.isConfirmed = jsonBool(jsonField(v, "isConfirmed"));
  p.canSelectSquad = jsonBool(jsonField(v, "canSelectSquad"));
  return p;
}

StaffDeskWaiting StaffDeskWaiting::fromJson(const Json& v) {
  StaffDeskWaiting w;
  w.openCases = jsonInt(jsonField(v, "openCases"));
  w.cheatReports = jsonInt(jsonField(v, "cheatReports"));
  w.chatAndForumReports = jsonInt(jsonField(v, "chatAndForumReports"));
  w.pendingSignups = jsonInt(jsonField(v, "pendingSignups"));
  w.supportTickets = jsonInt(jsonField(v, "supportTickets"));
  w.apiApplications = tryJsonInt(jsonField(v, "apiApplications"));
  return w;
}

StaffDesk StaffDesk::fromJson(const Json& v) {
  StaffDesk d;
  d.isStaff = jsonBool(jsonField(v, "isStaff"));
  if (!d.isStaff) return d;
  d.canModeratePress = jsonBool(jsonField(v, "canModeratePress"));
  d.dashboardOrigin = jsonStringOrNull(jsonField(v, "dashboardOrigin"));
  if (v.is_object() && v.contains("waiting")) {
    d.waiting = StaffDeskWaiting::fromJson(jsonField(v, "waiting"));
  }
  return d;
}

namespace {
std::vector<NationalStaffPost> readPosts(const Json& answer) {
  return jsonList(jsonField(answer, "posts"),
                  [](const Json& item) { return NationalStaffPost::fromJson(item); });
}

std::optional<std::string> userIdOf(const AuthState& auth) {
  if (!auth.user) return std::nullopt;
  return auth.user->id;
}
}  // namespace

ui::Future<std::vector<NationalStaffPost>> getMyStaffPosts() {
  return readPost<std::vector<NationalStaffPost>>("/nationalstaff/GetMyStaffPosts", Json::object(),
                                                  &readPosts);
}

ui::Future<StaffDesk> getStaffDesk() {
  return readPost<StaffDesk>("/staffdesk/GetDesk", Json::object(), &StaffDesk::fromJson);
}

const ui::Provider<StaffPostsReader> staffPostsReaderProvider(
    [](ui::Ref&) -> StaffPostsReader { return &getMyStaffPosts; }, {.name = "staffPostsReader"});
const ui::Provider<StaffDeskReader> staffDeskReaderProvider(
    [](ui::Ref&) -> StaffDeskReader { return &getStaffDesk; }, {.name = "staffDeskReader"});

std::vector<NationalStaffPost> NationalStaffPostsNotifier::build() {
  const std::optional<std::string> userId = ref.watch(authProvider.select(userIdOf));
  if (userId) {
    const ui::Ref alive = ref;
    ui::EventLoop::current().scheduleMicrotask([this, alive] {
      if (alive.mounted()) refresh();
    });
  }
  return {};
}

void NationalStaffPostsNotifier::refresh() {
  if (!ref.mounted() || !ref.read(authProvider).user) return;
  const std::uint64_t generation = ++generation_;
  ui::Future<std::vector<NationalStaffPost>> reading;
  try {
    reading = ref.read(staffPostsReaderProvider)();
  } catch (...) {
    reading = ui::Future<std::vector<NationalStaffPost>>::error(std::current_exception());
  }
  const ui::Ref alive = ref;
  reading.onComplete([this, alive, generation](const ui::Future<std::vector<NationalStaffPost>>& done) {
    if (!alive.mounted()) return;
    if (std::exception_ptr error = done.errorOrNull()) {
      noteReadFailure("getMyStaffPosts", error);
      return;
    }
    if (generation == generation_) setState(done.peek());
  });
}

const ui::NotifierProvider<NationalStaffPostsNotifier> nationalStaffPostsProvider(
    {.name = "nationalStaffPosts"});

StaffDeskState StaffDeskNotifier::build() {
  read_ = ref.watch(staffDeskReaderProvider);
  const auto user = ref.watch(authProvider.select([](const AuthState& auth) {
    return std::pair<std::optional<std::string>, std::string>(
        userIdOf(auth), auth.user ? auth.user->role.value_or("") : "");
  }));
  if (user.first && !user.second.empty()) {
    StaffDeskState next;
    next.userId = user.first;
    if (current_.userId == user.first) next.desk = current_.desk;
    next.hasStaffRole =
        user.second == "GameMaster" || user.second == "ExecutiveGameMaster" || user.second == "Admin";
    current_ = next;
    const ui::Ref alive = ref;
    ui::EventLoop::current().scheduleMicrotask([this, alive] {
      if (alive.mounted()) load();
    });
    return current_;
  }
  ++generation_;
  current_ = StaffDeskState{};
  return current_;
}

void StaffDeskNotifier::load() {
  if (!ref.mounted() || !current_.userId) return;
  const std::string userId = *current_.userId;
  const std::uint64_t generation = ++generation_;
  ui::Future<StaffDesk> reading;
  try {
    reading = read_();
  } catch (...) {
    reading = ui::Future<StaffDesk>::error(std::current_exception());
  }
  const ui::Ref alive = ref;
  reading.onComplete([this, alive, generation, userId](const ui::Future<StaffDesk>& done) {
    if (!alive.mounted()) return;
    if (std::exception_ptr error = done.errorOrNull()) {
      noteReadFailure("staffdesk/GetDesk", error);
      return;
    }
    if (generation != generation_ || current_.userId != userId) return;
    current_ = StaffDeskState{userId, done.peek(), current_.hasStaffRole};
    setState(current_);
  });
}

const ui::NotifierProvider<StaffDeskNotifier> staffDeskProvider({.name = "staffDesk"});

}  // namespace hf
