#include "app/components/chat/logic/reference_directory.h"

namespace hf::chat {

ReferenceDirectory& ReferenceDirectory::instance() {
  static ReferenceDirectory directory;
  return directory;
}

const ReferenceDirectory::Held* ReferenceDirectory::find(const std::string& key) const {
  auto found = held_.find(key);
  return found == held_.end() ? nullptr : &found->second;
}

std::optional<ResolvedReference> resolvedReference(const ChatMetadataEntry& entry) {
  const ReferenceDirectory::Held* held = ReferenceDirectory::instance().find(entry.key());
  if (!held) return std::nullopt;
  return held->reference;
}

}  // namespace hf::chat
