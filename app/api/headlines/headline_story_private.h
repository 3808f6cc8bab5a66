// Small helpers shared by the headline and story rules of this folder.
#pragma once

#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// stem + "1" ... stem + count.
std::vector<std::string> numberedKeys(const std::string& stem, int count);
// A whole value as a JSON integer (so it reads "21", not "21.0"), any other value as is.
ui::Json jsNumber(double value);
// The sentences joined by one blank.
std::string joinSentences(const std::vector<std::string>& sentences);

}  // namespace hf
