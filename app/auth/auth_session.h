// The session of the signed-in identity: its token, kept between runs in the desktop's secret
// store through the secure-storage channel, a generation number that grows with every change
// of the token (so answers to an older token can be told apart), and the user id and country
// that the client headers carry. One per process (authSession()); loop thread only.
//
// The token never appears in diagnostics, and there is no plain-file fallback: when the secret
// store cannot be written, the sign-in that produced the token fails.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/api/client_headers.h"
#include "toolkit/async/future.h"

namespace ui {
class PlatformMessenger;
}  // namespace ui

namespace hf {

// The secure-storage channel for the one session-token key. Stateless.
class SecureTokenStore {
 public:
  static constexpr const char kChannel[] = "hoopforge/secure_storage";
  static constexpr const char kTokenKey[] = "hf.auth.kratosSessionToken";

  // `messenger` null: the process's platform messenger at each call.
  explicit SecureTokenStore(ui::PlatformMessenger* messenger = nullptr);

  // The stored token, or none when nothing (or not a text) is stored.
  ui::Future<std::optional<std::string>> read() const;
  ui::Future<void> write(std::string token) const;
  ui::Future<void> remove() const;

 private:
  ui::PlatformMessenger* messenger_;
};

class AuthSession : public std::enable_shared_from_this<AuthSession> {
 public:
  static std::shared_ptr<AuthSession> create(SecureTokenStore store = SecureTokenStore());

  AuthSession(const AuthSession&) = delete;
  AuthSession& operator=(const AuthSession&) = delete;

  // None and the empty text both mean signed out.
  const std::optional<std::string>& token() const { return token_; }
  bool hasToken() const { return token_ && !token_->empty(); }
  std::int64_t generation() const { return generation_; }
  const std::optional<std::string>& userId() const { return userId_; }
  const std::optional<std::string>& country() const { return country_; }

  // The signed-in user for the client headers (the authentication state calls it on every
  // change of its state).
  void setIdentity(std::optional<std::string> userId, std::optional<std::string> country);

  // Clears user id and country, takes `token`, increases the generation, then writes the
  // secret store. The new token is in place before the write starts; a failed write fails
  // the future.
  ui::Future<void> setToken(std::string token);
  // Clears user id and country, drops the token, increases the generation, then deletes the
  // stored key; a failed delete is swallowed.
  ui::Future<void> clearToken();
  // Reads the stored token into the session (a failed read gives none) without changing the
  // generation. A read overtaken by setToken/clearToken leaves the newer token in place.
  ui::Future<std::optional<std::string>> loadStoredToken();

  // What the API client sends: the token only when non-empty.
  SessionSnapshot snapshot() const;

 private:
  explicit AuthSession(SecureTokenStore store);

  SecureTokenStore store_;
  std::optional<std::string> token_;
  std::int64_t generation_ = 0;
  std::optional<std::string> userId_;
  std::optional<std::string> country_;
};

// The process's session, created on first use; installing it also makes it the API client's
// session source.
AuthSession& authSession();
std::shared_ptr<AuthSession> sharedAuthSession();

}  // namespace hf
