// Mention markers of the chat and forum dialect: "@{d}" (one decimal digit) in a text points
// at entry d of the message's metadata; "@{{" stands for a literal "@{". Splits a text into
// plain and mention runs and writes mentions back as "@" and a label. Loop thread (labels
// read the reference directory).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/components/chat/data/chat_records.h"
#include "app/components/chat/logic/reference_directory.h"

namespace ui {
class RegExp;
}

namespace hf::chat {

struct TextSegment {
  std::string text;
  bool operator==(const TextSegment&) const = default;
};
struct MentionSegment {
  int index = 0;  // 0 to 9
  ChatMetadataEntry entry;
  bool operator==(const MentionSegment&) const = default;
};
using MessageSegment = std::variant<TextSegment, MentionSegment>;

// The runs of `text` in order; never two adjacent text runs, none for the empty text. A
// marker whose index has no metadata entry, or with more than one digit, stays plain text.
std::vector<MessageSegment> parseMessageSegments(const std::string& text,
                                                 const std::vector<ChatMetadataEntry>& metadata);

using MentionLabeler = std::function<std::string(const ChatMetadataEntry&)>;

// The text with every mention written as "@" and labelOf(entry).
std::string mentionsToText(const std::string& text, const std::vector<ChatMetadataEntry>& metadata,
                           const MentionLabeler& labelOf);

// The title of `resolved` (or of the directory's entry when not given); without a title the
// entry's type, a space and shortReferenceId of its id ("Player 1234").
std::string mentionLabel(const ChatMetadataEntry& entry,
                         const std::optional<ResolvedReference>& resolved = std::nullopt);

// The id itself up to 4 characters, else its first 4.
std::string shortReferenceId(const std::string& id);

// The message itself without metadata; else a copy whose mentions read as their labels.
ChatMessage withMentionsAsText(const ChatMessage& message);

bool isAttachmentEntry(const ChatMetadataEntry& entry);
bool isStickerEntry(const ChatMetadataEntry& entry);

// "\s+" (JavaScript flavour): the white-space runs a message preview collapses.
const ui::RegExp& jsWhitespaceRuns();

}  // namespace hf::chat
