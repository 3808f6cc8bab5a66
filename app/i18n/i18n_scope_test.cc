#include "app/i18n/i18n_scope.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/i18n/i18n.h"
#include "toolkit/animation/scheduler.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"

namespace hf {
namespace {

// Records the language it sees on every build.
class LanguageProbe final : public ui::StatelessWidget {
 public:
  struct Props {
    std::vector<AppLanguage>* seen;
    ui::WidgetRef child;
  };
  explicit LanguageProbe(Props props) : props_(std::move(props)) {}
  ui::WidgetRef build(ui::BuildContext& context) const override {
    props_.seen->push_back(languageOf(context));
    return props_.child ? props_.child : ui::SizedBox::shrink();
  }

 private:
  Props props_;
};

// Never asks for the language; counts its builds.
class PlainView final : public ui::StatelessWidget {
 public:
  struct Props {
    int* builds;
  };
  explicit PlainView(Props props) : props_(props) {}
  ui::WidgetRef build(ui::BuildContext&) const override {
    ++*props_.builds;
    return ui::SizedBox::shrink();
  }

 private:
  Props props_;
};

TEST(I18nScope, ALanguageChangeRebuildsEveryViewBelowOnce) {
  I18n store;
  ui::WidgetTester tester;
  std::vector<AppLanguage> seen;
  int plainBuilds = 0;
  tester.pumpWidget(ui::make<I18nScope>({
      .child = ui::make<LanguageProbe>({
          .seen = &seen,
          .child = ui::make<PlainView>({.builds = &plainBuilds}),
      }),
      .i18n = &store,
  }));
  EXPECT_EQ(seen, (std::vector<AppLanguage>{AppLanguage::en}));
  EXPECT_EQ(plainBuilds, 1);

  store.setLanguage(AppLanguage::it);
  tester.pump();
  EXPECT_EQ(seen, (std::vector<AppLanguage>{AppLanguage::en, AppLanguage::it}));
  EXPECT_EQ(plainBuilds, 2);  // rebuilt although it never asked for the language

  store.setLanguage(AppLanguage::it);  // already current: nothing to rebuild
  tester.pump();
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(plainBuilds, 2);
}

TEST(I18nScope, AChangeDuringAFrameIsAppliedAfterThatFrame) {
  I18n store;
  ui::WidgetTester tester;
  std::vector<AppLanguage> seen;
  tester.pumpWidget(ui::make<I18nScope>({
      .child = ui::make<LanguageProbe>({.seen = &seen}),
      .i18n = &store,
  }));
  bool armed = true;
  ui::SchedulerPhase phaseOfChange = ui::SchedulerPhase::idle;
  tester.binding().scheduler().addPersistentFrameCallback([&](ui::Duration) {
    if (!armed) return;
    armed = false;
    phaseOfChange = tester.binding().scheduler().phase();
    store.setLanguage(AppLanguage::it);
  });
  tester.binding().scheduleFrame();
  tester.pump();
  EXPECT_EQ(phaseOfChange, ui::SchedulerPhase::persistentCallbacks);
  EXPECT_EQ(store.currentLanguage(), AppLanguage::it);
  EXPECT_EQ(seen, (std::vector<AppLanguage>{AppLanguage::en}));
  tester.pump();
  EXPECT_EQ(seen, (std::vector<AppLanguage>{AppLanguage::en, AppLanguage::it}));
}

TEST(I18nScope, WithoutAScopeViewsReadTheStoreLanguage) {
  I18n::instance().reset();
  I18n::instance().setLanguage(AppLanguage::it);
  ui::WidgetTester tester;
  std::vector<AppLanguage> seen;
  tester.pumpWidget(ui::make<LanguageProbe>({.seen = &seen}));
  EXPECT_EQ(seen, (std::vector<AppLanguage>{AppLanguage::it}));
  I18n::instance().setLanguage(AppLanguage::en);  // no dependency: no rebuild
  tester.pump();
  EXPECT_EQ(seen.size(), 1u);
  I18n::instance().reset();
}

TEST(I18nScope, AScopeRemovedFromTheTreeStopsListening) {
  I18n store;
  ui::WidgetTester tester;
  std::vector<AppLanguage> seen;
  tester.pumpWidget(ui::make<I18nScope>({.child = ui::make<LanguageProbe>({.seen = &seen}), .i18n = &store}));
  tester.pumpWidget(ui::SizedBox::shrink());
  store.setLanguage(AppLanguage::it);
  tester.pump();
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace hf
