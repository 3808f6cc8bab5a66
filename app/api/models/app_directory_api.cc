#include "app/api/models/app_directory_api.h"

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

namespace {

std::vector<DirectoryApp> readApps(const ui::Json& value) {
  return model_json::listOf<DirectoryApp>(jsonMap(value), "apps");
}

}  // namespace

ui::Future<std::vector<DirectoryApp>> AppDirectoryApi::getApps() const {
  return readPost<std::vector<DirectoryApp>>("/appdirectory/GetApps", nullptr, &readApps);
}

}  // namespace hf
