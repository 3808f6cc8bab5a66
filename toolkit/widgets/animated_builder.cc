#include "toolkit/widgets/animated_builder.h"

namespace ui {
namespace {

class ListenableBuilderState final : public StateOf<ListenableBuilder> {
 public:
  void initState() override { listen(); }
  void didUpdateWidget(const ListenableBuilder& old) override {
    if (old.props().listenable != widget().props().listenable) listen();
  }
  void dispose() noexcept override { subscription_.reset(); }
  WidgetRef build(BuildContext& context) override { return widget().props().builder(context, widget().props().child); }

 private:
  void listen() {
    subscription_.reset();
    if (Listenable* l = widget().props().listenable) subscription_ = l->addListener([this] { setState(); });
  }
  Subscription subscription_;
};

}  // namespace

std::unique_ptr<State> ListenableBuilder::createState() const { return std::make_unique<ListenableBuilderState>(); }

}  // namespace ui
