#include "app/api/client_headers.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "app/config/api_settings.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

namespace {

SessionSource& sessionSource() {
  static auto* source = new SessionSource();
  return *source;
}

std::string& layoutName() {
  static auto* layout = new std::string("modern");
  return *layout;
}

std::function<std::string()>& languageTagSource() {
  static auto* source = new std::function<std::string()>();
  return *source;
}

std::string replacedLanguage(std::string code) {
  static const std::map<std::string, std::string> kRetired = {
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
  const auto it = kRetired.find(code);
  return it == kRetired.end() ? code : it->second;
}

std::string replacedRegion(std::string code) {
  static const std::map<std::string, std::string> kRetired = {
      {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"}};
  const auto it = kRetired.find(code);
  return it == kRetired.end() ? code : it->second;
}

bool isSendable(const std::string& value) {
  return !value.empty() && value.size() <= 128 &&
         std::all_of(value.begin(), value.end(), [](char c) {
           const auto u = static_cast<unsigned char>(c);
           return u >= 32 && u <= 126;
         });
}

}  // namespace

SessionSource setSessionSource(SessionSource source) {
  return std::exchange(sessionSource(), std::move(source));
}

SessionSnapshot currentSession() {
  const SessionSource& source = sessionSource();
  return source ? source() : SessionSnapshot{};
}

void setClientLayout(std::string layout) { layoutName() = std::move(layout); }

const std::string& clientLayout() { return layoutName(); }

void setLanguageTagSource(std::function<std::string()> source) {
  languageTagSource() = std::move(source);
}

PlatformLocale parsePosixLocale(const std::string& name) {
  std::string rest = name.substr(0, name.find_first_of(".@"));
  const std::string modifier =
      name.find('@') == std::string::npos ? "" : name.substr(name.find('@') + 1);
  PlatformLocale locale;
  std::string region;
  if (const auto underscore = rest.find_first_of("_-"); underscore != std::string::npos) {
    region = rest.substr(underscore + 1);
    rest = rest.substr(0, underscore);
  }
  std::transform(rest.begin(), rest.end(), rest.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::transform(region.begin(), region.end(), region.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (rest.empty() || rest == "c" || rest == "posix") return {"en", std::nullopt, std::nullopt};
  locale.language = rest;
  if (!region.empty()) locale.region = region;
  if (modifier == "latin") locale.script = "Latn";
  if (modifier == "cyrillic") locale.script = "Cyrl";
  return locale;
}

PlatformLocale platformLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return parsePosixLocale(value);
  }
  return {"en", std::nullopt, std::nullopt};
}

HeaderList buildClientHeaders(const ClientHeaderInputs& in) {
  std::string localeTag = replacedLanguage(in.locale.language);
  if (in.locale.script) localeTag += "-" + *in.locale.script;
  if (in.locale.region) localeTag += "-" + replacedRegion(*in.locale.region);
  std::optional<std::string> country = in.session.country;
  if (!country && in.locale.region) country = replacedRegion(*in.locale.region);

  const std::pair<const char*, std::optional<std::string>> candidates[] = {
      {"X-HF-Client-Type", in.layout},
      {"X-HF-Client-Version", in.version},
      {"X-HF-Client-Build", in.buildLabel.substr(0, in.buildLabel.find(' '))},
      {"X-HF-Client-Platform", std::string("linux")},
      {"X-HF-Client-OS", std::string("linux")},
      {"X-HF-Language", in.languageTag},
      {"X-HF-Locale", localeTag},
      {"X-HF-Country", country},
      {"X-HF-Timezone-Offset", std::to_string(in.timezoneOffsetMinutes)},
      {"X-HF-User-Id", in.session.userId},
  };
  HeaderList headers;
  for (const auto& [name, value] : candidates) {
    if (value && isSendable(*value)) headers.emplace_back(name, *value);
  }
  return headers;
}

HeaderList clientHeaders(const SessionSnapshot& session) {
  const auto& tagSource = languageTagSource();
  std::string tag = tagSource ? tagSource() : std::string();
  const auto offset = ui::DateTime::now().timeZoneOffset();
  return buildClientHeaders({
      .layout = clientLayout(),
      .version = clientVersion(),
      .buildLabel = buildLabel(),
      .languageTag = tag.empty() ? "en" : tag,
      .locale = platformLocale(),
      .timezoneOffsetMinutes =
          std::chrono::duration_cast<std::chrono::minutes>(offset).count(),
      .session = session,
  });
}

HeaderList clientHeaders() { return clientHeaders(currentSession()); }

}  // namespace hf
