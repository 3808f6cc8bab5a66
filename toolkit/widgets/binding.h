// WidgetsBinding: joins the scheduler, the build owner, the render pipeline and the view to a
// frame host (the embedder, a headless vsync timer or the widget tester). One per process (tests
// make one per test); loop thread only.
//
// A frame: transient callbacks (animations), then build, layout, compositing bits, paint,
// composite (only when frames may be sent: see the first-frame deferral), semantics, then
// post-frame callbacks and the unmounting of elements that left the tree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/rendering/hit_test.h"
#include "toolkit/rendering/layer.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class BuildOwner;
class PipelineOwner;
class RenderView;
class Scheduler;
struct MediaQueryData;

enum class Brightness { light, dark };

// Where frames go and come from.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  // Asks for one frame (the host calls WidgetsBinding::handleBeginFrame/handleDrawFrame).
  virtual void scheduleFrame() = 0;
  // A composited frame: premultiplied ARGB32 pixels; only `damage` changed.
  virtual void presentFrame(const std::uint8_t* pixels, int width, int height, int stride,
                            const std::vector<DeviceRect>& damage) = 0;
  virtual void setCursor(const std::string& name) { (void)name; }
};

// Frames driven by a timer on the event loop at `interval` (a headless vsync); presented frames
// are counted and the last damage kept.
class HeadlessFrameHost final : public FrameHost {
 public:
  explicit HeadlessFrameHost(Duration interval = Duration(16667));
  ~HeadlessFrameHost() override;
  void scheduleFrame() override;
  void presentFrame(const std::uint8_t* pixels, int width, int height, int stride,
                    const std::vector<DeviceRect>& damage) override;
  int presentedFrames() const { return presented_; }
  const std::vector<DeviceRect>& lastDamage() const { return lastDamage_; }

 private:
  Duration interval_;
  std::uint64_t timer_ = 0;
  int presented_ = 0;
  std::vector<DeviceRect> lastDamage_;
};

// The platform values MediaQuery shows.
struct WindowMetrics {
  Size physicalSize;            // device pixels
  double devicePixelRatio = 1.0;
  EdgeInsets padding;           // logical
  double textScaleFactor = 1.0;
  Brightness platformBrightness = Brightness::light;
  bool disableAnimations = false;  // the user asked for reduced motion
  bool highContrast = false;
  bool operator==(const WindowMetrics&) const = default;
};

struct FrameStats {
  int builds = 0;
  int layouts = 0;
  int paints = 0;
  int repaintedBoundaries = 0;
  int layerUpdates = 0;
  bool composited = false;
  CompositeStats composite;
};

class WidgetsBinding {
 public:
  WidgetsBinding();
  ~WidgetsBinding();
  WidgetsBinding(const WidgetsBinding&) = delete;
  WidgetsBinding& operator=(const WidgetsBinding&) = delete;

  static WidgetsBinding& instance();
  static WidgetsBinding* instanceOrNull();

  Scheduler& scheduler() { return *scheduler_; }
  BuildOwner& buildOwner() { return *buildOwner_; }
  PipelineOwner& pipelineOwner() { return *pipelineOwner_; }
  RenderView& renderView() { return *renderView_; }
  Element* rootElement() const;

  // Not owned; frames go nowhere (but are still produced on request) while null.
  void setHost(FrameHost* host);

  // Shows `app` as the root (wrapped in a MediaQuery of the metrics) and schedules a warm-up
  // frame.
  void runApp(WidgetRef app);
  // Replaces the root widget without scheduling a warm-up frame.
  void attachRootWidget(WidgetRef app);

  // ---- From the host ----
  void handleBeginFrame(Duration timeStamp);
  void handleDrawFrame();
  void handleMetrics(const WindowMetrics& metrics);
  // Hit tests downs, hovers and scrolls; moves and ups go to the targets of their down.
  void handlePointerEvent(const PointerEvent& event);
  const WindowMetrics& metrics() const { return metrics_; }
  // Notifies when the metrics change.
  Listenable& metricsNotifier() { return metricsNotifier_; }

  // ---- First frame ----
  void deferFirstFrame();
  void allowFirstFrame();
  bool sendFramesToEngine() const;
  bool firstFrameRasterized() const { return firstFrameRasterized_; }

  void addPostFrameCallback(std::function<void(Duration)> callback);
  void scheduleFrame();
  // What the last frame did.
  const FrameStats& lastFrameStats() const { return lastFrame_; }
  // Hit tests the view at `position` (logical).
  BoxHitTestResult hitTest(Offset position);

 private:
  void drawFrame();
  WidgetRef wrapRoot(WidgetRef app) const;

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<PipelineOwner> pipelineOwner_;
  std::unique_ptr<BuildOwner> buildOwner_;
  std::unique_ptr<RenderView> renderView_;
  std::unique_ptr<Element> root_;
  WidgetRef app_;
  FrameHost* host_ = nullptr;
  WindowMetrics metrics_;
  ChangeNotifier metricsNotifier_;
  bool firstFrameRasterized_ = false;
  FrameStats lastFrame_;
  std::vector<std::pair<int, BoxHitTestResult>> pointersDown_;
};

}  // namespace ui
