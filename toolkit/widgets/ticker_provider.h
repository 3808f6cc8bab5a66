// TickerMode (whether tickers below may tick) and the ticker providers states mix in. A
// provider mutes the tickers it created while the ambient TickerMode is off.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/animation/ticker.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class TickerMode final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    bool enabled = true;
    WidgetRef child;
  };
  explicit TickerMode(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;
  // The effective mode at `context` (enabled without any TickerMode above); depends on it.
  static bool of(BuildContext& context);
  // A listenable of the effective mode (always-enabled without a TickerMode above). The
  // caller depends on the scope, so a moved state can re-fetch it in didChangeDependencies.
  static ValueNotifier<bool>& getNotifier(BuildContext& context);

 private:
  Props props_;
};

namespace detail {
// The provider shared by the state mixins: creates tickers muted per TickerMode.
class StateTickerProvider final : public TickerProvider {
 public:
  explicit StateTickerProvider(bool single) : single_(single) {}
  ~StateTickerProvider() override;
  std::unique_ptr<Ticker> createTicker(Ticker::Callback onTick) override;
  void updateTickerMode(BuildContext& context);
  void dispose() noexcept;

 private:
  class ProvidedTicker;
  void updateMuted();
  bool single_;
  int created_ = 0;
  std::vector<ProvidedTicker*> tickers_;
  ValueNotifier<bool>* mode_ = nullptr;
  Subscription modeSubscription_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
}  // namespace detail

// A State that provides tickers (any number) to its controllers: `AnimationController({.vsync
// = this, ...})`. Controllers must be disposed in dispose().
template <class W>
class TickerProviderStateOf : public StateOf<W>, public TickerProvider {
 public:
  std::unique_ptr<Ticker> createTicker(Ticker::Callback onTick) override {
    provider_.updateTickerMode(this->context());
    return provider_.createTicker(std::move(onTick));
  }

 protected:
  void frameworkDidChangeDependencies() override { provider_.updateTickerMode(this->context()); }
  void frameworkDispose() noexcept override { provider_.dispose(); }

 private:
  detail::StateTickerProvider provider_{false};
};

// The same for exactly one ticker (creating a second is a broken contract).
template <class W>
class SingleTickerProviderStateOf : public StateOf<W>, public TickerProvider {
 public:
  std::unique_ptr<Ticker> createTicker(Ticker::Callback onTick) override {
    provider_.updateTickerMode(this->context());
    return provider_.createTicker(std::move(onTick));
  }

 protected:
  void frameworkDidChangeDependencies() override { provider_.updateTickerMode(this->context()); }
  void frameworkDispose() noexcept override { provider_.dispose(); }

 private:
  detail::StateTickerProvider provider_{true};
};

}  // namespace ui
