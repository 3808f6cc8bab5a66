#include "app/platform/desktop_window_frame.h"

#include <string>

#include "app/platform/desktop_drag_region.h"
#include "app/platform/windows_caption_buttons.h"
#include "toolkit/widgets/basic.h"

namespace hf {

ui::WidgetRef DesktopWindowFrame::build(ui::BuildContext&) const {
  ui::WidgetRef child = props_.child;
  return ui::make<ui::LayoutBuilder>({
      .builder = [child](ui::BuildContext&, const ui::BoxConstraints& constraints) -> ui::WidgetRef {
        const bool compact = constraints.maxWidth < kCompactWindowWidth;
        const double captionHeight = compact ? kCompactCaptionHeight : kWideCaptionHeight;
        return ui::make<ui::Stack>({
            .fit = ui::StackFit::expand,
            .children = {
                ui::make<ui::Column>({
                    .crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                    .children = {
                        ui::make<ui::SizedBox>({
                            .height = compact ? kCompactCaptionHeight : 0.0,
                            .child = compact ? ui::make<ui::Semantics>({
                                                   .identifier = std::string("window-compact-controls"),
                                                   .child = ui::make<DesktopDragRegion>({
                                                       .child = ui::make<ui::Container>({
                                                           .color = desktopChromePalette()[HfPaletteRole::bgTopBar],
                                                       }),
                                                   }),
                                               })
                                             : nullptr,
                        }),
                        ui::make<ui::Expanded>({.child = child ? child : ui::make<ui::SizedBox>({})}),
                    },
                }),
                ui::make<ui::Positioned>({
                    .top = compact ? 0.0 : kWideCaptionTop,
                    .right = 0.0,
                    .child = ui::make<WindowsCaptionButtons>({.height = captionHeight}),
                }),
            },
        });
      },
  });
}

}  // namespace hf
