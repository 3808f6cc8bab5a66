// Invite codes ("/user/GetMyInviteCodes") and the question context the coach assistant sends
// with a question. An invite code is the manager's own secret to hand out: its printed form
// (operator<<, used by logs and test output) hides it. Immutable values.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct InviteCodeInvitee {
  std::string id;
  std::string username;
  static InviteCodeInvitee fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct InviteCode {
  std::string code;
  std::optional<std::string> redeemedAt;   // nullopt: not used yet
  std::optional<std::string> activatedAt;  // nullopt: the invited account is not active yet
  std::optional<InviteCodeInvitee> invitee;
  static InviteCode fromJson(const ui::Json& value);
  ui::Json toJson() const;
};
std::ostream& operator<<(std::ostream& out, const InviteCode& code);

// The invite counts once the invited friend activated the account: an invitee and a
// non-empty activatedAt.
bool isActiveInvite(const InviteCode& code);

struct ManualConversationTurn {
  std::string question;
  std::string answer;
  ui::Json toJson() const;
};

// What the manager looks at and the recent conversation, sent with a question (written
// only).
struct ManualAssistantContext {
  std::string screen;
  std::optional<std::string> selectedPlayerId;
  std::vector<ManualConversationTurn> history;
  // The interface the manager sees, a JSON object (none: written as an empty object).
  std::shared_ptr<const ui::Json> ui;
  ui::Json toJson() const;
};

}  // namespace hf
