#include "app/auth/kratos_records.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/api/json_fields.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {

namespace {

std::string textOrEmpty(const ui::Json& object, std::string_view key) {
  const ui::Json& value = jsonField(object, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

const ui::Json& nodes(const ui::Json& flow) { return jsonField(jsonField(flow, "ui"), "nodes"); }

bool isProviderId(const std::string& value) {
  return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
  });
}

}  // namespace

AccountIdentityProfile AccountIdentityProfile::fromTraits(const ui::Json& traits) {
  AccountIdentityProfile profile;
  profile.email = textOrEmpty(traits, "email");
  profile.username = textOrEmpty(traits, "username");
  profile.firstName = textOrEmpty(traits, "firstName");
  profile.lastName = textOrEmpty(traits, "lastName");
  profile.country = textOrEmpty(traits, "country");
  profile.city = textOrEmpty(traits, "city");
  profile.birthdate = textOrEmpty(traits, "birthdate");
  profile.tosVersion = textOrEmpty(traits, "tosVersion");
  profile.tosAccepted = jsonField(traits, "tosAccepted") == true;
  if (traits.is_object()) profile.traits = std::make_shared<const ui::Json>(traits);
  return profile;
}

EmailVerificationState EmailVerificationState::fromIdentity(const ui::Json& identity) {
  EmailVerificationState state;
  state.email = textOrEmpty(jsonField(identity, "traits"), "email");
  const std::string wanted = ui::toLowerCase(state.email);
  const ui::Json& addresses = jsonField(identity, "verifiable_addresses");
  if (addresses.is_array()) {
    for (const ui::Json& entry : addresses) {
      if (!entry.is_object()) continue;
      const ui::Json& value = jsonField(entry, "value");
      if (!value.is_string()) continue;
      if (ui::toLowerCase(ui::trim(value.get<std::string>())) == wanted &&
          jsonField(entry, "verified") == true) {
        state.verified = true;
        break;
      }
    }
  }
  return state;
}

const ui::Json* flowNode(const ui::Json& flow, std::string_view name) {
  const ui::Json& list = nodes(flow);
  if (!list.is_array()) return nullptr;
  for (const ui::Json& node : list) {
    const ui::Json& attributes = jsonField(node, "attributes");
    if (attributes.is_object() && jsonField(attributes, "name") == name) return &attributes;
  }
  return nullptr;
}

std::string flowNodeValue(const ui::Json& flow, std::string_view name) {
  const ui::Json* attributes = flowNode(flow, name);
  return attributes ? textOrEmpty(*attributes, "value") : std::string();
}

bool hasFlowId(const ui::Json& body) { return !textOrEmpty(body, "id").empty(); }

std::vector<std::string> socialProviders(const ui::Json& flow) {
  std::vector<std::string> providers;
  const ui::Json& list = nodes(flow);
  if (!list.is_array()) return providers;
  for (const ui::Json& node : list) {
    if (jsonField(node, "group") != "oidc") continue;
    const ui::Json& attributes = jsonField(node, "attributes");
    if (jsonField(attributes, "name") != "provider") continue;
    if (jsonField(attributes, "disabled") == true) continue;
    const std::string value = textOrEmpty(attributes, "value");
    if (!isProviderId(value)) continue;
    if (std::find(providers.begin(), providers.end(), value) == providers.end()) {
      providers.push_back(value);
    }
  }
  return providers;
}

}  // namespace hf
