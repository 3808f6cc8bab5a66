// The toolkit's JSON value. Object members keep their insertion order, like the wire.
// Headers include only this forward declaration; .cc files include <nlohmann/json.hpp>.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ui {

using Json = nlohmann::ordered_json;

}  // namespace ui
