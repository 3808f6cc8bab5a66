#include "app/api/models/staff_api.h"

#include <set>

#include "app/api/api_notifications.h"
#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

ui::Future<void> StaffApi::fireStaff(std::string teamId, std::string staffId) const {
  ui::Future<void> post =
      apiPost<void>(std::string("/staff/Fire"), ui::Json{{"teamId", teamId}, {"staffId", staffId}});
  co_await post;
  invalidateReads({"/staff/Get"});
  invalidateEconomy();
}

ui::Future<StaffHireInternal> StaffApi::getInternalHirePlayers(std::string teamId) const {
  return readPost<StaffHireInternal>("/staff/GetInternalHirePlayers",
                                     ui::Json{{"teamId", teamId}}, &StaffHireInternal::fromJson);
}

ui::Future<void> StaffApi::internalHire(std::string teamId, std::string playerId,
                                        std::string type, std::string skill,
                                        std::string specialty) const {
  ui::Future<void> post = apiPost<void>(std::string("/staff/InternalHire"),
                                        ui::Json{{"teamId", teamId},
                                                 {"playerId", playerId},
                                                 {"type", type},
                                                 {"skill", skill},
                                                 {"specialty", specialty}});
  co_await post;
  invalidateReads({"/staff/Get", "/player/GetPlayer"});
  invalidateEconomy();
}

ui::Future<std::vector<ui::Json>> NationalStaffApi::exportProspects(
    std::string nationalTeamId, NationalProspectPageBody pageBody) const {
  std::vector<ui::Json> collected;
  std::set<std::string> seen;
  for (int page = 0; page < kExportMaxPages; ++page) {
    const ui::Json body =
        pageBody(nationalTeamId, static_cast<std::int64_t>(collected.size()), kExportPageSize);
    ui::Future<ui::Json> read =
        readPost<ui::Json>(std::string("/nationalstaff/ExportProspects"), body, nullptr);
    const ui::Json answer = co_await read;
    const std::vector<ui::Json> prospects =
        jsonList(jsonField(jsonMap(answer), "prospects"), [](const ui::Json& item) { return item; });
    std::size_t added = 0;
    for (const ui::Json& prospect : prospects) {
      if (!seen.insert(jsonString(jsonField(prospect, "id"))).second) continue;
      collected.push_back(prospect);
      ++added;
    }
    if (added == 0 || static_cast<std::int64_t>(prospects.size()) < kExportPageSize) break;
  }
  co_return collected;
}

ui::Future<void> NationalStaffApi::leaveStaff(std::string nationalTeamId) const {
  ui::Future<void> post = apiPost<void>(std::string("/nationalstaff/LeaveStaff"),
                                        ui::Json{{"nationalTeamId", nationalTeamId}});
  co_await post;
  invalidateReads({"/nationalstaff/GetStaff", "/nationalstaff/GetMyStaffPosts",
                   "/nationalstaff/GetProspect"});
}

ui::Future<ClubSharing> NationalStaffApi::updateClubSharing(std::string teamId,
                                                            bool isShared) const {
  return postSharing("/nationalstaff/UpdateClubSharing",
                     ui::Json{{"teamId", teamId}, {"isShared", isShared}});
}

ui::Future<ClubSharing> NationalStaffApi::updatePlayerSharing(std::string teamId,
                                                              std::string playerId,
                                                              bool isShared) const {
  return postSharing("/nationalstaff/UpdatePlayerSharing",
                     ui::Json{{"teamId", teamId}, {"playerId", playerId}, {"isShared", isShared}});
}

ui::Future<ClubSharing> NationalStaffApi::postSharing(std::string path, ui::Json body) const {
  ui::Future<ClubSharing> post =
      apiPost<ClubSharing>(std::move(path), std::move(body), {.decode = &ClubSharing::fromJson});
  ClubSharing sharing = co_await post;
  invalidateReads({"/nationalstaff/GetClubSharing"});
  co_return sharing;
}

}  // namespace hf
