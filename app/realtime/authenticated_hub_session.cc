#include "app/realtime/authenticated_hub_session.h"

#include <utility>

namespace hf {
namespace {

struct HubSession {
  bool signedIn = false;
  std::string baseAddress;
  std::function<std::optional<std::string>()> token;
  std::function<ui::HttpHeaders()> clientHeaders;
};

HubSession& session() {
  static HubSession state;
  return state;
}

}  // namespace

bool hasAuthenticatedHubSession() { return session().signedIn; }
void setHasAuthenticatedHubSession(bool signedIn) { session().signedIn = signedIn; }

void setRealtimeApiBaseAddress(std::string baseAddress) {
  while (!baseAddress.empty() && baseAddress.back() == '/') baseAddress.pop_back();
  session().baseAddress = std::move(baseAddress);
}
std::string stateHubUrl() { return session().baseAddress + "/hubs/state"; }
std::string chatHubUrl() { return session().baseAddress + "/hubs/chat"; }
std::string matchHubUrl() { return session().baseAddress + "/hubs/match"; }

void setHubSessionTokenSource(std::function<std::optional<std::string>()> source) {
  session().token = std::move(source);
}
void setHubClientHeadersSource(std::function<ui::HttpHeaders()> source) {
  session().clientHeaders = std::move(source);
}
ui::HttpHeaders hubClientHeaders() {
  return session().clientHeaders ? session().clientHeaders() : ui::HttpHeaders();
}

ui::HttpHeaders bearerHubHeaders() {
  ui::HttpHeaders headers;
  if (!session().token) return headers;
  const std::optional<std::string> token = session().token();
  if (token && !token->empty()) headers.set("Authorization", "Bearer " + *token);
  return headers;
}

}  // namespace hf
