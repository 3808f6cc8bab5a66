#include "app/api/errors.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/api/account_restriction_events.h"
#include "app/api/manager_name_events.h"

namespace hf {
namespace {

TEST(ApiErrors, RenderAsNameAndMessage) {
  struct Case {
    const char* name;
    std::shared_ptr<HfError> error;
    const char* text;
  };
  const Case cases[] = {
      {"api error", std::make_shared<ApiError>("Retry", "Retry"), "ApiError: Retry"},
      {"http error", std::make_shared<ApiHttpError>(404, "Not here"), "ApiHttpError: Not here"},
      {"time-out", std::make_shared<ApiTimeoutError>("Slow"), "ApiTimeoutError: Slow"},
      {"network", std::make_shared<ApiNetworkError>(), "TypeError: Network request failed"},
      {"abort", std::make_shared<ApiAbortError>(), "AbortError: Aborted"},
      {"invalid response is its message alone", std::make_shared<ApiInvalidResponseError>("Bad"),
       "Bad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error->toString(), c.text);
    EXPECT_STREQ(c.error->what(), c.text);
  }
}

TEST(ApiErrors, CreatingCertainCodesFiresTheirEvents) {
  int restricted = 0;
  int nameRequired = 0;
  auto a = addAccountRestrictionListener([&] { ++restricted; });
  auto b = addManagerNameListener([&] { ++nameRequired; });
  ApiError("AccountBanned", "x");
  ApiError("AccountBanned", "x");
  ApiError("ManagerNameRequired", "x");
  ApiError("Other", "x");
  EXPECT_EQ(restricted, 2);
  EXPECT_EQ(nameRequired, 1);
  a.reset();
  ApiError("AccountBanned", "x");
  EXPECT_EQ(restricted, 2);
}

TEST(ApiErrors, AThrowingListenerMakesCreationThrow) {
  auto s = addManagerNameListener([] { throw std::runtime_error("listener failed"); });
  EXPECT_THROW(ApiError("ManagerNameRequired", "x"), std::runtime_error);
}

TEST(ApiErrors, ErrorAsFindsTheFamilyMember) {
  const auto error = std::make_exception_ptr(ApiHttpError(503, "busy"));
  ASSERT_NE(errorAs<ApiHttpError>(error), nullptr);
  EXPECT_EQ(errorAs<ApiHttpError>(error)->status, 503);
  EXPECT_EQ(errorAs<ApiError>(error), nullptr);
  EXPECT_EQ(asHfError(std::make_exception_ptr(std::runtime_error("x"))), nullptr);
  EXPECT_EQ(asHfError(nullptr), nullptr);
}

}  // namespace
}  // namespace hf
