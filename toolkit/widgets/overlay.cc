#include "toolkit/widgets/overlay.h"

#include <algorithm>

#include "toolkit/foundation/check.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/ticker_provider.h"

namespace ui {

namespace detail {

// The widget of one entry; its state is the entry's handle on the tree.
class OverlayEntryView final : public StatefulWidget {
 public:
  explicit OverlayEntryView(OverlayEntryRef entry) : entry_(std::move(entry)) {}
  const OverlayEntryRef& entry() const { return entry_; }
  std::unique_ptr<State> createState() const override;

 private:
  OverlayEntryRef entry_;
};

class OverlayEntryViewState final : public StateOf<OverlayEntryView> {
 public:
  void initState() override { attach(widget().entry().get()); }
  void didUpdateWidget(const OverlayEntryView& old) override {
    if (old.entry() != widget().entry()) {
      detach();
      attach(widget().entry().get());
    }
  }
  void dispose() noexcept override { detach(); }
  WidgetRef build(BuildContext& context) override {
    const auto& builder = widget().entry()->props_.builder;
    WidgetRef built = builder ? builder(context) : nullptr;
    return built ? built : make<SizedBox>({});
  }
  void rebuild() { setState(); }

 private:
  void attach(OverlayEntry* entry) {
    entry_ = entry;
    entry_->view_ = this;
  }
  void detach() {
    if (entry_ && entry_->view_ == this) entry_->view_ = nullptr;
    entry_ = nullptr;
  }
  OverlayEntry* entry_ = nullptr;
};

std::unique_ptr<State> OverlayEntryView::createState() const { return std::make_unique<OverlayEntryViewState>(); }

}  // namespace detail

// ---- OverlayEntry ----------------------------------------------------------------------------

OverlayEntry::OverlayEntry(Props props) : props_(std::move(props)) {}

OverlayEntry::~OverlayEntry() {
  if (view_) view_ = nullptr;
}

void OverlayEntry::setOpaque(bool value) {
  if (props_.opaque == value) return;
  props_.opaque = value;
  if (overlay_) overlay_->changed();
}

void OverlayEntry::setMaintainState(bool value) {
  if (props_.maintainState == value) return;
  props_.maintainState = value;
  if (overlay_) overlay_->changed();
}

void OverlayEntry::markNeedsBuild() {
  if (view_) view_->rebuild();
}

void OverlayEntry::remove() {
  HF_DCHECK(overlay_ != nullptr);
  if (overlay_) overlay_->removeEntry(*this);
}

// ---- Overlay ---------------------------------------------------------------------------------

std::unique_ptr<State> Overlay::createState() const { return std::make_unique<OverlayState>(); }

OverlayState* Overlay::maybeOf(BuildContext& context, bool rootOverlay) {
  OverlayState* found = nullptr;
  context.visitAncestorElements([&](Element& element) {
    auto* stateful = dynamic_cast<StatefulElement*>(&element);
    if (stateful) {
      if (auto* overlay = dynamic_cast<OverlayState*>(&stateful->state())) {
        found = overlay;
        if (!rootOverlay) return false;
      }
    }
    return true;
  });
  return found;
}

OverlayState& Overlay::of(BuildContext& context, bool rootOverlay) {
  OverlayState* overlay = maybeOf(context, rootOverlay);
  HF_DCHECK(overlay != nullptr);  // no Overlay above this context
  return *overlay;
}

void OverlayState::initState() { insertAll(widget().props().initialEntries); }

void OverlayState::dispose() noexcept {
  for (auto& entry : entries_) entry->overlay_ = nullptr;
  entries_.clear();
}

void OverlayState::changed() {
  if (mounted()) setState();
}

void OverlayState::insert(OverlayEntryRef entry, const OverlayEntry* below, const OverlayEntry* above) {
  insertAll({std::move(entry)}, below, above);
}

void OverlayState::insertAll(const std::vector<OverlayEntryRef>& entries, const OverlayEntry* below,
                             const OverlayEntry* above) {
  HF_DCHECK(below == nullptr || above == nullptr);
  if (entries.empty()) return;
  auto at = entries_.end();
  auto find = [&](const OverlayEntry* e) {
    return std::find_if(entries_.begin(), entries_.end(), [e](const OverlayEntryRef& r) { return r.get() == e; });
  };
  if (below) {
    at = find(below);
    HF_DCHECK(at != entries_.end());
  } else if (above) {
    at = find(above);
    HF_DCHECK(at != entries_.end());
    if (at != entries_.end()) ++at;
  }
  for (const auto& entry : entries) {
    HF_DCHECK(entry && entry->overlay_ == nullptr);
    entry->overlay_ = this;
  }
  entries_.insert(at, entries.begin(), entries.end());
  changed();
}

void OverlayState::rearrange(const std::vector<OverlayEntryRef>& newEntries) {
  for (auto& old : entries_) {
    if (std::find(newEntries.begin(), newEntries.end(), old) == newEntries.end()) old->overlay_ = nullptr;
  }
  for (const auto& entry : newEntries) {
    HF_DCHECK(entry->overlay_ == nullptr || entry->overlay_ == this);
    entry->overlay_ = this;
  }
  entries_ = newEntries;
  changed();
}

void OverlayState::removeEntry(OverlayEntry& entry) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const OverlayEntryRef& r) { return r.get() == &entry; });
  if (it == entries_.end()) return;
  // Keep the entry alive until the erase is done: the list may hold its last reference.
  const OverlayEntryRef keep = *it;
  entries_.erase(it);
  keep->overlay_ = nullptr;
  changed();
}

bool OverlayState::isOnstage(const OverlayEntry& entry) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->get() == &entry) return true;
    if ((*it)->opaque()) return false;
  }
  return false;
}

WidgetRef OverlayState::build(BuildContext&) {
  // Every entry keeps one wrapper shape keyed by the entry, so hiding, showing and reordering
  // keep its element (and state); hidden entries that do not maintain state are left out.
  std::vector<WidgetRef> children;
  children.reserve(entries_.size());
  bool onstage = true;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    const OverlayEntryRef& entry = *it;
    if (onstage || entry->maintainState()) {
      children.push_back(make<TickerMode>({
          .key = entry->key_,
          .enabled = onstage,
          .child = make<Offstage>({.offstage = !onstage, .child = std::make_shared<detail::OverlayEntryView>(entry)}),
      }));
    }
    if (entry->opaque()) onstage = false;
  }
  std::reverse(children.begin(), children.end());
  return make<Stack>({.fit = StackFit::expand, .clipBehavior = widget().props().clipBehavior, .children = std::move(children)});
}

// ---- OverlayPortal ---------------------------------------------------------------------------

OverlayPortalController::~OverlayPortalController() {
  if (portal_) portal_->controller_ = nullptr;
}

void OverlayPortalController::show() {
  if (showing_) return;
  showing_ = true;
  update();
}

void OverlayPortalController::hide() {
  if (!showing_) return;
  showing_ = false;
  update();
}

void OverlayPortalController::update() {
  if (portal_) portal_->sync();
}

std::unique_ptr<State> OverlayPortal::createState() const { return std::make_unique<OverlayPortalState>(); }

void OverlayPortalState::initState() {
  HF_DCHECK(widget().props().controller != nullptr);
  attachController(widget().props().controller);
  sync();
}

void OverlayPortalState::attachController(OverlayPortalController* controller) {
  if (controller_ == controller) return;
  if (controller_ && controller_->portal_ == this) controller_->portal_ = nullptr;
  controller_ = controller;
  if (controller_) controller_->portal_ = this;
}

void OverlayPortalState::didUpdateWidget(const OverlayPortal& old) {
  if (old.props().controller != widget().props().controller) {
    attachController(widget().props().controller);
    sync();
  }
  if (entry_) entry_->markNeedsBuild();
}

void OverlayPortalState::dispose() noexcept {
  attachController(nullptr);
  if (entry_ && entry_->overlay()) entry_->remove();
  entry_.reset();
}

void OverlayPortalState::sync() {
  const bool showing = controller_ && controller_->isShowing();
  if (showing && !entry_) {
    OverlayState* overlay = Overlay::maybeOf(context(), widget().props().rootOverlay);
    HF_DCHECK(overlay != nullptr);  // an OverlayPortal needs an Overlay above it
    if (!overlay) return;
    entry_ = OverlayEntry::create({.builder = [this](BuildContext& ctx) -> WidgetRef {
      const auto& builder = widget().props().overlayChildBuilder;
      return builder ? builder(ctx) : nullptr;
    }});
    overlay->insert(entry_);
  } else if (!showing && entry_) {
    if (entry_->overlay()) entry_->remove();
    entry_.reset();
  }
}

WidgetRef OverlayPortalState::build(BuildContext&) {
  if (entry_) entry_->markNeedsBuild();
  return widget().props().child ? widget().props().child : make<SizedBox>({});
}

}  // namespace ui
