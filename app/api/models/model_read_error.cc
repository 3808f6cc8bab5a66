#include "app/api/models/model_read_error.h"

#include <utility>

namespace hf {

ModelReadError::ModelReadError(std::string message, std::string path)
    : ApiInvalidResponseError(message), rawMessage_(std::move(message)), path_(std::move(path)) {}

ModelReadError ModelReadError::withPrefix(const std::string& prefix) const {
  if (path_.empty() || path_ == "$") return ModelReadError(rawMessage_, prefix);
  const bool index = path_.front() == '[';
  return ModelReadError(rawMessage_, prefix + (index ? "" : ".") + path_);
}

}  // namespace hf
