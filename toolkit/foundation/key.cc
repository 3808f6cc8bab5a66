#include "toolkit/foundation/key.h"

namespace ui {

bool keyEquals(const Key* a, const Key* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}

namespace detail {
std::size_t combineKeyHash(const std::type_info& type, std::size_t valueHash) {
  return type.hash_code() ^ (valueHash + 0x9e3779b97f4a7c15ULL + (type.hash_code() << 6) +
                             (type.hash_code() >> 2));
}
}  // namespace detail

std::size_t ObjectKey::hash() const {
  return detail::combineKeyHash(typeid(ObjectKey), std::hash<const void*>{}(object_));
}

bool ObjectKey::equals(const Key& other) const {
  return static_cast<const ObjectKey&>(other).object_ == object_;
}

std::size_t UniqueKey::hash() const { return std::hash<const void*>{}(this); }

bool UniqueKey::equals(const Key& other) const { return &other == this; }

}  // namespace ui
