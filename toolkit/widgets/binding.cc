#include "toolkit/widgets/binding.h"

#include <cairo.h>

#include <algorithm>

#include "toolkit/animation/scheduler.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/check.h"
#include "toolkit/gestures/gesture_binding.h"
#include "toolkit/rendering/view.h"
#include "toolkit/widgets/basic.h"

namespace ui {
namespace {

WidgetsBinding* gBinding = nullptr;

// The root of the element tree: adopts the binding's RenderView.
class RootWidget final : public SingleChildRenderObjectWidget {
 public:
  RootWidget(RenderView* view, WidgetRef child) : SingleChildRenderObjectWidget(nullptr, std::move(child)), view_(view) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override { return nullptr; }
  std::unique_ptr<Element> createElement() const override;
  RenderView* view() const { return view_; }

 private:
  RenderView* view_;
};

class RootElement final : public SingleChildRenderObjectElement {
 public:
  explicit RootElement(WidgetRef widget) : SingleChildRenderObjectElement(std::move(widget)) {
    adoptRenderObject(static_cast<const RootWidget&>(this->widget()).view());
  }
};

std::unique_ptr<Element> RootWidget::createElement() const { return std::make_unique<RootElement>(shared_from_this()); }

}  // namespace

HeadlessFrameHost::HeadlessFrameHost(Duration interval) : interval_(interval) {}

HeadlessFrameHost::~HeadlessFrameHost() {
  if (timer_) EventLoop::current().cancelTimer(timer_);
}

void HeadlessFrameHost::scheduleFrame() {
  if (timer_ && EventLoop::current().isTimerActive(timer_)) return;
  // The next tick of a vsync grid anchored at the loop's origin.
  const auto now = EventLoop::current().now().time_since_epoch();
  const auto next = (now / interval_ + 1) * interval_;
  timer_ = EventLoop::current().addTimer(next - now, [this] {
    timer_ = 0;
    auto* binding = WidgetsBinding::instanceOrNull();
    if (!binding) return;
    binding->handleBeginFrame(std::chrono::duration_cast<Duration>(EventLoop::current().now().time_since_epoch()));
    binding->handleDrawFrame();
  }, false);
}

void HeadlessFrameHost::presentFrame(const std::uint8_t*, int, int, int, const std::vector<DeviceRect>& damage) {
  ++presented_;
  lastDamage_ = damage;
}

WidgetsBinding::WidgetsBinding() {
  HF_DCHECK(gBinding == nullptr);
  gBinding = this;
  scheduler_ = std::make_unique<Scheduler>();
  scheduler_->setFrameRequester([this] {
    if (host_) host_->scheduleFrame();
  });
  pipelineOwner_ = std::make_unique<PipelineOwner>([this] { scheduler_->scheduleFrame(); });
  buildOwner_ = std::make_unique<BuildOwner>([this] { scheduler_->scheduleFrame(); });
  renderView_ = std::make_unique<RenderView>();
  pipelineOwner_->setRootNode(renderView_.get());
  renderView_->prepareInitialFrame();
  scheduler_->addPersistentFrameCallback([this](Duration) { drawFrame(); });
}

WidgetsBinding::~WidgetsBinding() {
  if (root_) {
    root_->deactivate();
    std::function<void(Element&)> deactivateAll = [&](Element& e) {
      e.deactivate();
      e.visitChildren(deactivateAll);
    };
    root_->visitChildren(deactivateAll);
    std::function<void(Element&)> unmountAll = [&](Element& e) {
      e.visitChildren(unmountAll);
      e.unmount();
    };
    unmountAll(*root_);
    root_.reset();
  }
  buildOwner_->finalizeTree();
  pipelineOwner_->setRootNode(nullptr);
  renderView_.reset();
  buildOwner_.reset();
  pipelineOwner_.reset();
  scheduler_.reset();
  if (gBinding == this) gBinding = nullptr;
}

WidgetsBinding& WidgetsBinding::instance() {
  HF_DCHECK(gBinding != nullptr);
  return *gBinding;
}

WidgetsBinding* WidgetsBinding::instanceOrNull() { return gBinding; }

Element* WidgetsBinding::rootElement() const { return root_.get(); }

void WidgetsBinding::setHost(FrameHost* host) {
  host_ = host;
  if (host_ && scheduler_->hasScheduledFrame()) host_->scheduleFrame();
}

WidgetRef WidgetsBinding::wrapRoot(WidgetRef app) const {
  const double dpr = metrics_.devicePixelRatio > 0 ? metrics_.devicePixelRatio : 1.0;
  MediaQueryData data;
  data.size = {metrics_.physicalSize.width / dpr, metrics_.physicalSize.height / dpr};
  data.devicePixelRatio = dpr;
  data.padding = metrics_.padding;
  data.textScaler = TextScaler::linear(metrics_.textScaleFactor);
  data.platformBrightness = metrics_.platformBrightness;
  data.disableAnimations = metrics_.disableAnimations;
  data.highContrast = metrics_.highContrast;
  return std::make_shared<RootWidget>(renderView_.get(), make<MediaQuery>({.data = data, .child = std::move(app)}));
}

void WidgetsBinding::attachRootWidget(WidgetRef app) {
  app_ = std::move(app);
  WidgetRef root = wrapRoot(app_);
  if (!root_) {
    root_ = root->createElement();
    root_->setOwner(*buildOwner_);
    buildOwner_->buildScope(root_.get(), [&] { root_->mount(nullptr, Slot{}); });
  } else {
    buildOwner_->buildScope(root_.get(), [&] { root_->update(root); });
  }
  scheduler_->scheduleFrame();
}

void WidgetsBinding::runApp(WidgetRef app) {
  attachRootWidget(std::move(app));
  scheduler_->scheduleWarmUpFrame();
}

void WidgetsBinding::handleBeginFrame(Duration timeStamp) { scheduler_->handleBeginFrame(timeStamp); }
void WidgetsBinding::handleDrawFrame() { scheduler_->handleDrawFrame(); }

void WidgetsBinding::handleMetrics(const WindowMetrics& metrics) {
  if (metrics == metrics_) return;
  metrics_ = metrics;
  const double dpr = metrics_.devicePixelRatio > 0 ? metrics_.devicePixelRatio : 1.0;
  renderView_->setConfiguration({{metrics_.physicalSize.width / dpr, metrics_.physicalSize.height / dpr}, dpr});
  if (app_) attachRootWidget(app_);
  metricsNotifier_.notifyListeners();
  scheduler_->scheduleForcedFrame();
}

void WidgetsBinding::deferFirstFrame() { scheduler_->deferFirstFrame(); }
void WidgetsBinding::allowFirstFrame() { scheduler_->allowFirstFrame(); }
bool WidgetsBinding::sendFramesToEngine() const { return scheduler_->sendFramesToEngine(); }
void WidgetsBinding::addPostFrameCallback(std::function<void(Duration)> callback) {
  scheduler_->addPostFrameCallback(std::move(callback));
}
void WidgetsBinding::scheduleFrame() { scheduler_->scheduleFrame(); }

void WidgetsBinding::drawFrame() {
  FrameStats stats;
  buildOwner_->resetBuildCount();
  pipelineOwner_->resetStats();
  if (root_) buildOwner_->buildScope(root_.get());
  pipelineOwner_->flushLayout();
  pipelineOwner_->flushCompositingBits();
  pipelineOwner_->flushPaint();
  if (sendFramesToEngine()) {
    stats.composite = renderView_->compositeFrame();
    stats.composited = true;
    if (!stats.composite.damage.empty() || !scheduler_->firstFrameSent()) {
      cairo_surface_t* surface = renderView_->compositor().surface();
      if (host_ && surface) {
        host_->presentFrame(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                            stats.composite.damage);
      }
    }
    scheduler_->markFirstFrameSent();
    firstFrameRasterized_ = true;
  }
  pipelineOwner_->flushSemantics();
  buildOwner_->finalizeTree();
  stats.builds = buildOwner_->buildCount();
  stats.layouts = pipelineOwner_->stats().layouts;
  stats.paints = pipelineOwner_->stats().paints;
  stats.repaintedBoundaries = pipelineOwner_->stats().repaintedBoundaries;
  stats.layerUpdates = pipelineOwner_->stats().layerUpdates;
  lastFrame_ = std::move(stats);
}

BoxHitTestResult WidgetsBinding::hitTest(Offset position) {
  BoxHitTestResult result;
  renderView_->hitTestFromRoot(result, position);
  return result;
}

void WidgetsBinding::handlePointerEvent(const PointerEvent& event) {
  BoxHitTestResult result;
  auto down = std::find_if(pointersDown_.begin(), pointersDown_.end(),
                           [&](const auto& entry) { return entry.first == event.pointer; });
  switch (event.type) {
    case PointerEvent::Type::down:
    case PointerEvent::Type::panZoomStart:
    case PointerEvent::Type::hover:
    case PointerEvent::Type::scroll:
    case PointerEvent::Type::enter:
    case PointerEvent::Type::exit:
      result = hitTest(event.position);
      if (event.type == PointerEvent::Type::down || event.type == PointerEvent::Type::panZoomStart) {
        if (down != pointersDown_.end()) pointersDown_.erase(down);
        pointersDown_.emplace_back(event.pointer, result);
      }
      break;
    case PointerEvent::Type::move:
    case PointerEvent::Type::panZoomUpdate:
      if (down == pointersDown_.end()) return;
      result = down->second;
      break;
    case PointerEvent::Type::up:
    case PointerEvent::Type::cancel:
    case PointerEvent::Type::panZoomEnd:
      if (down == pointersDown_.end()) return;
      result = std::move(down->second);
      pointersDown_.erase(down);
      break;
  }
  for (const HitTestEntry& entry : result.path()) {
    if (entry.alive.expired()) continue;
    PointerEvent local = event;
    local.localPosition = entry.transform.transformPoint(event.position);
    entry.target->handleEvent(local, entry);
  }
  // Recognizers, the gesture arena, pointer signals and mouse regions see the event last.
  GestureBinding::instance().handleDispatchedEvent(event, result, [this](const std::string& cursor) {
    if (host_) host_->setCursor(cursor);
  });
  // A trackpad pan that no recognizer wanted scrolls like a wheel: widgets that know only
  // scroll signals still follow two-finger scrolling.
  if (event.type == PointerEvent::Type::panZoomUpdate && event.panDelta != Offset{} &&
      GestureBinding::instance().isUnclaimedPanZoom(event.pointer)) {
    PointerEvent scroll;
    scroll.type = PointerEvent::Type::scroll;
    scroll.pointer = event.pointer;
    scroll.kind = event.kind;
    scroll.timeStamp = event.timeStamp;
    scroll.position = event.position;
    scroll.modifiers = event.modifiers;
    scroll.scrollDelta = -event.panDelta;
    handlePointerEvent(scroll);
  }
}

}  // namespace ui
