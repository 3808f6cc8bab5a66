// The public directory of third-party applications ("/appdirectory/").
#pragma once

#include <vector>

#include "app/api/models/developer_records.h"
#include "toolkit/async/future.h"

namespace hf {

class AppDirectoryApi {
 public:
  // Shared cached read without parameters (never held): the "apps" list.
  ui::Future<std::vector<DirectoryApp>> getApps() const;
};

}  // namespace hf
