#include "app/api/models/invite_records.h"

#include <ostream>

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

InviteCodeInvitee InviteCodeInvitee::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .username = str(m, "username")};
}
ui::Json InviteCodeInvitee::toJson() const { return {{"id", id}, {"username", username}}; }

InviteCode InviteCode::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.code = str(m, "code"),
          .redeemedAt = strOrNull(m, "redeemedAt"),
          .activatedAt = strOrNull(m, "activatedAt"),
          .invitee = recordField<InviteCodeInvitee>(m, "invitee")};
}
ui::Json InviteCode::toJson() const {
  return {{"code", code},
          {"redeemedAt", orNull(redeemedAt)},
          {"activatedAt", orNull(activatedAt)},
          {"invitee", recordOrNull(invitee)}};
}

std::ostream& operator<<(std::ostream& out, const InviteCode& code) {
  return out << "InviteCode(code: " << (code.code.empty() ? "" : "<hidden>")
             << ", redeemedAt: " << code.redeemedAt.value_or("null")
             << ", activatedAt: " << code.activatedAt.value_or("null")
             << ", invitee: " << (code.invitee ? code.invitee->username : "null") << ")";
}

bool isActiveInvite(const InviteCode& code) {
  return code.invitee && code.activatedAt && !code.activatedAt->empty();
}

ui::Json ManualConversationTurn::toJson() const {
  return {{"question", question}, {"answer", answer}};
}

ui::Json ManualAssistantContext::toJson() const {
  return {{"screen", screen},
          {"selectedPlayerId", orNull(selectedPlayerId)},
          {"history", listJson(history)},
          {"ui", ui ? *ui : ui::Json::object()}};
}

}  // namespace hf
