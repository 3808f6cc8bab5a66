// What every hub connection of the app shares: the game API base address the hub addresses
// derive from, the signed-in flag, the session token source for the bearer header and the
// client identification headers. The app wires these to the API client and the session
// storage at start-up. Process-wide; loop thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/net/http_headers.h"

namespace hf {

// True while a user is signed in; the authentication state sets it on every applied state.
bool hasAuthenticatedHubSession();
void setHasAuthenticatedHubSession(bool signedIn);

// The game API's base address ("https://host"); the hubs live below it.
void setRealtimeApiBaseAddress(std::string baseAddress);
std::string stateHubUrl();  // base + "/hubs/state"
std::string chatHubUrl();   // base + "/hubs/chat"
std::string matchHubUrl();  // base + "/hubs/match"

// The session token (none when signed out), read each time a socket is opened.
void setHubSessionTokenSource(std::function<std::optional<std::string>()> source);
// The client identification headers sent with every upgrade request.
void setHubClientHeadersSource(std::function<ui::HttpHeaders()> source);
ui::HttpHeaders hubClientHeaders();

// "Authorization: Bearer <token>" when a non-empty token is present, else no header.
ui::HttpHeaders bearerHubHeaders();

}  // namespace hf
