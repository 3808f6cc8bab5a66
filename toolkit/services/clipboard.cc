#include "toolkit/services/clipboard.h"

#include <nlohmann/json.hpp>

#include "toolkit/services/system_channels.h"

namespace ui {

Future<void> Clipboard::setData(ClipboardData data) {
  Json args = Json::object();
  args["text"] = data.text ? Json(*data.text) : Json();
  co_await SystemChannels::clipboard().invokeMethod("Clipboard.setData", std::move(args));
}

Future<std::optional<ClipboardData>> Clipboard::getData(std::string format) {
  Json args = Json::object();
  args["format"] = format;
  const Json result = co_await SystemChannels::clipboard().invokeMethod("Clipboard.getData", std::move(args));
  if (!result.is_object()) co_return std::nullopt;
  ClipboardData data;
  if (auto it = result.find("text"); it != result.end() && it->is_string()) {
    data.text = it->get<std::string>();
  }
  co_return data;
}

}  // namespace ui
