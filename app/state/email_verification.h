// Whether the signed-in account's e-mail address is verified (read from the identity
// server's session), and which verification flow is under way for it. The status follows
// only the presence of a user; a tracked flow lives until the address is verified or
// changes, the user changes, it is cleared, or the notifier is rebuilt. Loop thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/auth/kratos_records.h"
#include "toolkit/state/provider.h"

namespace hf {

// The status, or none (signed out, or the read failed: logged under "kratos/whoami").
class EmailVerificationNotifier : public ui::AsyncNotifier<std::optional<EmailVerificationState>> {
 public:
  ui::Future<std::optional<EmailVerificationState>> build() override;
  // Invalidates the notifier and completes with the new status.
  ui::Future<std::optional<EmailVerificationState>> refresh();
};

struct AccountVerificationFlow {
  std::string userId;
  VerificationFlowReference flow;
};

class EmailVerificationFlowNotifier : public ui::Notifier<std::optional<AccountVerificationFlow>> {
 public:
  std::optional<AccountVerificationFlow> build() override;
  // Raises the generation and returns it.
  std::int64_t nextGeneration() { return ++generation_; }
  // Whether a flow for (generation, userId, email) may still be shown.
  bool isCurrent(std::int64_t generation, const std::string& userId, const std::string& email) const;
  // Takes `flow` for `userId` unless it is stale, not a UUID, or expired; returns whether taken.
  bool track(const VerificationFlowReference& flow, const std::string& userId,
             std::optional<std::int64_t> generation = std::nullopt);
  // Forgets the flow (only the one with `flowId` when given) and raises the generation.
  void clear(std::optional<std::string> flowId = std::nullopt);

 private:
  std::int64_t generation_ = 0;
};

extern const ui::AsyncNotifierProvider<EmailVerificationNotifier> emailVerificationProvider;
extern const ui::NotifierProvider<EmailVerificationFlowNotifier> emailVerificationFlowProvider;

}  // namespace hf
