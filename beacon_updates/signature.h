// The signature check of the remote configuration: the service signs the canonical JSON text
// of the configuration document (without its "signature" member) with Ed25519; the client
// rebuilds that text, verifies it with the service's public key on a worker and reports the
// document's BeaconSignatureStatus. Release builds always require a signature.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace beacon {

enum class BeaconSignatureStatus { notConfigured, unsigned_, verified, cachedVerified, invalid };
// "BeaconSignatureStatus.<member>".
std::string toString(BeaconSignatureStatus status);

class ConfigSignaturePolicy {
 public:
  // `publicKey`: standard Base64 of the 32-byte key (trimmed; empty means none). In release
  // builds a signature is required whatever `required` says.
  ConfigSignaturePolicy(std::optional<std::string> publicKey, bool required);
  const std::optional<std::string>& publicKey() const { return publicKey_; }
  bool required() const { return required_; }

 private:
  std::optional<std::string> publicKey_;
  bool required_;
};

struct SignatureCheck {
  BeaconSignatureStatus status = BeaconSignatureStatus::notConfigured;
  std::optional<std::string> keyId;
};

// The envelope's key id when `document` carries a valid envelope; nothing otherwise.
std::optional<std::string> signatureKeyIdOf(const ui::Json& document);

// Checks `document`; fails with BeaconConfigException ("signature required but missing",
// "signature verification failed" ...). The Ed25519 verification runs on a worker.
ui::Future<SignatureCheck> checkSignature(ui::Json document, ConfigSignaturePolicy policy);

// Keys sorted by UTF-16 code units, no white space, integral reals with ".0".
std::string canonicalJson(const ui::Json& value);

// True only for a valid pure-Ed25519 signature (standard Base64, 64 bytes) of `message`
// by the key (standard Base64, 32 bytes); every failure gives false. Thread-safe.
bool verifyEd25519(std::string_view message, std::string_view signatureBase64,
                   std::string_view publicKeyBase64);

}  // namespace beacon
