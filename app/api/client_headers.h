// The client identification headers sent with every request to the app's own services (API,
// identity server, coach stream, realtime hubs), built fresh for each request, and the
// session they describe. The auth and localisation areas plug in their sources at start;
// until then there is no session and the language is "en". Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hf {

// What the API client needs of the signed-in session.
struct SessionSnapshot {
  std::optional<std::string> token;  // sent as the bearer token
  std::int64_t generation = 0;       // counts sessions; reported with a 401
  std::optional<std::string> userId;
  std::optional<std::string> country;
};

using SessionSource = std::function<SessionSnapshot()>;
// Replaces the source of the app's session (empty: no session); returns the previous one.
SessionSource setSessionSource(SessionSource source);
SessionSnapshot currentSession();

// "classic" or "modern": set by the app root from the classic-layout preference.
void setClientLayout(std::string layout);
const std::string& clientLayout();

// The tag of the current app language ("en", "de-AT" ...); empty restores "en".
void setLanguageTagSource(std::function<std::string()> source);

struct PlatformLocale {
  std::string language;  // "en"
  std::optional<std::string> script;
  std::optional<std::string> region;  // "US"
};
// The desktop's locale from LC_ALL, LC_MESSAGES or LANG ("de_AT.UTF-8" -> de, AT); "en" when
// none is set or it is "C"/"POSIX".
PlatformLocale platformLocale();
// A POSIX locale name ("sr_RS@latin", "pt_BR.UTF-8") as a PlatformLocale.
PlatformLocale parsePosixLocale(const std::string& name);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct ClientHeaderInputs {
  std::string layout;
  std::string version;
  std::string buildLabel;  // "<id> · <time>": only the id is sent
  std::string languageTag;
  PlatformLocale locale;
  std::int64_t timezoneOffsetMinutes = 0;
  SessionSnapshot session;
};

// The headers in their fixed order; a value that is empty, longer than 128 characters or
// holds anything outside printable ASCII drops its header (never truncated or escaped).
HeaderList buildClientHeaders(const ClientHeaderInputs& inputs);

// buildClientHeaders with the current layout, language, locale, offset and `session`.
HeaderList clientHeaders(const SessionSnapshot& session);
HeaderList clientHeaders();

}  // namespace hf
