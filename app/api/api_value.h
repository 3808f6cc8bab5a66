// A decoded API value of any type, shared without copying: what the read cache holds and what
// the request core hands between its untyped core and the typed entry points.
#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

namespace hf {

class ApiValue {
 public:
  ApiValue() = default;

  template <class T>
  static ApiValue of(T value) {
    return ApiValue(std::make_shared<const T>(std::move(value)), typeid(T));
  }
  template <class T>
  static ApiValue share(std::shared_ptr<const T> value) {
    return ApiValue(std::move(value), typeid(T));
  }

  bool holds(const std::type_info& type) const { return type_ && *type_ == type; }
  // The value as T; throws std::bad_cast when it holds another type (a read of one key with
  // two result types).
  template <class T>
  const T& as() const {
    if (!holds(typeid(T))) throw std::bad_cast();
    return *static_cast<const T*>(value_.get());
  }

 private:
  ApiValue(std::shared_ptr<const void> value, const std::type_info& type)
      : value_(std::move(value)), type_(&type) {}

  std::shared_ptr<const void> value_;
  const std::type_info* type_ = nullptr;
};

}  // namespace hf
