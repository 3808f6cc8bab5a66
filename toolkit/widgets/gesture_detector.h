// Widgets that turn pointer events into gestures.
//
// RawGestureDetector keeps one recognizer per factory type for as long as it lives (its State
// owns them and disposes them), reconfigures them when the widget changes and offers each down
// (and each trackpad pan/zoom start) that hits it to all of them. GestureDetector builds the usual recognizers from callbacks;
// custom recognizers go through RawGestureDetector. PointerSignalListener hands scroll signals
// to the one receiver the pointer-signal resolver picks. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <typeindex>
#include <vector>

#include "toolkit/gestures/drag.h"
#include "toolkit/gestures/recognizer.h"
#include "toolkit/gestures/tap.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/widgets/framework.h"

namespace ui {

// Makes and configures recognizers of one type.
class GestureRecognizerFactory {
 public:
  virtual ~GestureRecognizerFactory() = default;
  virtual std::type_index type() const = 0;
  virtual std::unique_ptr<GestureRecognizer> create() const = 0;
  // Sets callbacks and options on `recognizer` (made by create()).
  virtual void configure(GestureRecognizer& recognizer) const = 0;
};

template <class R>
class GestureRecognizerFactoryWithHandlers final : public GestureRecognizerFactory {
 public:
  GestureRecognizerFactoryWithHandlers(std::function<std::unique_ptr<R>()> constructor, std::function<void(R&)> initializer)
      : constructor_(std::move(constructor)), initializer_(std::move(initializer)) {}
  std::type_index type() const override { return typeid(R); }
  std::unique_ptr<GestureRecognizer> create() const override { return constructor_(); }
  void configure(GestureRecognizer& recognizer) const override { initializer_(static_cast<R&>(recognizer)); }

 private:
  std::function<std::unique_ptr<R>()> constructor_;
  std::function<void(R&)> initializer_;
};

using GestureFactories = std::vector<std::shared_ptr<const GestureRecognizerFactory>>;

class RawGestureDetector final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    GestureFactories gestures;
    // Default: deferToChild with a child, translucent without.
    std::optional<HitTestBehavior> behavior;
    WidgetRef child;
  };
  explicit RawGestureDetector(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

class GestureDetector final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    std::function<void(const TapDownDetails&)> onTapDown;
    std::function<void(const TapUpDetails&)> onTapUp;
    std::function<void()> onTap;
    std::function<void()> onTapCancel;
    std::function<void(const TapDownDetails&)> onSecondaryTapDown;
    std::function<void(const TapUpDetails&)> onSecondaryTapUp;
    std::function<void()> onSecondaryTap;
    std::function<void()> onSecondaryTapCancel;
    std::function<void(const TapDownDetails&)> onTertiaryTapDown;
    std::function<void(const TapUpDetails&)> onTertiaryTapUp;
    std::function<void()> onTertiaryTap;
    std::function<void()> onTertiaryTapCancel;
    std::function<void(const TapDownDetails&)> onDoubleTapDown;
    std::function<void()> onDoubleTap;
    std::function<void()> onDoubleTapCancel;
    std::function<void(const TapDownDetails&)> onLongPressDown;
    std::function<void()> onLongPressCancel;
    std::function<void()> onLongPress;
    std::function<void(const LongPressStartDetails&)> onLongPressStart;
    std::function<void(const LongPressMoveUpdateDetails&)> onLongPressMoveUpdate;
    std::function<void(const LongPressEndDetails&)> onLongPressEnd;
    std::function<void()> onLongPressUp;
    std::function<void(const DragDownDetails&)> onVerticalDragDown;
    std::function<void(const DragStartDetails&)> onVerticalDragStart;
    std::function<void(const DragUpdateDetails&)> onVerticalDragUpdate;
    std::function<void(const DragEndDetails&)> onVerticalDragEnd;
    std::function<void()> onVerticalDragCancel;
    std::function<void(const DragDownDetails&)> onHorizontalDragDown;
    std::function<void(const DragStartDetails&)> onHorizontalDragStart;
    std::function<void(const DragUpdateDetails&)> onHorizontalDragUpdate;
    std::function<void(const DragEndDetails&)> onHorizontalDragEnd;
    std::function<void()> onHorizontalDragCancel;
    std::function<void(const DragDownDetails&)> onPanDown;
    std::function<void(const DragStartDetails&)> onPanStart;
    std::function<void(const DragUpdateDetails&)> onPanUpdate;
    std::function<void(const DragEndDetails&)> onPanEnd;
    std::function<void()> onPanCancel;
    std::function<void(const ScaleStartDetails&)> onScaleStart;
    std::function<void(const ScaleUpdateDetails&)> onScaleUpdate;
    std::function<void(const ScaleEndDetails&)> onScaleEnd;
    std::optional<HitTestBehavior> behavior;
    DragStartBehavior dragStartBehavior = DragStartBehavior::start;
    // Devices the recognizers accept (all when empty).
    std::set<PointerDeviceKind> supportedDevices;
    WidgetRef child;
  };
  explicit GestureDetector(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

// Reports pointer signals (scroll wheel, trackpad scroll) that hit its child. With `claim`
// (the default) it registers with the pointer-signal resolver, so that of nested listeners
// only the deepest receives each signal.
class PointerSignalListener final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    std::function<void(const PointerEvent&)> onPointerSignal;
    bool claim = true;
    HitTestBehavior behavior = HitTestBehavior::deferToChild;
    WidgetRef child;
  };
  explicit PointerSignalListener(Props p) : SingleChildRenderObjectWidget(p.key, p.child), props_(std::move(p)) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  Props props_;
};

}  // namespace ui
