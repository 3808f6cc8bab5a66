#include "beacon_updates/signature.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "beacon_updates/util.h"
#include "toolkit/async/fake_event_loop.h"

namespace beacon {
namespace {

std::vector<unsigned char> fromHex(const std::string& hex) {
  std::vector<unsigned char> out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return out;
}

std::string toBase64(const std::vector<unsigned char>& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// RFC 8032 section 7.1, tests 1 to 3: secret key, public key, message, signature.
struct Vector {
  const char* secret;
  const char* publicKey;
  const char* message;
  const char* signature;
};
const Vector kVectors[] = {
    {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
    {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a"},
};

std::string bytesText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(VerifyEd25519, AcceptsTheRfc8032VectorsAndRejectsAlterations) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.publicKey);
    const std::string message = bytesText(fromHex(v.message));
    const std::string key = toBase64(fromHex(v.publicKey));
    const std::vector<unsigned char> sig = fromHex(v.signature);
    EXPECT_TRUE(verifyEd25519(message, toBase64(sig), key));
    std::vector<unsigned char> flipped = sig;
    flipped[10] ^= 1;
    EXPECT_FALSE(verifyEd25519(message, toBase64(flipped), key));
    EXPECT_FALSE(verifyEd25519(message + "x", toBase64(sig), key));
    const std::vector<unsigned char> truncated(sig.begin(), sig.end() - 1);
    EXPECT_FALSE(verifyEd25519(message, toBase64(truncated), key));
    EXPECT_FALSE(verifyEd25519(message, "not base64!", key));
  }
  // A valid signature under another key.
  EXPECT_FALSE(verifyEd25519("", toBase64(fromHex(kVectors[0].signature)),
                             toBase64(fromHex(kVectors[1].publicKey))));
}

TEST(CanonicalJson, SortsKeysAndWritesNumbersAndStringsOneWay) {
  struct Case {
    const char* name;
    const char* json;
    const char* canonical;
  };
  const Case cases[] = {
      {"keys sorted, no spaces", R"({ "b": 1, "a": [true, null, "x"] })", R"({"a":[true,null,"x"],"b":1})"},
      {"integral reals", R"([1.0, 100.0, 2.5, -0.5])", R"([1.0,100.0,2.5,-0.5])"},
      {"exponent forms", R"([1e21, 1e-7])", R"([1e+21,1e-7])"},
      {"escapes", "[\"q\\\"b\\\\t\\t\\u0001 é\"]", "[\"q\\\"b\\\\t\\t\\u0001 é\"]"},
      {"nested", R"({"z":{"y":2,"x":1}})", R"({"z":{"x":1,"y":2}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(canonicalJson(ui::Json::parse(c.json)), c.canonical);
  }
}

class CheckSignatureTest : public ::testing::Test {
 protected:
  CheckSignatureTest() {
    EXPECT_EQ(sodium_init() >= 0, true);
    const auto seed = fromHex(kVectors[0].secret);
    crypto_sign_seed_keypair(publicKey_, secretKey_, seed.data());
  }

  std::string publicKeyBase64() const {
    return toBase64(std::vector<unsigned char>(publicKey_, publicKey_ + 32));
  }
  ui::Json signedDocument(const ui::Json& body, const char* alg = "ed25519") const {
    const std::string text = canonicalJson(body);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()),
                         text.size(), secretKey_);
    ui::Json document = body;
    document["signature"] = {{"alg", alg}, {"keyId", "k1"},
                             {"sig", toBase64(std::vector<unsigned char>(sig, sig + 64))}};
    return document;
  }
  // The outcome: the status name or the failure text.
  std::string check(const ui::Json& document, const ConfigSignaturePolicy& policy) {
    auto& loop = static_cast<ui::FakeEventLoop&>(ui::EventLoop::current());
    auto result = checkSignature(document, policy);
    result.ignore();
    loop.flushMicrotasks();
    loop.flushWorkers();
    loop.flushMicrotasks();
    if (!result.isCompleted()) return "pending";
    if (auto error = result.errorOrNull()) {
      try {
        std::rethrow_exception(error);
      } catch (const BeaconConfigException& e) {
        return e.message();
      }
    }
    return toString(result.peek().status);
  }

  unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
};

TEST_F(CheckSignatureTest, VerifiesSignedConfigurationsAndRejectsTampering) {
  const ui::Json body = ui::Json::parse(R"({"values":{"b":2,"a":1},"experiments":[]})");
  const ConfigSignaturePolicy required(publicKeyBase64(), true);
  const ConfigSignaturePolicy wrongKey(toBase64(fromHex(kVectors[1].publicKey)), true);

  ui::Json tampered = signedDocument(body);
  tampered["values"]["a"] = 5;
  ui::Json reordered = ui::Json::parse(R"({"experiments":[],"values":{"a":1,"b":2}})");
  reordered["signature"] = signedDocument(body)["signature"];
  ui::Json truncated = signedDocument(body);
  truncated["signature"]["sig"] = truncated["signature"]["sig"].get<std::string>().substr(0, 84);
  ui::Json noKeyId = signedDocument(body);
  noKeyId["signature"].erase("keyId");
  ui::Json canonicalSame = signedDocument(body);
  canonicalSame["signature"]["canonical"] = canonicalJson(body);
  ui::Json canonicalSpaced = signedDocument(body);
  canonicalSpaced["signature"]["canonical"] = R"({ "values": {"a":1,"b":2}, "experiments": [] })";
  ui::Json canonicalChanged = signedDocument(body);
  canonicalChanged["signature"]["canonical"] = R"({"experiments":[],"values":{"a":9,"b":2}})";

  struct Case {
    const char* name;
    ui::Json document;
    const ConfigSignaturePolicy* policy;
    const char* outcome;
  };
  const Case cases[] = {
      {"valid", signedDocument(body), &required, "BeaconSignatureStatus.verified"},
      {"any key order", reordered, &required, "BeaconSignatureStatus.verified"},
      {"alg in other case", signedDocument(body, "Ed25519"), &required, "BeaconSignatureStatus.verified"},
      {"canonical as signed", canonicalSame, &required, "BeaconSignatureStatus.verified"},
      {"canonical respaced is not what was signed", canonicalSpaced, &required, "signature verification failed"},
      {"tampered value", tampered, &required, "signature verification failed"},
      {"wrong key", signedDocument(body), &wrongKey, "signature verification failed"},
      {"truncated signature", truncated, &required, "signature verification failed"},
      {"other algorithm", signedDocument(body, "rsa"), &required, "signature algorithm or key id is not trusted"},
      {"canonical changed", canonicalChanged, &required, "signed canonical payload does not match response"},
      {"unsigned", body, &required, "signature required but missing"},
      {"envelope without keyId", noKeyId, &required, "signature required but missing"},
      {"not an object", ui::Json::array(), &required, "malformed signed payload"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check(c.document, *c.policy), c.outcome);
  }
}

TEST_F(CheckSignatureTest, OnlyDebugBuildsCanSwitchTheRequirementOff) {
  const ui::Json body = ui::Json::parse(R"({"values":{}})");
  const ConfigSignaturePolicy off(std::nullopt, false);
#ifdef NDEBUG
  EXPECT_TRUE(off.required());
  EXPECT_EQ(check(body, off), "signature required but missing");
#else
  EXPECT_EQ(check(body, off), "BeaconSignatureStatus.notConfigured");
  EXPECT_EQ(check(body, ConfigSignaturePolicy(publicKeyBase64(), false)), "BeaconSignatureStatus.unsigned");
#endif
  EXPECT_EQ(check(signedDocument(body), ConfigSignaturePolicy(std::nullopt, true)),
            "signature required but no verifier or public key is configured");
}

}  // namespace
}  // namespace beacon
