#include "app/state/email_verification.h"

#include <algorithm>
#include <cctype>

#include "app/api/read_failures.h"
#include "app/auth/kratos_client.h"
#include "app/state/auth.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

namespace {

std::string trimmedLower(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  std::string out = text.substr(first, last - first + 1);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool isUuid(const std::string& id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (id[i] == '-')) return false;
    if (!dash && !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

bool userPresent(const AuthState& state) { return state.user != nullptr; }
std::optional<std::string> userIdOf(const AuthState& state) {
  return state.user ? std::optional<std::string>(state.user->id) : std::nullopt;
}

}  // namespace

const ui::AsyncNotifierProvider<EmailVerificationNotifier> emailVerificationProvider(
    {.name = "emailVerification"});
const ui::NotifierProvider<EmailVerificationFlowNotifier> emailVerificationFlowProvider(
    {.name = "emailVerificationFlow"});

ui::Future<std::optional<EmailVerificationState>> EmailVerificationNotifier::build() {
  const auto services = ref.read(authServicesProvider);
  if (!ref.watch(authProvider.select(&userPresent))) co_return std::nullopt;
  try {
    co_return co_await services->kratos->getEmailVerificationState();
  } catch (...) {
    noteReadFailure("kratos/whoami", std::current_exception());
  }
  co_return std::nullopt;
}

ui::Future<std::optional<EmailVerificationState>> EmailVerificationNotifier::refresh() {
  ui::Ref own = ref;
  own.invalidateSelf();
  return own.read(emailVerificationProvider.future());
}

std::optional<AccountVerificationFlow> EmailVerificationFlowNotifier::build() {
  ref.watch(authProvider.select(&userIdOf));
  ++generation_;
  ref.listen(emailVerificationProvider,
             [this](const ui::AsyncValue<std::optional<EmailVerificationState>>*,
                    const ui::AsyncValue<std::optional<EmailVerificationState>>& next) {
               const std::optional<AccountVerificationFlow>* tracked = stateOrNull();
               if (!tracked || !*tracked) return;
               const auto* status = next.valueOrNull();
               if (!status || !*status) return;
               if ((*status)->verified ||
                   trimmedLower((*status)->email) != trimmedLower((*tracked)->flow.email)) {
                 clear();
               }
             });
  return std::nullopt;
}

bool EmailVerificationFlowNotifier::isCurrent(std::int64_t generation, const std::string& userId,
                                              const std::string& email) const {
  if (generation != generation_) return false;
  const AuthState& auth = ref.container().read(authProvider);
  if (!auth.user || auth.user->id != userId) return false;
  const auto& verification = ref.container().read(emailVerificationProvider);
  const auto* status = verification.valueOrNull();
  if (!status || !*status) return true;
  return !(*status)->verified && trimmedLower((*status)->email) == trimmedLower(email);
}

bool EmailVerificationFlowNotifier::track(const VerificationFlowReference& flow,
                                          const std::string& userId,
                                          std::optional<std::int64_t> generation) {
  const std::int64_t g = generation ? *generation : nextGeneration();
  if (!isCurrent(g, userId, flow.email)) return false;
  if (!isUuid(flow.id)) return false;
  if (flow.expiresAt && !flow.expiresAt->isAfter(ui::DateTime::now())) return false;
  setState(AccountVerificationFlow{userId, flow});
  return true;
}

void EmailVerificationFlowNotifier::clear(std::optional<std::string> flowId) {
  const std::optional<AccountVerificationFlow>* tracked = stateOrNull();
  if (flowId && (!tracked || !*tracked || (*tracked)->flow.id != *flowId)) return;
  ++generation_;
  setState(std::nullopt);
}

}  // namespace hf
