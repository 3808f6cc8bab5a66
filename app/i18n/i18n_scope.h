// The language scope above all screens. I18nScope listens to the translation store and, when
// the current language changes, rebuilds every view below it (also those that never asked
// for the language), so every text shows in the new language. `languageOf` is how a view
// reads the language and subscribes to its changes. Loop thread only.
#pragma once

#include <memory>

#include "app/i18n/app_language.h"
#include "toolkit/widgets/framework.h"

namespace hf {

class I18n;

class I18nScope final : public ui::StatefulWidget {
 public:
  struct Props {
    ui::KeyRef key;
    ui::WidgetRef child;
    I18n* i18n = nullptr;  // null: I18n::instance(); not owned, outlives the scope
  };
  explicit I18nScope(Props props) : StatefulWidget(props.key), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<ui::State> createState() const override;

 private:
  Props props_;
};

// The language of the nearest I18nScope above `context`, registering `context` as its
// dependent; with none above, the store's current language (no dependency). Views call it
// at the start of their build.
AppLanguage languageOf(ui::BuildContext& context);

}  // namespace hf
