// The developer area's records: the manager's own API applications, personal API tokens,
// the outside applications the manager authorised, an application's review conversation and
// the public application directory. Enumerations travel as their members' names with the
// first letter in upper case ("BrowserExtension"); matching is exact and an unknown text
// takes the enumeration's fallback, or is dropped from a set. Dates are ISO 8601 texts read
// as local date-times (nullopt when absent or unparsable). Readers never fail. Immutable
// values.
//
// Secrets: a created token and an application's client secret are shown to the manager once
// and never stored; their printed forms (operator<<, used by logs and test output) hide them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

enum class ApiClientStatus { development, approved, suspended };
enum class ApiClientKind { publicClient, confidential };
enum class ApiClientCategory {
  utilities,
  statistics,
  scouting,
  training,
  finances,
  nationalTeam,
  community
};
enum class ApiClientPricing { free, donations, freemium, paid };
enum class ApiClientStorePlacement { standard, featured, hidden };
enum class ApiClientPlatform {
  web,
  android,
  ios,
  desktop,
  browserExtension,
  discord,
  spreadsheet
};
enum class ApiScope { publicScope, team, economy, market, national };
enum class ApiClientMessageKind { message, reviewRequested, reviewWithdrawn, reviewed };

// The wire text of a member ("Development", "BrowserExtension", "Public").
std::string wireText(ApiClientStatus value);
std::string wireText(ApiClientKind value);
std::string wireText(ApiClientCategory value);
std::string wireText(ApiClientPricing value);
std::string wireText(ApiClientStorePlacement value);
std::string wireText(ApiClientPlatform value);
std::string wireText(ApiScope value);
std::string wireText(ApiClientMessageKind value);

// The text form: type name, "." and member name ("ApiScope.team", "ApiClientKind.public").
std::string toString(ApiClientStatus value);
std::string toString(ApiClientKind value);
std::string toString(ApiClientCategory value);
std::string toString(ApiClientPricing value);
std::string toString(ApiClientStorePlacement value);
std::string toString(ApiClientPlatform value);
std::string toString(ApiScope value);
std::string toString(ApiClientMessageKind value);

// Readers of single values (fallbacks: development, confidential — only "Public" is public —
// utilities, free, standard, message).
ApiClientStatus apiClientStatusFromJson(const ui::Json& value);
ApiClientKind apiClientKindFromJson(const ui::Json& value);
ApiClientCategory apiClientCategoryFromJson(const ui::Json& value);
ApiClientPricing apiClientPricingFromJson(const ui::Json& value);
ApiClientStorePlacement apiClientStorePlacementFromJson(const ui::Json& value);
ApiClientMessageKind apiClientMessageKindFromJson(const ui::Json& value);
// Sets: known wire texts of a list, repeats collapsed, in declaration order; not a list: empty.
std::vector<ApiClientPlatform> apiClientPlatformsFromJson(const ui::Json& value);
std::vector<ApiScope> apiScopesFromJson(const ui::Json& value);

struct DeveloperAppTester {
  std::string id;
  std::string username;
  static DeveloperAppTester fromJson(const ui::Json& value);
};

struct DeveloperAppScreenshot {
  std::string id;
  std::optional<std::string> url;  // trimmed; nullopt when empty
  static DeveloperAppScreenshot fromJson(const ui::Json& value);
};

// One registered application of the manager. The pending* fields hold changes that wait for
// the staff's review.
struct DeveloperApp {
  std::string id;
  std::string clientId;
  std::string name;
  std::string description;
  std::string websiteUrl;
  ApiClientKind kind = ApiClientKind::confidential;
  ApiClientStatus status = ApiClientStatus::development;
  std::vector<std::string> redirectUris;
  std::optional<std::string> reviewNote;
  std::optional<std::string> logoUrl;
  std::optional<ui::DateTime> reviewRequestedAt;
  std::optional<std::string> pendingName;
  std::optional<std::string> pendingDescription;
  std::optional<std::string> pendingWebsiteUrl;
  std::optional<std::vector<std::string>> pendingRedirectUris;
  std::optional<std::string> pendingLogoUrl;
  std::vector<DeveloperAppTester> testers;
  std::vector<DeveloperAppScreenshot> screenshots;
  std::optional<std::vector<DeveloperAppScreenshot>> pendingScreenshots;
  ApiClientCategory category = ApiClientCategory::utilities;
  ApiClientPricing pricing = ApiClientPricing::free;
  std::vector<ApiClientPlatform> platforms;
  bool listedInStore = false;
  ApiClientStorePlacement storePlacement = ApiClientStorePlacement::standard;
  std::optional<ui::DateTime> unansweredMessageAt;
  static DeveloperApp fromJson(const ui::Json& value);
};

// The answer of creating an application; the secret is shown once.
struct CreatedDeveloperApp {
  DeveloperApp app;
  std::optional<std::string> clientSecret;  // nullopt when absent or empty
  static CreatedDeveloperApp fromJson(const ui::Json& value);
};
std::ostream& operator<<(std::ostream& out, const CreatedDeveloperApp& created);

// The "clientSecret" of a rotation answer ("" when absent).
std::string rotatedClientSecret(const ui::Json& response);

// A token for the manager's own scripts; its value is not part of this record.
struct PersonalToken {
  std::string id;
  std::string name;
  std::vector<ApiScope> scopes;
  std::optional<ui::DateTime> createdAt;
  std::optional<ui::DateTime> expiresAt;
  std::optional<ui::DateTime> lastUsedAt;
  static PersonalToken fromJson(const ui::Json& value);
};

// The answer of creating a personal token: the token itself, shown once ("details" dropped).
struct CreatedPersonalToken {
  std::string token;
  static CreatedPersonalToken fromJson(const ui::Json& value);
};
std::ostream& operator<<(std::ostream& out, const CreatedPersonalToken& created);

// An outside application the manager allowed to act for them.
struct AuthorizedApp {
  std::string apiClientId;
  std::string name;
  std::string websiteUrl;
  std::string developerName;
  std::vector<ApiScope> scopes;
  std::optional<ui::DateTime> grantedAt;
  std::optional<std::string> logoUrl;
  static AuthorizedApp fromJson(const ui::Json& value);
};

// One entry of an application's review conversation.
struct AppConversationLine {
  std::string id;
  ApiClientMessageKind kind = ApiClientMessageKind::message;
  bool fromStaff = false;
  std::optional<std::string> body;                // trimmed; nullopt when empty
  std::optional<ApiClientStatus> status;          // nullopt when absent or null
  std::optional<bool> changesAccepted;            // only a real boolean counts
  std::optional<ui::DateTime> createdAt;
  static AppConversationLine fromJson(const ui::Json& value);
};

// One entry of the public application directory.
struct DirectoryApp {
  std::string id;
  std::string name;
  std::string description;
  std::string websiteUrl;
  std::string developerName;
  ApiClientCategory category = ApiClientCategory::utilities;
  ApiClientPricing pricing = ApiClientPricing::free;
  std::vector<ApiClientPlatform> platforms;
  bool featured = false;
  std::optional<ui::DateTime> createdAt;
  std::optional<std::string> logoUrl;
  std::vector<std::string> screenshots;  // trimmed, empty ones dropped
  std::optional<std::int64_t> managers;  // nullopt when not a number
  std::int64_t recommendations = 0;
  std::vector<ApiScope> scopes;
  bool isConnected = false;
  bool isRecommended = false;
  static DirectoryApp fromJson(const ui::Json& value);

  // A copy with the recommendation set; the count follows only a real change.
  DirectoryApp withRecommended(bool recommended) const;
};

// The translated pricing label ("other.apiPricingFree" ...).
std::string pricingLabel(ApiClientPricing pricing);
// The translated store listing label of an application (first match: not listed, hidden,
// not approved yet, featured, listed).
std::string storeListingLabel(const DeveloperApp& app);

}  // namespace hf
