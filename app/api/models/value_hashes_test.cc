// Hashes that agree with equality and depend on the order and presence of values.
#include "app/api/models/value_hashes.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "app/api/models/release_records.h"
#include "toolkit/foundation/date_time.h"

namespace hf {
namespace {

ReleaseNote note() {
  return {.id = "r1",
          .version = "2.0.9",
          .title = "Spring",
          .highlights = {"Faster market", "New arena"},
          .body = "Body",
          .publishedAt = ui::DateTime::parse("2030-03-01T10:00:00Z")};
}

TEST(ValueHashes, ReleaseNotesThatAreEqualHashAlike) {
  EXPECT_EQ(note(), note());
  EXPECT_EQ(hashValue(note()), hashValue(note()));
  EXPECT_EQ(std::hash<ReleaseNote>{}(note()), hashValue(note()));

  struct Case {
    const char* name;
    std::function<void(ReleaseNote&)> change;
  };
  const Case cases[] = {
      {"highlights in another order",
       [](ReleaseNote& n) { std::swap(n.highlights[0], n.highlights[1]); }},
      {"one highlight fewer", [](ReleaseNote& n) { n.highlights.pop_back(); }},
      {"no publication date", [](ReleaseNote& n) { n.publishedAt.reset(); }},
      {"another body", [](ReleaseNote& n) { n.body = "Other"; }},
      {"title and body swapped", [](ReleaseNote& n) { std::swap(n.title, n.body); }},
      {"same instant, local", [](ReleaseNote& n) { n.publishedAt = n.publishedAt->toLocal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseNote changed = note();
    c.change(changed);
    EXPECT_NE(changed, note());
    EXPECT_NE(hashValue(changed), hashValue(note()));
  }

  std::unordered_set<ReleaseNote> set = {note(), note()};
  EXPECT_EQ(set.size(), 1u);
}

TEST(ValueHashes, AbsentAndEmptyDiffer) {
  const std::optional<std::string> absent;
  EXPECT_NE(OrderedHash().add(absent).value(), OrderedHash().add(std::string_view()).value());
  EXPECT_NE(OrderedHash().addAbsent().value(), OrderedHash().add(OrderedHash().value()).value())
      << "an absent list is not an empty one";
  EXPECT_EQ(OrderedHash().add(0.0).value(), OrderedHash().add(-0.0).value());
}

}  // namespace
}  // namespace hf
