// Which links the URL launcher opens.
#pragma once

#include <optional>
#include <string>

namespace hf::plugins {

// std::nullopt when `url` may be handed to the desktop: an absolute https link with a host, an
// http link to the loopback interface (localhost, 127.0.0.0/8, ::1) or a mailto link with an
// address. Otherwise the reason it is refused, for the caller's error message.
std::optional<std::string> urlRefusalReason(const std::string& url);

}  // namespace hf::plugins
