// The arena editor's appearance save: uploading the court pictures picked as data URIs, then
// "/sportcity/UpdateArenaAppearance". Stateless endpoint object; the uploads already made are
// remembered process-wide (uploadedCourtPictures, court_artwork.h). Loop thread only.
#pragma once

#include <string>

#include "app/api/models/arena_appearance.h"
#include "toolkit/async/future.h"

namespace hf {

// The appearance with every artwork layer's picture ("image", else "dataUri") that is a
// "data:" address uploaded and replaced by the address the server gives back; each layer
// with a picture carries it under both "image" and "dataUri". A picture uploaded before for
// the team is not uploaded again; one that is uploaded is remembered. Uploads run one after
// another in layer order; the first failure fails the whole. An appearance without an
// "artworkLayers" list comes back unchanged.
ui::Future<ArenaAppearance> prepareCourtArtwork(std::string teamId, ArenaAppearance appearance);

class ArenaAppearanceApi {
 public:
  // Uploads a picked court picture: a multipart post of "/sportcity/UploadCourtArtwork" with
  // the field "TeamId" and the file (courtArtworkFile), retried while the server is busy.
  // Gives the stored picture's "url" ("" when absent). A picture refused by courtArtworkFile
  // fails the future with its ImageFileError before anything is sent.
  ui::Future<std::string> uploadCourtArtwork(std::string teamId, std::string dataUri) const;

  // Saves the team's arena appearance: fails with CourtArtworkLayerLimitError (more than 16
  // artwork layers) or ui::FormatException (checkArenaAppearanceForm) before anything is
  // uploaded; prepares the court artwork; posts {"teamId", "appearance":
  // arenaAppearanceJson(prepared)}. A refusal with the code "InvalidImage" first forgets the
  // team's remembered uploads, so the next save uploads its pictures again; every failure
  // changes nothing else. After success it drops "/sportcity/GetArena" and
  // "/team/GetManagedTeam", then remembers the appearance on this device
  // (rememberArenaAppearance), so the scenes it tells reload fresh data, and gives the
  // prepared appearance.
  ui::Future<ArenaAppearance> updateArenaAppearance(std::string teamId,
                                                    ArenaAppearance appearance) const;
};

}  // namespace hf
