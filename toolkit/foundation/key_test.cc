#include "toolkit/foundation/key.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace ui {
namespace {

TEST(Key, EqualWhenSameTypeAndEqualValue) {
  const ValueKey<std::string> a("row-1");
  const ValueKey b("row-1");  // deduces ValueKey<std::string>
  const ValueKey<std::string> c("row-2");
  const ValueKey<int> one(1);
  const ValueKey<long> oneLong(1);
  int object = 0, other = 0;
  const ObjectKey objectA(&object), objectB(&object), objectC(&other);
  const UniqueKey unique1, unique2;

  struct Case {
    const char* name;
    const Key* a;
    const Key* b;
    bool equal;
  };
  const Case cases[] = {
      {"equal values", &a, &b, true},
      {"different values", &a, &c, false},
      {"different value types", &one, &oneLong, false},
      {"same object", &objectA, &objectB, true},
      {"different objects", &objectA, &objectC, false},
      {"unique keys differ", &unique1, &unique2, false},
      {"unique key equals itself", &unique1, &unique1, true},
      {"null and a key", nullptr, &a, false},
      {"two nulls", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keyEquals(c.a, c.b), c.equal);
    if (c.equal && c.a != nullptr) {
      EXPECT_EQ(c.a->hash(), c.b->hash());
    }
  }
}

TEST(Key, UsableInHashedContainers) {
  const ValueKey<int> a(1), b(1), c(2);
  std::unordered_set<std::reference_wrapper<const Key>, KeyHash, std::equal_to<const Key>> set;
  set.insert(a);
  EXPECT_EQ(set.count(b), 1u);
  EXPECT_EQ(set.count(c), 0u);
}

}  // namespace
}  // namespace ui
