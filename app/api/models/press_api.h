// The team news writes (PressApi) and the community proposal vote and dismissal
// (ProposalApi).
// Stateless endpoint objects; loop thread only. Press texts are checked before anything is
// sent: a text passes when, trimmed of white space at both ends, it holds 1 to the limit's
// characters (UTF-16 code units); the text is sent untrimmed. Writes drop the reads they made
// stale only after they succeeded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "app/api/errors.h"
#include "app/api/models/community_values.h"
#include "app/api/models/proposal_records.h"
#include "toolkit/async/future.h"

namespace hf {

// A press text that is empty after trimming or longer than its limit. The message is the
// translation of the check's key with the parameter "max".
class PressLengthError : public HfError {
 public:
  PressLengthError(std::string key, std::size_t max, std::string message)
      : key(std::move(key)), max(max), message_(std::move(message)) {}
  std::string name() const override { return "PressLengthError"; }
  std::string message() const override { return message_; }

  std::string key;
  std::size_t max;

 private:
  std::string message_;
};

// Throws PressLengthError(key, max) unless the trimmed text holds 1 to `max` characters.
void checkPressLength(std::string_view text, std::size_t max, std::string_view key);

class PressApi {
 public:
  // Title up to 100 ("team.pressTitleLengthError"), then text up to 4000
  // ("team.pressPostLengthError"). Returns the answer as text ("" for null). Drops the press
  // post reads.
  ui::Future<std::string> createPost(std::string teamId, std::string title,
                                     std::string text) const;
  // Checked as createPost; drops the press post reads.
  ui::Future<void> editPost(std::string postId, std::string title, std::string text) const;
  ui::Future<void> deletePost(std::string postId) const;
  ui::Future<void> staffEditPost(std::string postId, std::string title, std::string text,
                                 std::string publicReason, std::string staffNote) const;
  ui::Future<void> staffRemovePost(std::string postId, std::string publicReason,
                                   std::string staffNote) const;
  // Text up to 4000 ("team.pressCommentLengthError"); drops "/press/GetComments".
  ui::Future<void> sendComment(std::string replyTo, std::string text) const;
  ui::Future<void> editComment(std::string commentId, std::string text) const;
  ui::Future<void> deleteComment(std::string commentId) const;
  ui::Future<void> staffRemoveComment(std::string commentId, std::string publicReason,
                                      std::string staffNote) const;
};

class ProposalApi {
 public:
  // Records the user's vote and returns the proposal as it now stands; drops
  // "/proposal/GetProposals" and "/proposal/GetProposal".
  ui::Future<ProposalPage> castProposalVote(std::string proposalId,
                                            std::string proposalOptionId) const;
  // Returns the board after the dismissal; drops "/proposal/GetProposals".
  ui::Future<ProposalBoard> dismissProposal(std::string proposalId) const;
};

}  // namespace hf
