// The staff fire confirmation text and its severance amount.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/staff.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(StaffFireConfirmation, ShowsTheNextSalaryElseTheSalaryAsSeverance) {
  const std::string warning =
      translate("team.fireFirstnameLastnameImmediatelyThisActionRemovesThemFromYourStaff",
                Json{{"firstName", "Ada"}, {"lastName", "Stone"}});
  const std::string label = translate("other.staffSeverance");
  struct Case {
    const char* member;
    const char* amount;
  };
  const Case cases[] = {
      {R"({"salary": 9000, "nextSalary": "12000"})", "$ 12000"},
      {R"({"salary": 9000, "nextSalary": "abc"})", "$ 9000"},
      {R"({"salary": 8999.5})", "$ 9000"},
      {R"({"salary": -50.5})", "$ -50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    Json member = Json::parse(c.member);
    member["firstName"] = "Ada";
    member["lastName"] = "Stone";
    EXPECT_EQ(staffFireConfirmationText(StaffMember::fromJson(member)),
              warning + "\n\n" + label + ": " + c.amount);
  }
}

}  // namespace
}  // namespace hf
