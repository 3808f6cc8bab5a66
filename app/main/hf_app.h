// The root view the boot sequence runs. It lays the window frame (caption buttons, drag
// region) around the app's content and, when the boot decided the splash is due, the animated
// boot splash over everything; the content is built under the splash from the start. Without
// a splash it lets the held first frame through after its first built frame; with one, the
// splash does. Lives as long as the process. Loop thread only.
#pragma once

#include "toolkit/widgets/framework.h"

namespace hf {

// The app's content until its screens take over: the whole window in the app's background
// colour with the app's name in the middle.
ui::WidgetRef buildRootPlaceholder();

class HfApp final : public ui::StatefulWidget {
 public:
  struct Props {
    ui::KeyRef key;
    bool showBootSplash = false;
    // The routed content; none: buildRootPlaceholder().
    ui::WidgetRef content;
  };
  explicit HfApp(Props props) : StatefulWidget(props.key), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<ui::State> createState() const override;

 private:
  Props props_;
};

}  // namespace hf
