// The failure of a record reader that cannot build its record at all (a compact motion that
// does not decode, an answer that must be an object and is not). The message is the fixed
// text of the fault; `path` says where in the answer it sits ("players[2].keyframes.frames[7]",
// "$" for the answer itself). No half-filled record is ever returned next to it.
#pragma once

#include <string>

#include "app/api/errors.h"

namespace hf {

class ModelReadError : public ApiInvalidResponseError {
 public:
  ModelReadError(std::string message, std::string path);

  const std::string& path() const { return path_; }

  // A copy whose path has `prefix` put in front ("players[2]" + "keyframes" ->
  // "players[2].keyframes"); used by outer readers to say where an inner failure sits.
  ModelReadError withPrefix(const std::string& prefix) const;

 private:
  std::string rawMessage_;
  std::string path_;
};

}  // namespace hf
