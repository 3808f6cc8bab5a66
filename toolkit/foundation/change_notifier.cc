#include "toolkit/foundation/change_notifier.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <string>

#include "toolkit/foundation/check.h"
#include "toolkit/foundation/log.h"

namespace ui {
namespace detail {

// The listeners of one notifier, shared with its subscriptions through weak references.
// Entries are only erased when no notification is running, so a listener (and the
// std::function being called) is never destroyed under a running notification; a deque
// keeps references to entries stable while listeners are appended.
class ListenerList {
 public:
  std::uint64_t add(std::function<void()> fn) {
    entries_.push_back({nextId_, std::move(fn), false});
    ++live_;
    return nextId_++;
  }

  void remove(std::uint64_t id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id != id || it->removed) continue;
      --live_;
      if (depth_ > 0) {
        it->removed = true;
      } else {
        entries_.erase(it);
      }
      return;
    }
  }

  void removeAll() {
    if (depth_ > 0) {
      for (auto& entry : entries_) entry.removed = true;
    } else {
      entries_.clear();
    }
    live_ = 0;
  }

  void notify() {
    const std::size_t count = entries_.size();  // listeners added now wait for the next round
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
      Entry& entry = entries_[i];
      if (entry.removed) continue;
      try {
        entry.fn();
      } catch (...) {
        reportListenerError(std::current_exception());
      }
    }
    if (--depth_ == 0) compact();
  }

  bool empty() const { return live_ == 0; }
  bool disposed = false;

 private:
  struct Entry {
    std::uint64_t id;
    std::function<void()> fn;
    bool removed;
  };

  void compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::deque<Entry> entries_;
  std::uint64_t nextId_ = 1;
  std::size_t live_ = 0;
  int depth_ = 0;
};

}  // namespace detail

namespace {

void defaultListenerErrorHandler(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    logTagged("listener", std::string("exception thrown by a listener: ") + e.what());
  } catch (...) {
    logTagged("listener", "unknown exception thrown by a listener");
  }
}

ListenerErrorHandler& errorHandler() {
  static ListenerErrorHandler handler;
  return handler;
}

class MergedListenable final : public Listenable {
 public:
  explicit MergedListenable(std::vector<Listenable*> children) : children_(std::move(children)) {}

  Subscription addListener(std::function<void()> listener) override {
    auto shared = std::make_shared<std::function<void()>>(std::move(listener));
    auto subscriptions = std::make_shared<std::vector<Subscription>>();
    for (Listenable* child : children_) {
      if (child != nullptr) subscriptions->push_back(child->addListener([shared] { (*shared)(); }));
    }
    return Subscription([subscriptions] { subscriptions->clear(); });
  }

 private:
  std::vector<Listenable*> children_;
};

}  // namespace

std::unique_ptr<Listenable> Listenable::merge(std::vector<Listenable*> listenables) {
  return std::make_unique<MergedListenable>(std::move(listenables));
}

void reportListenerError(std::exception_ptr error) {
  if (const auto& handler = errorHandler()) {
    handler(std::move(error));
  } else {
    defaultListenerErrorHandler(std::move(error));
  }
}

ListenerErrorHandler setListenerErrorHandler(ListenerErrorHandler handler) {
  return std::exchange(errorHandler(), std::move(handler));
}

ChangeNotifier::ChangeNotifier() : listeners_(std::make_shared<detail::ListenerList>()) {}

ChangeNotifier::~ChangeNotifier() { listeners_->removeAll(); }

Subscription ChangeNotifier::addListener(std::function<void()> listener) {
  HF_DCHECK(!listeners_->disposed);
  if (listeners_->disposed) return Subscription();
  const std::uint64_t id = listeners_->add(std::move(listener));
  std::weak_ptr<detail::ListenerList> weak = listeners_;
  return Subscription([weak, id] {
    if (auto list = weak.lock()) list->remove(id);
  });
}

void ChangeNotifier::notifyListeners() {
  if (listeners_->disposed) return;
  // Keeps the list alive even if a listener destroys this notifier.
  const std::shared_ptr<detail::ListenerList> list = listeners_;
  list->notify();
}

bool ChangeNotifier::hasListeners() const { return !listeners_->empty(); }

void ChangeNotifier::dispose() noexcept {
  listeners_->disposed = true;
  listeners_->removeAll();
}

bool ChangeNotifier::disposed() const { return listeners_->disposed; }

}  // namespace ui
