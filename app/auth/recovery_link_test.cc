#include "app/auth/recovery_link.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(RecoveryLink, ReadsFlowAndCode) {
  struct Case {
    const char* query;
    std::optional<std::string> flowId;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {"?flow=0F8FAD5B-D9CB-469F-A165-70867728950E&code=12345678",
       "0F8FAD5B-D9CB-469F-A165-70867728950E", "123456"},
      {"flow=not-a-uuid&code=12a4", std::nullopt, std::nullopt},
      {"code=042", std::nullopt, "042"},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const RecoveryLink link = RecoveryLink::fromQuery(c.query);
    EXPECT_EQ(link.flowId, c.flowId);
    EXPECT_EQ(link.code, c.code);
  }
  EXPECT_EQ(RecoveryLink::fromQuery("code=042").toString(), "RecoveryLink(flowId: null, code: 042)");
  EXPECT_EQ(RecoveryLink::fromQuery("code=1"), RecoveryLink::fromQuery("code=1&x=2"));
  EXPECT_FALSE(RecoveryLink::fromQuery("code=1") == RecoveryLink::fromQuery("code=2"));
}

}  // namespace
}  // namespace hf
