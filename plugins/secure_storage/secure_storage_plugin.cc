#include "plugins/secure_storage/secure_storage_plugin.h"

#include <libsecret/secret.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "embedder/method_channel.h"

namespace {

using hf::embedder::MethodCall;
using hf::embedder::MethodChannel;

const SecretSchema* secretSchema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "net.hoopforge.Hoopforge.Secret";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// Takes back the call handed to an asynchronous libsecret operation.
std::unique_ptr<MethodCall> takeCall(gpointer data) {
  return std::unique_ptr<MethodCall>(static_cast<MethodCall*>(data));
}

void failUnavailable(MethodCall& call, GError* error) {
  call.error("SecretServiceUnavailable",
             std::string("The desktop's secret service is not available: ") + error->message);
  g_error_free(error);
}

void onLookedUp(GObject*, GAsyncResult* result, gpointer data) {
  auto call = takeCall(data);
  GError* error = nullptr;
  gchar* value = secret_password_lookup_finish(result, &error);
  if (error) {
    failUnavailable(*call, error);
    return;
  }
  if (!value) {
    call->successNull();
    return;
  }
  call->success(std::string(value));
  secret_password_free(value);
}

void onStored(GObject*, GAsyncResult* result, gpointer data) {
  auto call = takeCall(data);
  GError* error = nullptr;
  if (!secret_password_store_finish(result, &error)) {
    if (error) {
      failUnavailable(*call, error);
    } else {
      call->error("SecretServiceUnavailable", "The secret service did not store the value");
    }
    return;
  }
  call->successNull();
}

void onCleared(GObject*, GAsyncResult* result, gpointer data) {
  auto call = takeCall(data);
  GError* error = nullptr;
  secret_password_clear_finish(result, &error);  // false without error: nothing was stored
  if (error) {
    failUnavailable(*call, error);
    return;
  }
  call->successNull();
}

class SecureStoragePlugin {
 public:
  explicit SecureStoragePlugin(HfPluginRegistrar* registrar)
      : channel_(hf_plugin_registrar_get_messenger(registrar), "hoopforge/secure_storage") {
    channel_.setMethodCallHandler([](MethodCall call) { handle(std::move(call)); });
  }

 private:
  static void handle(MethodCall call) {
    const std::string method = call.method();
    if (method != "read" && method != "write" && method != "delete") {
      call.notImplemented();
      return;
    }
    const auto& args = call.args();
    const bool hasKey = args.is_object() && args.contains("key") && args["key"].is_string() &&
                        !args["key"].get<std::string>().empty();
    if (!hasKey) {
      call.error("BadArguments", method + " needs a non-empty text \"key\"");
      return;
    }
    const std::string key = args["key"].get<std::string>();
    if (method == "read") {
      secret_password_lookup(secretSchema(), nullptr, onLookedUp, new MethodCall(std::move(call)),
                             "key", key.c_str(), nullptr);
    } else if (method == "write") {
      if (!args.contains("value") || !args["value"].is_string()) {
        call.error("BadArguments", "write needs a text \"value\"");
        return;
      }
      const std::string value = args["value"].get<std::string>();
      const std::string label = "Hoopforge: " + key;
      secret_password_store(secretSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                            value.c_str(), nullptr, onStored, new MethodCall(std::move(call)),
                            "key", key.c_str(), nullptr);
    } else {
      secret_password_clear(secretSchema(), nullptr, onCleared, new MethodCall(std::move(call)),
                            "key", key.c_str(), nullptr);
    }
  }

  MethodChannel channel_;
};

}  // namespace

void secure_storage_plugin_register_with_registrar(HfPluginRegistrar* registrar) {
  auto* plugin = new SecureStoragePlugin(registrar);
  hf_plugin_registrar_keep_with_view(
      registrar, plugin, [](gpointer p) { delete static_cast<SecureStoragePlugin*>(p); });
}
