#include "app/api/models/release_records.h"

#include "app/api/models/model_json_private.h"
#include "toolkit/foundation/utf.h"

namespace hf {

using namespace model_json;

ReleaseNote ReleaseNote::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  std::vector<std::string> highlights;
  const ui::Json& items = jsonField(m, "highlights");
  if (items.is_array()) {
    for (const ui::Json& item : items) {
      if (!item.is_string()) continue;
      std::string text = ui::trim(item.get_ref<const std::string&>());
      if (!text.empty()) highlights.push_back(std::move(text));
    }
  }
  std::optional<ui::DateTime> publishedAt;
  const ui::Json& published = jsonField(m, "publishedAt");
  if (published.is_string()) {
    if (const auto parsed = ui::DateTime::tryParse(published.get_ref<const std::string&>())) {
      publishedAt = parsed->toLocal();
    }
  }
  return {.id = str(m, "id"),
          .version = str(m, "version"),
          .title = str(m, "title"),
          .highlights = std::move(highlights),
          .body = str(m, "body"),
          .publishedAt = publishedAt};
}

ReleaseNotesPage ReleaseNotesPage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  ReleaseNotesPage page;
  page.notes = listOf<ReleaseNote>(m, "notes");
  page.total = tryJsonInt(jsonField(m, "total"))
                   .value_or(static_cast<std::int64_t>(page.notes.size()));
  return page;
}

}  // namespace hf
