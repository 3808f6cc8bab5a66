#include "app/components/chat/logic/message_segments.h"

#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf::chat {

// Markers and the escape are ASCII, so walking UTF-8 bytes finds exactly the markers a walk
// over UTF-16 code units finds; other bytes are copied through unchanged.
std::vector<MessageSegment> parseMessageSegments(const std::string& text,
                                                 const std::vector<ChatMetadataEntry>& metadata) {
  std::vector<MessageSegment> out;
  std::string buffer;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, 3, "@{{") == 0) {
      buffer += "@{";
      pos += 3;
      continue;
    }
    int index = -1;
    if (pos + 4 <= text.size() && text[pos] == '@' && text[pos + 1] == '{' &&
        text[pos + 2] >= '0' && text[pos + 2] <= '9' && text[pos + 3] == '}') {
      index = text[pos + 2] - '0';
    }
    if (index >= 0 && static_cast<std::size_t>(index) < metadata.size()) {
      if (!buffer.empty()) out.emplace_back(TextSegment{std::exchange(buffer, {})});
      out.emplace_back(MentionSegment{index, metadata[static_cast<std::size_t>(index)]});
      pos += 4;
      continue;
    }
    buffer += text[pos];
    ++pos;
  }
  if (!buffer.empty()) out.emplace_back(TextSegment{std::move(buffer)});
  return out;
}

std::string mentionsToText(const std::string& text, const std::vector<ChatMetadataEntry>& metadata,
                           const MentionLabeler& labelOf) {
  std::string out;
  for (const MessageSegment& segment : parseMessageSegments(text, metadata)) {
    if (const auto* plain = std::get_if<TextSegment>(&segment)) {
      out += plain->text;
    } else {
      out += "@" + labelOf(std::get<MentionSegment>(segment).entry);
    }
  }
  return out;
}

std::string shortReferenceId(const std::string& id) {
  return ui::utf16Length(id) <= 4 ? id : ui::utf16Substring(id, 0, 4);
}

std::string mentionLabel(const ChatMetadataEntry& entry,
                         const std::optional<ResolvedReference>& resolved) {
  const std::optional<ResolvedReference> reference = resolved ? resolved : resolvedReference(entry);
  if (reference && reference->title) return *reference->title;
  return entry.type + " " + shortReferenceId(entry.id);
}

ChatMessage withMentionsAsText(const ChatMessage& message) {
  if (message.metadata.empty()) return message;
  return message.copyWith(mentionsToText(message.content, message.metadata,
                                         [](const ChatMetadataEntry& e) { return mentionLabel(e); }));
}

bool isAttachmentEntry(const ChatMetadataEntry& entry) { return entry.type == "Attachment"; }
bool isStickerEntry(const ChatMetadataEntry& entry) { return entry.type == "Sticker"; }

const ui::RegExp& jsWhitespaceRuns() {
  static const ui::RegExp pattern("\\s+", "g");
  return pattern;
}

}  // namespace hf::chat
