#include "beacon_updates/signature.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "beacon_updates/util.h"
#include "toolkit/async/worker.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/utf.h"

namespace beacon {
namespace {

struct Envelope {
  std::string alg;
  std::string keyId;
  std::string sig;
  std::optional<std::string> canonical;
};

std::optional<Envelope> envelopeOf(const ui::Json& document) {
  if (!document.is_object()) return std::nullopt;
  const auto it = document.find("signature");
  if (it == document.end() || !it->is_object()) return std::nullopt;
  const ui::Json& e = *it;
  const auto text = [&e](const char* key) -> const ui::Json* {
    const auto found = e.find(key);
    return found != e.end() && found->is_string() ? &*found : nullptr;
  };
  const ui::Json* alg = text("alg");
  const ui::Json* keyId = text("keyId");
  const ui::Json* sig = text("sig");
  if (!alg || !keyId || !sig) return std::nullopt;
  Envelope envelope{alg->get<std::string>(), keyId->get<std::string>(), sig->get<std::string>(), {}};
  const auto canonical = e.find("canonical");
  if (canonical != e.end() && !canonical->is_null()) {
    if (!canonical->is_string()) return std::nullopt;
    envelope.canonical = canonical->get<std::string>();
  }
  return envelope;
}

void appendString(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out.push_back(kHex[u >> 4]);
          out.push_back(kHex[u & 0x0F]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void appendCanonical(std::string& out, const ui::Json& value) {
  if (value.is_object()) {
    std::vector<std::string> keys;
    for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return ui::compareUtf16(a, b) < 0; });
    out.push_back('{');
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i) out.push_back(',');
      appendString(out, keys[i]);
      out.push_back(':');
      appendCanonical(out, value.at(keys[i]));
    }
    out.push_back('}');
  } else if (value.is_array()) {
    out.push_back('[');
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i) out.push_back(',');
      appendCanonical(out, value[i]);
    }
    out.push_back(']');
  } else if (value.is_string()) {
    appendString(out, value.get<std::string>());
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    std::string text = ui::jsNumberToString(d);
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e21) text += ".0";
    out += text;
  } else {
    out += value.dump();  // integers, true, false, null
  }
}

bool decodeBase64(std::string_view text, std::vector<unsigned char>& out) {
  out.assign(text.size(), 0);
  std::size_t length = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  out.resize(length);
  return true;
}

[[noreturn]] void fail(const char* message) { throw BeaconConfigException(message); }

// Hands the Ed25519 check to a worker; the inputs are copies owned by the job.
ui::Future<bool> verifyOnWorker(std::string message, std::string signature, std::string key) {
  return ui::runOnWorker([message = std::move(message), signature = std::move(signature),
                          key = std::move(key)] { return verifyEd25519(message, signature, key); });
}

}  // namespace

std::string toString(BeaconSignatureStatus status) {
  switch (status) {
    case BeaconSignatureStatus::notConfigured: return "BeaconSignatureStatus.notConfigured";
    case BeaconSignatureStatus::unsigned_: return "BeaconSignatureStatus.unsigned";
    case BeaconSignatureStatus::verified: return "BeaconSignatureStatus.verified";
    case BeaconSignatureStatus::cachedVerified: return "BeaconSignatureStatus.cachedVerified";
    case BeaconSignatureStatus::invalid: return "BeaconSignatureStatus.invalid";
  }
  return "BeaconSignatureStatus.invalid";
}

ConfigSignaturePolicy::ConfigSignaturePolicy(std::optional<std::string> publicKey, bool required)
    : publicKey_(trimToNull(publicKey)), required_(required) {
#ifdef NDEBUG
  required_ = true;  // a shipped build never applies an unsigned configuration
#endif
}

std::optional<std::string> signatureKeyIdOf(const ui::Json& document) {
  const auto envelope = envelopeOf(document);
  if (!envelope) return std::nullopt;
  return envelope->keyId;
}

std::string canonicalJson(const ui::Json& value) {
  std::string out;
  appendCanonical(out, value);
  return out;
}

bool verifyEd25519(std::string_view message, std::string_view signatureBase64,
                   std::string_view publicKeyBase64) {
  try {
    if (sodium_init() < 0) return false;
    std::vector<unsigned char> key;
    std::vector<unsigned char> signature;
    if (!decodeBase64(ui::trim(publicKeyBase64), key) ||
        !decodeBase64(ui::trim(signatureBase64), signature)) {
      return false;
    }
    if (key.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES) {
      return false;
    }
    return crypto_sign_verify_detached(signature.data(),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key.data()) == 0;
  } catch (...) {
    return false;
  }
}

namespace {

// The synchronous part of the check: either a final result, or the message to verify.
struct PreparedCheck {
  std::optional<SignatureCheck> result;
  std::string message;
  std::string signature;
  std::string key;
  std::string keyId;
};

PreparedCheck prepareCheck(const ui::Json& document, const ConfigSignaturePolicy& policy) {
  PreparedCheck prepared;
  if (!policy.publicKey() && !policy.required()) {
    prepared.result = SignatureCheck{};
    return prepared;
  }
  if (!document.is_object()) fail("malformed signed payload");
  const std::optional<Envelope> envelope = envelopeOf(document);
  if (!envelope) {
    if (policy.required()) fail("signature required but missing");
    prepared.result = SignatureCheck{BeaconSignatureStatus::unsigned_, std::nullopt};
    return prepared;
  }
  if (ui::toLowerCase(envelope->alg) != "ed25519") fail("signature algorithm or key id is not trusted");
  ui::Json unsignedCopy = document;
  unsignedCopy.erase("signature");
  prepared.message = canonicalJson(unsignedCopy);
  if (envelope->canonical) {
    const std::optional<ui::Json> parsed = ui::tryJsonDecode(*envelope->canonical);
    if (!parsed || canonicalJson(*parsed) != prepared.message) {
      fail("signed canonical payload does not match response");
    }
    prepared.message = *envelope->canonical;
  }
  if (!policy.publicKey()) fail("signature required but no verifier or public key is configured");
  prepared.signature = envelope->sig;
  prepared.key = *policy.publicKey();
  prepared.keyId = envelope->keyId;
  return prepared;
}

}  // namespace

ui::Future<SignatureCheck> checkSignature(ui::Json document, ConfigSignaturePolicy policy) {
  PreparedCheck prepared;
  try {
    prepared = prepareCheck(document, policy);
  } catch (...) {
    return ui::Future<SignatureCheck>::error(std::current_exception());
  }
  if (prepared.result) return ui::Future<SignatureCheck>::value(*prepared.result);
  return verifyOnWorker(std::move(prepared.message), std::move(prepared.signature),
                        std::move(prepared.key))
      .then([keyId = prepared.keyId](bool valid) -> SignatureCheck {
        if (!valid) fail("signature verification failed");
        return SignatureCheck{BeaconSignatureStatus::verified, keyId};
      });
}

}  // namespace beacon
