#include "toolkit/widgets/page_storage.h"

namespace ui {

std::optional<double> PageStorageBucket::read(const std::string& id) const {
  auto it = values_.find(id);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

PageStorageBucket* PageStorage::of(BuildContext& context) {
  auto* storage = context.findInherited<PageStorage>();
  return storage ? storage->bucket_ : nullptr;
}

}  // namespace ui
