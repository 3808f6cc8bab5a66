// The system clipboard, through the "hf/clipboard" channel (system_channels.h).
#pragma once

#include <optional>
#include <string>

#include "toolkit/async/future.h"

namespace ui {

struct ClipboardData {
  std::optional<std::string> text;
  bool operator==(const ClipboardData&) const = default;
};

class Clipboard {
 public:
  static constexpr const char* kTextPlain = "text/plain";

  // Puts `data` on the clipboard. Fails with PlatformException / MissingPluginException.
  static Future<void> setData(ClipboardData data);
  // The clipboard's content in `format`, or nullopt when it holds none.
  static Future<std::optional<ClipboardData>> getData(std::string format = kTextPlain);
};

}  // namespace ui
