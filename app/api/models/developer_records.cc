#include "app/api/models/developer_records.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <utility>

#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {

using namespace model_json;

namespace {

// One enumeration's members: name and wire text, in declaration order.
template <class E, std::size_t N>
struct EnumTable {
  const char* typeName;
  std::array<std::pair<const char*, const char*>, N> members;

  const char* name(E value) const { return members[static_cast<std::size_t>(value)].first; }
  const char* wire(E value) const { return members[static_cast<std::size_t>(value)].second; }
  std::optional<E> fromWire(const ui::Json& value) const {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
      if (text == members[i].second) return static_cast<E>(i);
    }
    return std::nullopt;
  }
  // Known members of a list, repeats collapsed, in declaration order.
  std::vector<E> setFromJson(const ui::Json& value) const {
    std::array<bool, N> seen{};
    if (value.is_array()) {
      for (const ui::Json& item : value) {
        if (const auto member = fromWire(item)) seen[static_cast<std::size_t>(*member)] = true;
      }
    }
    std::vector<E> out;
    for (std::size_t i = 0; i < N; ++i) {
      if (seen[i]) out.push_back(static_cast<E>(i));
    }
    return out;
  }
  std::string text(E value) const { return std::string(typeName) + "." + name(value); }
};

constexpr EnumTable<ApiClientStatus, 3> kStatus{
    "ApiClientStatus",
    {{{"development", "Development"}, {"approved", "Approved"}, {"suspended", "Suspended"}}}};
constexpr EnumTable<ApiClientKind, 2> kKind{
    "ApiClientKind", {{{"public", "Public"}, {"confidential", "Confidential"}}}};
constexpr EnumTable<ApiClientCategory, 7> kCategory{"ApiClientCategory",
                                                    {{{"utilities", "Utilities"},
                                                      {"statistics", "Statistics"},
                                                      {"scouting", "Scouting"},
                                                      {"training", "Training"},
                                                      {"finances", "Finances"},
                                                      {"nationalTeam", "NationalTeam"},
                                                      {"community", "Community"}}}};
constexpr EnumTable<ApiClientPricing, 4> kPricing{
    "ApiClientPricing",
    {{{"free", "Free"}, {"donations", "Donations"}, {"freemium", "Freemium"}, {"paid", "Paid"}}}};
constexpr EnumTable<ApiClientStorePlacement, 3> kPlacement{
    "ApiClientStorePlacement",
    {{{"standard", "Standard"}, {"featured", "Featured"}, {"hidden", "Hidden"}}}};
constexpr EnumTable<ApiClientPlatform, 7> kPlatform{"ApiClientPlatform",
                                                    {{{"web", "Web"},
                                                      {"android", "Android"},
                                                      {"ios", "Ios"},
                                                      {"desktop", "Desktop"},
                                                      {"browserExtension", "BrowserExtension"},
                                                      {"discord", "Discord"},
                                                      {"spreadsheet", "Spreadsheet"}}}};
constexpr EnumTable<ApiScope, 5> kScope{"ApiScope",
                                        {{{"public", "Public"},
                                          {"team", "Team"},
                                          {"economy", "Economy"},
                                          {"market", "Market"},
                                          {"national", "National"}}}};
constexpr EnumTable<ApiClientMessageKind, 4> kMessageKind{
    "ApiClientMessageKind",
    {{{"message", "Message"},
      {"reviewRequested", "ReviewRequested"},
      {"reviewWithdrawn", "ReviewWithdrawn"},
      {"reviewed", "Reviewed"}}}};

// A trimmed optional text: nullopt when absent or empty after trimming.
std::optional<std::string> trimmedOrNull(const ui::Json& map, const char* key) {
  const std::optional<std::string> text = strOrNull(map, key);
  if (!text) return std::nullopt;
  std::string trimmed = ui::trim(*text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

// An ISO 8601 text as a local date-time; nullopt when absent, not a text or unparsable.
std::optional<ui::DateTime> dateOrNull(const ui::Json& map, const char* key) {
  const ui::Json& value = jsonField(map, key);
  if (!value.is_string()) return std::nullopt;
  const auto parsed = ui::DateTime::tryParse(value.get_ref<const std::string&>());
  if (!parsed) return std::nullopt;
  return parsed->toLocal();
}

}  // namespace

std::string wireText(ApiClientStatus v) { return kStatus.wire(v); }
std::string wireText(ApiClientKind v) { return kKind.wire(v); }
std::string wireText(ApiClientCategory v) { return kCategory.wire(v); }
std::string wireText(ApiClientPricing v) { return kPricing.wire(v); }
std::string wireText(ApiClientStorePlacement v) { return kPlacement.wire(v); }
std::string wireText(ApiClientPlatform v) { return kPlatform.wire(v); }
std::string wireText(ApiScope v) { return kScope.wire(v); }
std::string wireText(ApiClientMessageKind v) { return kMessageKind.wire(v); }

std::string toString(ApiClientStatus v) { return kStatus.text(v); }
std::string toString(ApiClientKind v) { return kKind.text(v); }
std::string toString(ApiClientCategory v) { return kCategory.text(v); }
std::string toString(ApiClientPricing v) { return kPricing.text(v); }
std::string toString(ApiClientStorePlacement v) { return kPlacement.text(v); }
std::string toString(ApiClientPlatform v) { return kPlatform.text(v); }
std::string toString(ApiScope v) { return kScope.text(v); }
std::string toString(ApiClientMessageKind v) { return kMessageKind.text(v); }

ApiClientStatus apiClientStatusFromJson(const ui::Json& value) {
  return kStatus.fromWire(value).value_or(ApiClientStatus::development);
}
ApiClientKind apiClientKindFromJson(const ui::Json& value) {
  // Only the exact "Public" is public; anything else, "Confidential" included, confidential.
  return value.is_string() && value.get_ref<const std::string&>() == "Public"
             ? ApiClientKind::publicClient
             : ApiClientKind::confidential;
}
ApiClientCategory apiClientCategoryFromJson(const ui::Json& value) {
  return kCategory.fromWire(value).value_or(ApiClientCategory::utilities);
}
ApiClientPricing apiClientPricingFromJson(const ui::Json& value) {
  return kPricing.fromWire(value).value_or(ApiClientPricing::free);
}
ApiClientStorePlacement apiClientStorePlacementFromJson(const ui::Json& value) {
  return kPlacement.fromWire(value).value_or(ApiClientStorePlacement::standard);
}
ApiClientMessageKind apiClientMessageKindFromJson(const ui::Json& value) {
  return kMessageKind.fromWire(value).value_or(ApiClientMessageKind::message);
}
std::vector<ApiClientPlatform> apiClientPlatformsFromJson(const ui::Json& value) {
  return kPlatform.setFromJson(value);
}
std::vector<ApiScope> apiScopesFromJson(const ui::Json& value) {
  return kScope.setFromJson(value);
}

DeveloperAppTester DeveloperAppTester::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .username = str(m, "username")};
}

DeveloperAppScreenshot DeveloperAppScreenshot::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .url = trimmedOrNull(m, "url")};
}

DeveloperApp DeveloperApp::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .clientId = str(m, "clientId"),
      .name = str(m, "name"),
      .description = str(m, "description"),
      .websiteUrl = str(m, "websiteUrl"),
      .kind = apiClientKindFromJson(jsonField(m, "kind")),
      .status = apiClientStatusFromJson(jsonField(m, "status")),
      .redirectUris = stringList(jsonField(m, "redirectUris")),
      .reviewNote = strOrNull(m, "reviewNote"),
      .logoUrl = trimmedOrNull(m, "logoUrl"),
      .reviewRequestedAt = dateOrNull(m, "reviewRequestedAt"),
      .pendingName = strOrNull(m, "pendingName"),
      .pendingDescription = strOrNull(m, "pendingDescription"),
      .pendingWebsiteUrl = strOrNull(m, "pendingWebsiteUrl"),
      .pendingRedirectUris = stringListOrNull(jsonField(m, "pendingRedirectUris")),
      .pendingLogoUrl = trimmedOrNull(m, "pendingLogoUrl"),
      .testers = listOf<DeveloperAppTester>(m, "testers"),
      .screenshots = listOf<DeveloperAppScreenshot>(m, "screenshots"),
      .pendingScreenshots = jsonListOrNull(jsonField(m, "pendingScreenshots"),
                                           [](const ui::Json& v) {
                                             return DeveloperAppScreenshot::fromJson(v);
                                           }),
      .category = apiClientCategoryFromJson(jsonField(m, "category")),
      .pricing = apiClientPricingFromJson(jsonField(m, "pricing")),
      .platforms = apiClientPlatformsFromJson(jsonField(m, "platforms")),
      .listedInStore = boolean(m, "listedInStore"),
      .storePlacement = apiClientStorePlacementFromJson(jsonField(m, "storePlacement")),
      .unansweredMessageAt = dateOrNull(m, "unansweredMessageAt"),
  };
}

CreatedDeveloperApp CreatedDeveloperApp::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  std::optional<std::string> secret = strOrNull(m, "clientSecret");
  if (secret && secret->empty()) secret.reset();
  return {.app = DeveloperApp::fromJson(jsonField(m, "app")), .clientSecret = std::move(secret)};
}

std::ostream& operator<<(std::ostream& out, const CreatedDeveloperApp& created) {
  return out << "CreatedDeveloperApp(app: " << created.app.id
             << ", clientSecret: " << (created.clientSecret ? "<hidden>" : "null") << ")";
}

std::string rotatedClientSecret(const ui::Json& response) {
  return str(jsonMap(response), "clientSecret");
}

PersonalToken PersonalToken::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .scopes = apiScopesFromJson(jsonField(m, "scopes")),
          .createdAt = dateOrNull(m, "createdAt"),
          .expiresAt = dateOrNull(m, "expiresAt"),
          .lastUsedAt = dateOrNull(m, "lastUsedAt")};
}

CreatedPersonalToken CreatedPersonalToken::fromJson(const ui::Json& value) {
  return {.token = str(jsonMap(value), "token")};
}

std::ostream& operator<<(std::ostream& out, const CreatedPersonalToken& created) {
  return out << "CreatedPersonalToken(token: " << (created.token.empty() ? "" : "<hidden>")
             << ")";
}

AuthorizedApp AuthorizedApp::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.apiClientId = str(m, "apiClientId"),
          .name = str(m, "name"),
          .websiteUrl = str(m, "websiteUrl"),
          .developerName = str(m, "developerName"),
          .scopes = apiScopesFromJson(jsonField(m, "scopes")),
          .grantedAt = dateOrNull(m, "grantedAt"),
          .logoUrl = trimmedOrNull(m, "logoUrl")};
}

AppConversationLine AppConversationLine::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& status = jsonField(m, "status");
  return {.id = str(m, "id"),
          .kind = apiClientMessageKindFromJson(jsonField(m, "kind")),
          .fromStaff = boolean(m, "fromStaff"),
          .body = trimmedOrNull(m, "body"),
          .status = status.is_null() ? std::nullopt
                                     : std::optional<ApiClientStatus>(apiClientStatusFromJson(status)),
          .changesAccepted = booleanOrNull(m, "changesAccepted"),
          .createdAt = dateOrNull(m, "createdAt")};
}

DirectoryApp DirectoryApp::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  std::vector<std::string> screenshots;
  const ui::Json& shots = jsonField(m, "screenshots");
  if (shots.is_array()) {
    for (const ui::Json& item : shots) {
      if (!item.is_string()) continue;
      std::string url = ui::trim(item.get_ref<const std::string&>());
      if (!url.empty()) screenshots.push_back(std::move(url));
    }
  }
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .description = str(m, "description"),
          .websiteUrl = str(m, "websiteUrl"),
          .developerName = str(m, "developerName"),
          .category = apiClientCategoryFromJson(jsonField(m, "category")),
          .pricing = apiClientPricingFromJson(jsonField(m, "pricing")),
          .platforms = apiClientPlatformsFromJson(jsonField(m, "platforms")),
          .featured = boolean(m, "featured"),
          .createdAt = dateOrNull(m, "createdAt"),
          .logoUrl = trimmedOrNull(m, "logoUrl"),
          .screenshots = std::move(screenshots),
          .managers = tryJsonInt(jsonField(m, "managers")),
          .recommendations = tryJsonInt(jsonField(m, "recommendations")).value_or(0),
          .scopes = apiScopesFromJson(jsonField(m, "scopes")),
          .isConnected = boolean(m, "isConnected"),
          .isRecommended = boolean(m, "isRecommended")};
}

DirectoryApp DirectoryApp::withRecommended(bool recommended) const {
  DirectoryApp copy = *this;
  if (recommended != isRecommended) copy.recommendations += recommended ? 1 : -1;
  copy.isRecommended = recommended;
  return copy;
}

std::string pricingLabel(ApiClientPricing pricing) {
  switch (pricing) {
    case ApiClientPricing::free: return translate("other.apiPricingFree");
    case ApiClientPricing::donations: return translate("other.apiPricingDonations");
    case ApiClientPricing::freemium: return translate("other.apiPricingFreemium");
    case ApiClientPricing::paid: return translate("other.apiPricingPaid");
  }
  return translate("other.apiPricingFree");
}

std::string storeListingLabel(const DeveloperApp& app) {
  if (!app.listedInStore) return translate("other.apiListingNotListed");
  if (app.storePlacement == ApiClientStorePlacement::hidden) {
    return translate("other.apiListingHidden");
  }
  if (app.status != ApiClientStatus::approved) return translate("other.apiListingOnceApproved");
  if (app.storePlacement == ApiClientStorePlacement::featured) {
    return translate("other.apiListingFeatured");
  }
  return translate("other.apiListingListed");
}

}  // namespace hf
