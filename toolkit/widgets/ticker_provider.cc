#include "toolkit/widgets/ticker_provider.h"

#include <algorithm>

#include "toolkit/foundation/check.h"
#include "toolkit/widgets/basic.h"

namespace ui {
namespace {

class TickerModeScope final : public InheritedWidget {
 public:
  TickerModeScope(ValueNotifier<bool>* notifier, bool enabled, WidgetRef child)
      : InheritedWidget(nullptr, std::move(child)), notifier_(notifier), enabled_(enabled) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    const auto& o = static_cast<const TickerModeScope&>(old);
    return o.enabled_ != enabled_ || o.notifier_ != notifier_;
  }
  ValueNotifier<bool>* notifier_;
  bool enabled_;
};

class TickerModeState final : public StateOf<TickerMode> {
 public:
  void didChangeDependencies() override { update(); }
  void didUpdateWidget(const TickerMode&) override { update(); }
  WidgetRef build(BuildContext&) override {
    return std::make_shared<TickerModeScope>(&notifier_, notifier_.value(), widget().props().child);
  }

 private:
  void update() {
    const auto* above = context().dependOnInherited<TickerModeScope>();
    const bool ancestor = above ? above->enabled_ : true;
    notifier_.setValue(ancestor && widget().props().enabled);
  }
  ValueNotifier<bool> notifier_{true};
};

ValueNotifier<bool>& alwaysEnabled() {
  static ValueNotifier<bool> notifier(true);
  return notifier;
}

}  // namespace

std::unique_ptr<State> TickerMode::createState() const { return std::make_unique<TickerModeState>(); }

bool TickerMode::of(BuildContext& context) {
  const auto* scope = context.dependOnInherited<TickerModeScope>();
  return scope ? scope->enabled_ : true;
}

ValueNotifier<bool>& TickerMode::getNotifier(BuildContext& context) {
  const auto* scope = context.dependOnInherited<TickerModeScope>();
  return scope ? *scope->notifier_ : alwaysEnabled();
}

namespace detail {

class StateTickerProvider::ProvidedTicker final : public Ticker {
 public:
  ProvidedTicker(Callback onTick, StateTickerProvider* provider, std::weak_ptr<bool> alive)
      : Ticker(std::move(onTick)), provider_(provider), alive_(std::move(alive)) {}
  ~ProvidedTicker() override { ProvidedTicker::dispose(); }
  void dispose() noexcept override {
    if (!alive_.expired() && provider_) std::erase(provider_->tickers_, this);
    provider_ = nullptr;
    Ticker::dispose();
  }

 private:
  StateTickerProvider* provider_;
  std::weak_ptr<bool> alive_;
};

StateTickerProvider::~StateTickerProvider() { dispose(); }

std::unique_ptr<Ticker> StateTickerProvider::createTicker(Ticker::Callback onTick) {
  HF_DCHECK(!single_ || created_ == 0);  // a single-ticker state made a second ticker
  ++created_;
  auto ticker = std::make_unique<ProvidedTicker>(std::move(onTick), this, alive_);
  ticker->setMuted(mode_ && !mode_->value());
  tickers_.push_back(ticker.get());
  return ticker;
}

void StateTickerProvider::updateTickerMode(BuildContext& context) {
  ValueNotifier<bool>* mode = &TickerMode::getNotifier(context);
  if (mode == mode_) return;
  mode_ = mode;
  modeSubscription_ = mode_->addListener([this] { updateMuted(); });
  updateMuted();
}

void StateTickerProvider::updateMuted() {
  const bool muted = mode_ && !mode_->value();
  auto tickers = tickers_;
  for (ProvidedTicker* t : tickers) t->setMuted(muted);
}

void StateTickerProvider::dispose() noexcept {
  modeSubscription_.reset();
  mode_ = nullptr;
  // Tickers outliving the state are a broken contract: their controllers must be disposed.
  HF_DCHECK(tickers_.empty());
  tickers_.clear();
  *alive_ = false;
}

}  // namespace detail
}  // namespace ui
