#include "app/main/hf_app.h"

#include <string>

#include "app/platform/desktop_window_frame.h"
#include "app/platform/native_splash.h"
#include "app/shell/boot/animated_boot_splash.h"
#include "toolkit/painting/fonts.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"
#include "toolkit/widgets/text.h"

namespace hf {
namespace {

constexpr ui::Color kTitle = ui::Color(0xFFE8ECF2);

class HfAppState final : public ui::StateOf<HfApp> {
 public:
  void initState() override {
    splashVisible_ = widget().props().showBootSplash;
    if (!splashVisible_) {
      // The first frame goes out once the root has built it.
      ui::WidgetsBinding::instance().addPostFrameCallback([](ui::Duration) { NativeSplash::remove(); });
    }
  }

  ui::WidgetRef build(ui::BuildContext&) override {
    ui::WidgetRef content = widget().props().content ? widget().props().content : buildRootPlaceholder();
    std::vector<ui::WidgetRef> layers{
        ui::make<ui::Container>({.color = kLaunchColor, .child = ui::make<DesktopWindowFrame>({.child = content})}),
    };
    if (splashVisible_) {
      layers.push_back(ui::make<AnimatedBootSplash>({
          .onEnd = [this] { onBootSplashEnd(); },
          .removeNativeSplash = [] { NativeSplash::remove(); },
          .releaseFirstFrame = [] { NativeSplash::releaseFirstFrame(); },
      }));
    }
    return ui::make<ui::Directionality>({
        .textDirection = ui::TextDirection::ltr,
        .child = ui::make<ui::Stack>({
            .alignment = ui::Alignment::topLeft(),
            .fit = ui::StackFit::expand,
            .clipBehavior = ui::Clip::hardEdge,
            .children = std::move(layers),
        }),
    });
  }

 private:
  void onBootSplashEnd() {
    if (!mounted() || !splashVisible_) return;
    setState([this] { splashVisible_ = false; });
  }

  bool splashVisible_ = false;
};

}  // namespace

ui::WidgetRef buildRootPlaceholder() {
  return ui::make<ui::Center>({
      .child = ui::make<ui::Text>({
          .data = "Hoopforge",
          .style = ui::TextStyle{.color = kTitle,
                                 .fontSize = 48,
                                 .fontWeight = ui::FontWeight::w700,
                                 .fontFamily = std::string(ui::fonts::kRedHatDisplay)},
      }),
  });
}

std::unique_ptr<ui::State> HfApp::createState() const {
  return std::make_unique<HfAppState>();
}

}  // namespace hf
