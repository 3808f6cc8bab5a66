// Table runner for record tests: each case reads a JSON fixture, writes the record back and
// checks values in the written form by JSON pointer; every case also checks that reading the
// written form again writes the same JSON (the round trip of the writer). Tests only.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf::testing {

// readWrite(json) = X::fromJson(json).toJson().
using ReadWrite = std::function<ui::Json(const ui::Json&)>;

template <class T>
ReadWrite readWrite() {
  return [](const ui::Json& value) { return T::fromJson(value).toJson(); };
}

struct Expect {
  const char* pointer;  // "/teams/0/isHome"
  const char* json;     // expected value as JSON text; nullptr: the key must be absent
};

struct RecordCase {
  const char* name;
  ReadWrite readWrite;
  const char* input;  // JSON text
  std::vector<Expect> expect;
  // False for a record whose reader takes another form than its writer writes.
  bool roundTrip = true;
};

inline void runRecordCases(const std::vector<RecordCase>& cases) {
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::Json written = c.readWrite(ui::Json::parse(c.input));
    for (const Expect& e : c.expect) {
      SCOPED_TRACE(e.pointer);
      const ui::Json::json_pointer pointer(e.pointer);
      if (e.json == nullptr) {
        EXPECT_FALSE(written.contains(pointer)) << written.dump();
        continue;
      }
      ASSERT_TRUE(written.contains(pointer)) << written.dump();
      EXPECT_EQ(written.at(pointer), ui::Json::parse(e.json)) << written.dump();
    }
    if (c.roundTrip) {
      EXPECT_EQ(c.readWrite(written), written) << "round trip of " << written.dump();
    }
  }
}

}  // namespace hf::testing
