// Identities for widgets: an element is reused for a new widget only when their keys are
// equal. Keys are immutable; compare them with keyEquals (null-safe) or operator==.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <typeinfo>

namespace ui {

class Key {
 public:
  virtual ~Key() = default;

  // Equal when both are of the same dynamic type and their values are equal.
  bool operator==(const Key& other) const {
    return typeid(*this) == typeid(other) && equals(other);
  }
  virtual std::size_t hash() const = 0;

 protected:
  Key() = default;
  Key(const Key&) = default;
  Key& operator=(const Key&) = default;
  // Precondition: `other` has this object's dynamic type.
  virtual bool equals(const Key& other) const = 0;
};

// Null-safe: two null keys are equal; a null key equals no key.
bool keyEquals(const Key* a, const Key* b);

struct KeyHash {
  std::size_t operator()(const Key& key) const { return key.hash(); }
};

namespace detail {
std::size_t combineKeyHash(const std::type_info& type, std::size_t valueHash);
}  // namespace detail

// A key identified by a value; T needs == and std::hash.
template <class T>
class ValueKey final : public Key {
 public:
  explicit ValueKey(T value) : value_(std::move(value)) {}
  const T& value() const { return value_; }
  std::size_t hash() const override {
    return detail::combineKeyHash(typeid(*this), std::hash<T>{}(value_));
  }

 protected:
  bool equals(const Key& other) const override {
    return static_cast<const ValueKey&>(other).value_ == value_;
  }

 private:
  T value_;
};

ValueKey(const char*) -> ValueKey<std::string>;

// A key identified by the address of an object (never dereferenced).
class ObjectKey final : public Key {
 public:
  explicit ObjectKey(const void* object) : object_(object) {}
  const void* object() const { return object_; }
  std::size_t hash() const override;

 protected:
  bool equals(const Key& other) const override;

 private:
  const void* object_;
};

// A key equal only to itself. Not copyable: a copy would be a different key.
class UniqueKey final : public Key {
 public:
  UniqueKey() = default;
  UniqueKey(const UniqueKey&) = delete;
  UniqueKey& operator=(const UniqueKey&) = delete;
  std::size_t hash() const override;

 protected:
  bool equals(const Key& other) const override;
};

}  // namespace ui
