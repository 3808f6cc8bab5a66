// Flag pictures that ship with the app: the five pseudo-country codes of continental and
// international selections ("N1" Europe, "N2" Africa, "N3" the Americas, "N4" Asia, "X1" the
// utopian nation) take a stored PNG instead of the outside flag service. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hf {

// "data:image/png;base64,..." of the code's stored picture (code trimmed, any case); none for
// every other code.
std::optional<std::string> builtInFlagDataUri(std::string_view code);

// Whether a team logo is a flag picture rather than a club logo: an address of the flag image
// service (its "<base>h240/" prefix, the run-time setting "flagImageBaseUrl" or the default
// base) or one of the five stored pictures. None and "" are not.
bool isFlagLogo(const std::optional<std::string>& logo);

}  // namespace hf
