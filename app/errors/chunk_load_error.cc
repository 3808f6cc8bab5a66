#include "app/errors/chunk_load_error.h"

namespace hf {

const ui::RegExp& chunkFailureMessage() {
  static const ui::RegExp pattern(
      "loading (?:css )?chunk \\S+ failed"
      "|failed to fetch dynamically imported module"
      "|importing a module script failed"
      "|error loading dynamically imported module"
      "|DeferredLoadException:\\s*['\"]?Loading\\s+\\S*_\\d+\\.part\\.js(?:\\?\\S+)?\\s+failed",
      "i");
  return pattern;
}

}  // namespace hf
