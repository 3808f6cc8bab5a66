#include "toolkit/rendering/box.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include "toolkit/foundation/check.h"

namespace ui {

// ---- BoxConstraints --------------------------------------------------------------------------

BoxConstraints BoxConstraints::tightFor(std::optional<double> width, std::optional<double> height) {
  return {width.value_or(0), width.value_or(kInfinity), height.value_or(0), height.value_or(kInfinity)};
}

BoxConstraints BoxConstraints::tightForFinite(double width, double height) {
  return {width != kInfinity ? width : 0, width != kInfinity ? width : kInfinity, height != kInfinity ? height : 0,
          height != kInfinity ? height : kInfinity};
}

BoxConstraints BoxConstraints::expand(std::optional<double> width, std::optional<double> height) {
  return {width.value_or(kInfinity), width.value_or(kInfinity), height.value_or(kInfinity),
          height.value_or(kInfinity)};
}

double BoxConstraints::constrainWidth(double width) const { return std::clamp(width, minWidth, std::max(minWidth, maxWidth)); }
double BoxConstraints::constrainHeight(double height) const {
  return std::clamp(height, minHeight, std::max(minHeight, maxHeight));
}

Size BoxConstraints::constrainSizeAndAttemptToPreserveAspectRatio(Size size) const {
  if (isTight()) return smallest();
  double width = size.width, height = size.height;
  if (width <= 0 || height <= 0) return constrain(size);
  const double aspect = width / height;
  if (width > maxWidth) {
    width = maxWidth;
    height = width / aspect;
  }
  if (height > maxHeight) {
    height = maxHeight;
    width = height * aspect;
  }
  if (width < minWidth) {
    width = minWidth;
    height = width / aspect;
  }
  if (height < minHeight) {
    height = minHeight;
    width = height * aspect;
  }
  return constrain({width, height});
}

BoxConstraints BoxConstraints::deflate(const EdgeInsets& edges) const {
  const double h = edges.horizontal(), v = edges.vertical();
  const double deflatedMinWidth = std::max(0.0, minWidth - h);
  const double deflatedMinHeight = std::max(0.0, minHeight - v);
  return {deflatedMinWidth, std::max(deflatedMinWidth, maxWidth - h), deflatedMinHeight,
          std::max(deflatedMinHeight, maxHeight - v)};
}

BoxConstraints BoxConstraints::enforce(const BoxConstraints& o) const {
  return {std::clamp(minWidth, o.minWidth, o.maxWidth), std::clamp(maxWidth, o.minWidth, o.maxWidth),
          std::clamp(minHeight, o.minHeight, o.maxHeight), std::clamp(maxHeight, o.minHeight, o.maxHeight)};
}

BoxConstraints BoxConstraints::tighten(std::optional<double> width, std::optional<double> height) const {
  return {width ? std::clamp(*width, minWidth, maxWidth) : minWidth,
          width ? std::clamp(*width, minWidth, maxWidth) : maxWidth,
          height ? std::clamp(*height, minHeight, maxHeight) : minHeight,
          height ? std::clamp(*height, minHeight, maxHeight) : maxHeight};
}

bool BoxConstraints::operator<(const BoxConstraints& o) const {
  return std::tie(minWidth, maxWidth, minHeight, maxHeight) < std::tie(o.minWidth, o.maxWidth, o.minHeight, o.maxHeight);
}

std::string BoxConstraints::toString() const {
  std::ostringstream out;
  auto num = [](double v) {
    std::ostringstream s;
    if (v == kInfinity) {
      s << "Infinity";
    } else {
      s << v;
    }
    return s.str();
  };
  if (isTight()) {
    out << "BoxConstraints(w=" << num(minWidth) << ", h=" << num(minHeight) << ")";
  } else {
    out << "BoxConstraints(" << num(minWidth) << "<=w<=" << num(maxWidth) << ", " << num(minHeight)
        << "<=h<=" << num(maxHeight) << ")";
  }
  return out.str();
}

// ---- RenderBox -------------------------------------------------------------------------------

struct RenderBox::Caches {
  std::map<std::pair<int, double>, double> intrinsics;
  std::map<BoxConstraints, Size> dryLayout;
  std::map<int, std::optional<double>> baselines;
  bool empty() const { return intrinsics.empty() && dryLayout.empty() && baselines.empty(); }
};

RenderBox::RenderBox() = default;
RenderBox::~RenderBox() = default;

void RenderBox::layout(const BoxConstraints& constraints, bool parentUsesSize) {
  HF_DCHECK(constraints.isNormalized());
  layoutWith(constraints, parentUsesSize);
}

const BoxConstraints& RenderBox::constraints() const {
  HF_DCHECK(RenderObject::constraints() != nullptr);
  return *static_cast<const BoxConstraints*>(RenderObject::constraints());
}

void RenderBox::setSize(Size size) {
  size_ = size;
  hasSize_ = true;
}

std::unique_ptr<Constraints> RenderBox::copyConstraints(const Constraints& c) const {
  return std::make_unique<BoxConstraints>(static_cast<const BoxConstraints&>(c));
}

bool RenderBox::constraintsEqual(const Constraints& a, const Constraints& b) const {
  return static_cast<const BoxConstraints&>(a) == static_cast<const BoxConstraints&>(b);
}

bool RenderBox::clearCachedLayoutData() {
  if (!caches_ || caches_->empty()) return false;
  caches_->intrinsics.clear();
  caches_->dryLayout.clear();
  caches_->baselines.clear();
  return true;
}

void RenderBox::performResize() { setSize(computeDryLayout(constraints())); }

void RenderBox::performLayout() {
  // Boxes sized by their parent have nothing more to do; others must override.
  HF_DCHECK(sizedByParent());
}

Size RenderBox::computeDryLayout(const BoxConstraints&) const { return Size::zero(); }
double RenderBox::computeMinIntrinsicWidth(double) const { return 0; }
double RenderBox::computeMaxIntrinsicWidth(double) const { return 0; }
double RenderBox::computeMinIntrinsicHeight(double) const { return 0; }
double RenderBox::computeMaxIntrinsicHeight(double) const { return 0; }
std::optional<double> RenderBox::computeDistanceToActualBaseline(TextBaseline) const { return std::nullopt; }

#define HF_INTRINSIC(kindIndex, compute, arg)                           \
  if (!caches_) caches_ = std::make_unique<Caches>();                   \
  auto key = std::make_pair(kindIndex, arg);                            \
  auto found = caches_->intrinsics.find(key);                           \
  if (found != caches_->intrinsics.end()) return found->second;         \
  const double value = compute(arg);                                    \
  caches_->intrinsics[key] = value;                                     \
  return value

double RenderBox::getMinIntrinsicWidth(double height) const { HF_INTRINSIC(0, computeMinIntrinsicWidth, height); }
double RenderBox::getMaxIntrinsicWidth(double height) const { HF_INTRINSIC(1, computeMaxIntrinsicWidth, height); }
double RenderBox::getMinIntrinsicHeight(double width) const { HF_INTRINSIC(2, computeMinIntrinsicHeight, width); }
double RenderBox::getMaxIntrinsicHeight(double width) const { HF_INTRINSIC(3, computeMaxIntrinsicHeight, width); }
#undef HF_INTRINSIC

Size RenderBox::getDryLayout(const BoxConstraints& constraints) const {
  if (!caches_) caches_ = std::make_unique<Caches>();
  auto found = caches_->dryLayout.find(constraints);
  if (found != caches_->dryLayout.end()) return found->second;
  const Size size = computeDryLayout(constraints);
  caches_->dryLayout[constraints] = size;
  return size;
}

std::optional<double> RenderBox::getDistanceToBaseline(TextBaseline baseline, bool onlyReal) const {
  auto result = getDistanceToActualBaseline(baseline);
  if (!result && !onlyReal) return size_.height;
  return result;
}

std::optional<double> RenderBox::getDistanceToActualBaseline(TextBaseline baseline) const {
  if (!caches_) caches_ = std::make_unique<Caches>();
  auto found = caches_->baselines.find(int(baseline));
  if (found != caches_->baselines.end()) return found->second;
  auto value = computeDistanceToActualBaseline(baseline);
  caches_->baselines[int(baseline)] = value;
  return value;
}

std::optional<double> RenderBox::childBaseline(const RenderBox& child, TextBaseline baseline) {
  auto result = child.getDistanceToActualBaseline(baseline);
  if (result) *result += boxParentData(child).offset.dy;
  return result;
}

bool RenderBox::hitTest(BoxHitTestResult& result, Offset position) {
  if (Rect::fromOffsetSize({}, size_).contains(position)) {
    if (hitTestChildren(result, position) || hitTestSelf(position)) {
      result.add(*this, position);
      return true;
    }
  }
  return false;
}

bool RenderBox::hitTestSelf(Offset) const { return false; }
bool RenderBox::hitTestChildren(BoxHitTestResult&, Offset) { return false; }

void RenderBox::setupParentData(RenderObject& child) const {
  if (!dynamic_cast<BoxParentData*>(child.parentData())) setParentData(child, std::make_unique<BoxParentData>());
}

void RenderBox::applyPaintTransform(const RenderObject& child, Matrix4& transform) const {
  const auto* data = dynamic_cast<const BoxParentData*>(child.parentData());
  if (data && data->offset != Offset::zero()) transform = Matrix4::translationValues(data->offset.dx, data->offset.dy) * transform;
}

Offset RenderBox::localToGlobal(Offset point, const RenderObject* ancestor) const {
  return getTransformTo(ancestor).transformPoint(point);
}

Offset RenderBox::globalToLocal(Offset point, const RenderObject* ancestor) const {
  auto inverse = getTransformTo(ancestor).inverted();
  return inverse ? inverse->transformPoint(point) : Offset{};
}

std::string RenderBox::describe() const {
  std::ostringstream out;
  out << typeName();
  if (hasSize_) out << " size=" << size_.width << "x" << size_.height;
  return out.str();
}

// ---- RenderBoxWithChild ----------------------------------------------------------------------

RenderBoxWithChild::~RenderBoxWithChild() = default;

RenderBox* RenderBoxWithChild::setChild(std::unique_ptr<RenderBox> child) {
  if (child_) {
    dropChild(*child_);
    child_.reset();
  }
  child_ = std::move(child);
  if (child_) adoptChild(*child_);
  return child_.get();
}

std::unique_ptr<RenderBox> RenderBoxWithChild::takeChild() {
  if (!child_) return nullptr;
  dropChild(*child_);
  return std::move(child_);
}

RenderObject* RenderBoxWithChild::insertChild(std::unique_ptr<RenderObject> child, RenderObject*) {
  auto* box = dynamic_cast<RenderBox*>(child.get());
  HF_CHECK(box != nullptr);
  child.release();
  return setChild(std::unique_ptr<RenderBox>(box));
}

std::unique_ptr<RenderObject> RenderBoxWithChild::removeChild(RenderObject& child) {
  HF_DCHECK(&child == child_.get());
  (void)child;
  return takeChild();
}

void RenderBoxWithChild::moveChild(RenderObject&, RenderObject*) {}

void RenderBoxWithChild::visitChildren(const std::function<void(RenderObject&)>& visitor) const {
  if (child_) visitor(*child_);
}

// ---- RenderBoxContainer ----------------------------------------------------------------------

RenderBoxContainer::~RenderBoxContainer() = default;

std::size_t RenderBoxContainer::indexOf(const RenderObject& child) const {
  for (std::size_t i = children_.size(); i-- > 0;) {
    if (children_[i].get() == &child) return i;
  }
  HF_CHECK(false && "not a child of this render object");
  return 0;
}

RenderBox* RenderBoxContainer::add(std::unique_ptr<RenderBox> child) {
  return insert(std::move(child), lastChild());
}

RenderBox* RenderBoxContainer::insert(std::unique_ptr<RenderBox> child, RenderBox* after) {
  RenderBox* raw = child.get();
  const std::size_t at = after ? indexOf(*after) + 1 : 0;
  children_.insert(children_.begin() + std::ptrdiff_t(at), std::move(child));
  adoptChild(*raw);
  return raw;
}

std::unique_ptr<RenderBox> RenderBoxContainer::remove(RenderBox& child) {
  const std::size_t at = indexOf(child);
  std::unique_ptr<RenderBox> out = std::move(children_[at]);
  children_.erase(children_.begin() + std::ptrdiff_t(at));
  dropChild(*out);
  return out;
}

void RenderBoxContainer::move(RenderBox& child, RenderBox* after) {
  const std::size_t from = indexOf(child);
  std::unique_ptr<RenderBox> owned = std::move(children_[from]);
  children_.erase(children_.begin() + std::ptrdiff_t(from));
  const std::size_t at = after ? indexOf(*after) + 1 : 0;
  children_.insert(children_.begin() + std::ptrdiff_t(at), std::move(owned));
  markNeedsLayout();
  markNeedsSemanticsUpdate();
}

void RenderBoxContainer::removeAll() {
  while (!children_.empty()) remove(*children_.back());
}

RenderObject* RenderBoxContainer::insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) {
  auto* box = dynamic_cast<RenderBox*>(child.get());
  HF_CHECK(box != nullptr);
  child.release();
  return insert(std::unique_ptr<RenderBox>(box), static_cast<RenderBox*>(after));
}

std::unique_ptr<RenderObject> RenderBoxContainer::removeChild(RenderObject& child) {
  return remove(static_cast<RenderBox&>(child));
}

void RenderBoxContainer::moveChild(RenderObject& child, RenderObject* after) {
  move(static_cast<RenderBox&>(child), static_cast<RenderBox*>(after));
}

void RenderBoxContainer::visitChildren(const std::function<void(RenderObject&)>& visitor) const {
  for (const auto& child : children_) visitor(*child);
}

void RenderBoxContainer::defaultPaint(PaintingContext& context, Offset offset) {
  for (const auto& child : children_) context.paintChild(*child, boxParentData(*child).offset + offset);
}

bool RenderBoxContainer::defaultHitTestChildren(BoxHitTestResult& result, Offset position) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    RenderBox& child = **it;
    const bool hit = result.addWithPaintOffset(boxParentData(child).offset, position,
                                               [&child](BoxHitTestResult& r, Offset p) { return child.hitTest(r, p); });
    if (hit) return true;
  }
  return false;
}

std::optional<double> RenderBoxContainer::defaultComputeDistanceToFirstActualBaseline(TextBaseline baseline) const {
  for (const auto& child : children_) {
    if (auto result = childBaseline(*child, baseline)) return result;
  }
  return std::nullopt;
}

std::optional<double> RenderBoxContainer::defaultComputeDistanceToHighestActualBaseline(TextBaseline baseline) const {
  std::optional<double> result;
  for (const auto& child : children_) {
    if (auto candidate = childBaseline(*child, baseline)) result = result ? std::min(*result, *candidate) : *candidate;
  }
  return result;
}

}  // namespace ui
