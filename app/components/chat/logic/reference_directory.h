// The process-wide directory of fetched reference details, keyed by referenceKey ("Player:12").
// Filled by the chat module's reference reads, emptied when a rename is announced. Created on
// first use, lives until exit; loop thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/components/chat/data/chat_records.h"

namespace hf::chat {

// The details fetched for a referenced entity (only what labels need so far).
struct ResolvedReference {
  std::optional<std::string> title;
};

class ReferenceDirectory {
 public:
  struct Held {
    std::int64_t readAt = 0;  // epoch ms of the directory clock
    ResolvedReference reference;
  };
  static ReferenceDirectory& instance();

  void store(const std::string& key, Held held) { held_[key] = std::move(held); }
  const Held* find(const std::string& key) const;
  void clear() { held_.clear(); }

 private:
  std::map<std::string, Held> held_;
};

// The reference held for the entry's key; never fetches.
std::optional<ResolvedReference> resolvedReference(const ChatMetadataEntry& entry);

}  // namespace hf::chat
