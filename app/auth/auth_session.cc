#include "app/auth/auth_session.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "toolkit/services/platform_channel.h"

namespace hf {

SecureTokenStore::SecureTokenStore(ui::PlatformMessenger* messenger) : messenger_(messenger) {}

ui::Future<std::optional<std::string>> SecureTokenStore::read() const {
  ui::MethodChannel channel(kChannel, messenger_);
  return channel.invokeMethod("read", ui::Json{{"key", kTokenKey}})
      .then([](const ui::Json& value) -> std::optional<std::string> {
        if (!value.is_string()) return std::nullopt;
        return value.get<std::string>();
      });
}

ui::Future<void> SecureTokenStore::write(std::string token) const {
  ui::MethodChannel channel(kChannel, messenger_);
  return channel.invokeMethod("write", ui::Json{{"key", kTokenKey}, {"value", std::move(token)}})
      .then([](const ui::Json&) {});
}

ui::Future<void> SecureTokenStore::remove() const {
  ui::MethodChannel channel(kChannel, messenger_);
  return channel.invokeMethod("delete", ui::Json{{"key", kTokenKey}}).then([](const ui::Json&) {});
}

std::shared_ptr<AuthSession> AuthSession::create(SecureTokenStore store) {
  return std::shared_ptr<AuthSession>(new AuthSession(store));
}

AuthSession::AuthSession(SecureTokenStore store) : store_(store) {}

void AuthSession::setIdentity(std::optional<std::string> userId,
                              std::optional<std::string> country) {
  userId_ = std::move(userId);
  country_ = std::move(country);
}

ui::Future<void> AuthSession::setToken(std::string token) {
  userId_.reset();
  country_.reset();
  token_ = token;
  ++generation_;
  return store_.write(std::move(token));
}

ui::Future<void> AuthSession::clearToken() {
  userId_.reset();
  country_.reset();
  token_.reset();
  ++generation_;
  return store_.remove().catchError([](std::exception_ptr) {});
}

ui::Future<std::optional<std::string>> AuthSession::loadStoredToken() {
  const std::int64_t startedAt = generation_;
  std::weak_ptr<AuthSession> weak = weak_from_this();
  return store_.read()
      .catchError([](std::exception_ptr) { return std::optional<std::string>(); })
      .then([weak, startedAt](const std::optional<std::string>& stored) {
        auto self = weak.lock();
        if (!self || self->generation_ != startedAt) return self ? self->token_ : stored;
        self->token_ = stored;
        return stored;
      });
}

SessionSnapshot AuthSession::snapshot() const {
  SessionSnapshot snapshot;
  if (hasToken()) snapshot.token = token_;
  snapshot.generation = generation_;
  snapshot.userId = userId_;
  snapshot.country = country_;
  return snapshot;
}

std::shared_ptr<AuthSession> sharedAuthSession() {
  static auto* session = new std::shared_ptr<AuthSession>([] {
    auto created = AuthSession::create();
    std::weak_ptr<AuthSession> weak = created;
    setSessionSource([weak] {
      auto session = weak.lock();
      return session ? session->snapshot() : SessionSnapshot();
    });
    return created;
  }());
  return *session;
}

AuthSession& authSession() { return *sharedAuthSession(); }

}  // namespace hf
