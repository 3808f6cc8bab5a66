// The frame around every page of the undecorated window: the caption buttons over the top
// right corner and, on a compact window (narrower than 1024 logical pixels), a 24-high drag
// row above the content. The child keeps its place in the tree when the window crosses the
// compact width, so its state survives. Loop thread only.
#pragma once

#include "toolkit/widgets/framework.h"

namespace hf {

inline constexpr double kCompactWindowWidth = 1024;
inline constexpr double kCompactCaptionHeight = 24;
inline constexpr double kWideCaptionHeight = 36;
// The wide caption buttons are centred in the 64-high top bar.
inline constexpr double kWideCaptionTop = (64 - kWideCaptionHeight) / 2;

class DesktopWindowFrame final : public ui::StatelessWidget {
 public:
  struct Props {
    ui::KeyRef key;
    ui::WidgetRef child;
  };
  explicit DesktopWindowFrame(Props props) : StatelessWidget(props.key), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  ui::WidgetRef build(ui::BuildContext& context) const override;

 private:
  Props props_;
};

}  // namespace hf
