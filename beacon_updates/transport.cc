#include "beacon_updates/transport.h"

#include <nlohmann/json.hpp>

#include "toolkit/async/worker.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/utf.h"

namespace beacon {

BeaconTransport::BeaconTransport(std::shared_ptr<ui::HttpTransport> http, ui::Duration timeout)
    : http_(std::move(http)), timeout_(timeout) {}

ui::Future<ui::HttpResponse> BeaconTransport::send(ui::HttpRequest request) const {
  request.maxResponseBytes = kMaxBeaconResponseBytes;
  return ui::timeout(http_->send(std::move(request), cancel_), timeout_);
}

ui::Future<ui::HttpResponse> BeaconTransport::get(std::string url, ui::HttpHeaders headers) const {
  ui::HttpRequest request;
  request.method = "GET";
  request.url = std::move(url);
  request.headers = std::move(headers);
  return send(std::move(request));
}

ui::Future<ui::HttpResponse> BeaconTransport::postJson(std::string url, const ui::Json& body) const {
  ui::HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.headers = ui::HttpHeaders{{"Content-Type", "application/json"}};
  request.body = ui::jsonEncode(body);
  return send(std::move(request));
}

void BeaconTransport::close() { cancel_.cancel(); }

std::string decodeBody(const ui::HttpResponse& response) {
  if (ui::isValidUtf8(response.body)) return response.body;
  return ui::repairUtf8(response.body);
}

ui::Future<ui::Json> decodeJson(std::string text) {
  if (text.size() >= kWorkerJsonThreshold) {
    return ui::runOnWorker([text = std::move(text)] { return ui::jsonDecode(text); });
  }
  try {
    return ui::Future<ui::Json>::value(ui::jsonDecode(text));
  } catch (...) {
    return ui::Future<ui::Json>::error(std::current_exception());
  }
}

}  // namespace beacon
