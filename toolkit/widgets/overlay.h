// Overlay: a stack of independently managed entries (routes, popups, tooltips) drawn above one
// another. An entry builds its own widget and is rebuilt alone (markNeedsBuild); an opaque
// entry hides the entries below it, which stay mounted offstage (tickers muted) only when they
// ask to maintain their state. OverlayPortal shows a child of its own in the nearest overlay
// while its controller says so.
//
// Ownership: entries are shared (std::shared_ptr) between whoever created them and the overlay
// they are inserted in; an entry is in at most one overlay. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/rendering/layer.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class OverlayState;
namespace detail {
class OverlayEntryViewState;
}

class OverlayEntry : public std::enable_shared_from_this<OverlayEntry> {
 public:
  struct Props {
    std::function<WidgetRef(BuildContext&)> builder;
    bool opaque = false;         // hides every entry below
    bool maintainState = false;  // stays mounted (offstage) while hidden by an opaque entry
  };
  explicit OverlayEntry(Props props);
  ~OverlayEntry();
  OverlayEntry(const OverlayEntry&) = delete;
  OverlayEntry& operator=(const OverlayEntry&) = delete;
  static std::shared_ptr<OverlayEntry> create(Props props) { return std::make_shared<OverlayEntry>(std::move(props)); }

  bool opaque() const { return props_.opaque; }
  void setOpaque(bool value);         // the overlay rebuilds
  bool maintainState() const { return props_.maintainState; }
  void setMaintainState(bool value);  // the overlay rebuilds
  // The overlay this entry is inserted in, or null.
  OverlayState* overlay() const { return overlay_; }
  // Whether the entry's widget is in the tree (it may be offstage).
  bool mounted() const { return view_ != nullptr; }
  // Rebuilds this entry's widget in the next frame (nothing while not mounted).
  void markNeedsBuild();
  // Takes the entry out of its overlay. Precondition: inserted.
  void remove();

 private:
  friend class OverlayState;
  friend class detail::OverlayEntryViewState;
  Props props_;
  OverlayState* overlay_ = nullptr;
  detail::OverlayEntryViewState* view_ = nullptr;
  std::shared_ptr<GlobalKey> key_ = GlobalKey::create();
};

using OverlayEntryRef = std::shared_ptr<OverlayEntry>;

class Overlay final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    std::vector<OverlayEntryRef> initialEntries;  // inserted when the state is created
    Clip clipBehavior = Clip::hardEdge;
  };
  explicit Overlay(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

  // The nearest overlay above `context` (the outermost with rootOverlay), or null.
  static OverlayState* maybeOf(BuildContext& context, bool rootOverlay = false);
  // The same; a broken contract without an overlay above.
  static OverlayState& of(BuildContext& context, bool rootOverlay = false);

 private:
  Props props_;
};

class OverlayState final : public StateOf<Overlay> {
 public:
  // Bottom first.
  const std::vector<OverlayEntryRef>& entries() const { return entries_; }
  // Inserts `entry` directly below `below` or above `above` (at most one given); at the top
  // when neither is. Precondition: the entry is in no overlay.
  void insert(OverlayEntryRef entry, const OverlayEntry* below = nullptr, const OverlayEntry* above = nullptr);
  void insertAll(const std::vector<OverlayEntryRef>& entries, const OverlayEntry* below = nullptr,
                 const OverlayEntry* above = nullptr);
  // Puts this overlay's entries in the order of `newEntries` (bottom first): entries missing
  // from it are removed, new ones inserted; existing entries keep their states.
  void rearrange(const std::vector<OverlayEntryRef>& newEntries);
  // Whether `entry` is drawn (not hidden behind an opaque entry above).
  bool isOnstage(const OverlayEntry& entry) const;

  void initState() override;
  void dispose() noexcept override;
  WidgetRef build(BuildContext& context) override;

 private:
  friend class OverlayEntry;
  void removeEntry(OverlayEntry& entry);
  void changed();
  std::vector<OverlayEntryRef> entries_;
};

// Shows and hides an OverlayPortal's overlay child. Owned by the caller; attached to at most
// one portal at a time. The showing flag is kept while no portal is attached.
class OverlayPortalController {
 public:
  OverlayPortalController() = default;
  OverlayPortalController(const OverlayPortalController&) = delete;
  OverlayPortalController& operator=(const OverlayPortalController&) = delete;
  ~OverlayPortalController();
  void show();
  void hide();
  void toggle() { isShowing() ? hide() : show(); }
  bool isShowing() const { return showing_; }

 private:
  friend class OverlayPortalState;
  void update();
  bool showing_ = false;
  class OverlayPortalState* portal_ = nullptr;
};

// Builds `child` in place and, while `controller` shows, `overlayChildBuilder` in an entry on
// top of the nearest overlay (the root overlay with rootOverlay). The overlay child is rebuilt
// whenever the portal is; it is laid out by the overlay (tight to its size) and usually
// positions itself with a CompositedTransformFollower.
class OverlayPortal final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    OverlayPortalController* controller = nullptr;  // required; not owned
    std::function<WidgetRef(BuildContext&)> overlayChildBuilder;
    bool rootOverlay = false;
    WidgetRef child;
  };
  explicit OverlayPortal(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

class OverlayPortalState final : public StateOf<OverlayPortal> {
 public:
  void initState() override;
  void didUpdateWidget(const OverlayPortal& oldWidget) override;
  void dispose() noexcept override;
  WidgetRef build(BuildContext& context) override;

 private:
  friend class OverlayPortalController;
  void sync();
  void attachController(OverlayPortalController* controller);
  OverlayPortalController* controller_ = nullptr;  // cleared when the controller goes first
  OverlayEntryRef entry_;
};

}  // namespace ui
