// An RAII handle for a registered listener: destroying (or resetting) it removes the
// listener. Move-only; an empty Subscription does nothing.
#pragma once

#include <functional>
#include <utility>

namespace ui {

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  // Removes the listener now; later calls do nothing.
  void reset() noexcept {
    if (auto remove = std::exchange(remove_, nullptr)) remove();
  }
  // Forgets the listener without removing it (it then lives as long as its source).
  void release() noexcept { remove_ = nullptr; }
  explicit operator bool() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

}  // namespace ui
