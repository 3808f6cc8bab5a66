// The staff of a club (its read, firing, hiring a squad player as staff) and the national-staff
// tools (exporting prospects, leaving the staff, sharing a club's players). Stateless
// endpoint objects; loop thread only. Writes drop the reads they made stale only after they
// succeeded; failures are the error family's, unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/api/models/staff.h"
#include "app/api/models/team_identity_edit.h"
#include "toolkit/async/future.h"

namespace hf {

class StaffApi {
 public:
  ui::Future<Staff> getStaff(std::string teamId) const;
  // Then drops "/staff/Get" and invalidates the economy.
  ui::Future<void> fireStaff(std::string teamId, std::string staffId) const;
  // A shared read of the players that may be hired as staff and the terms offered.
  ui::Future<StaffHireInternal> getInternalHirePlayers(std::string teamId) const;
  // Then drops "/staff/Get" and "/player/GetPlayer" and invalidates the economy.
  ui::Future<void> internalHire(std::string teamId, std::string playerId, std::string type,
                                std::string skill, std::string specialty) const;
};

// The body of one page of a national prospect search (national team id, offset, size).
using NationalProspectPageBody =
    std::function<ui::Json(const std::string& nationalTeamId, std::int64_t offset,
                           std::int64_t size)>;

class NationalStaffApi {
 public:
  // Prospects per export page; a page holding fewer ends the export.
  static constexpr std::int64_t kExportPageSize = 30;
  static constexpr int kExportMaxPages = 40;

  // Every prospect of the search, each once (by its "id"), in page order, read page by page
  // as shared reads of "/nationalstaff/ExportProspects". Stops after a page that added
  // nothing new, after a short page or after 40 pages. A failed page fails the export.
  ui::Future<std::vector<ui::Json>> exportProspects(std::string nationalTeamId,
                                                    NationalProspectPageBody pageBody) const;
  // Then drops "/nationalstaff/GetStaff", "/nationalstaff/GetMyStaffPosts" and
  // "/nationalstaff/GetProspect".
  ui::Future<void> leaveStaff(std::string nationalTeamId) const;
  ui::Future<ClubSharing> updateClubSharing(std::string teamId, bool isShared) const;
  ui::Future<ClubSharing> updatePlayerSharing(std::string teamId, std::string playerId,
                                              bool isShared) const;
  // Posts the body, reads the answer as the club's sharing, then drops
  // "/nationalstaff/GetClubSharing".
  ui::Future<ClubSharing> postSharing(std::string path, ui::Json body) const;
};

}  // namespace hf
