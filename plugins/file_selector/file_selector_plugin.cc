#include "plugins/file_selector/file_selector_plugin.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "embedder/hf_view.h"
#include "embedder/method_channel.h"

namespace {

using hf::embedder::Json;
using hf::embedder::MethodCall;
using hf::embedder::MethodChannel;

std::optional<std::string> optionalText(const Json& args, const char* name, bool* bad) {
  if (!args.is_object() || !args.contains(name) || args[name].is_null()) return std::nullopt;
  if (!args[name].is_string()) {
    *bad = true;
    return std::nullopt;
  }
  return args[name].get<std::string>();
}

// "*.png" matching any letter case, as GTK 3 patterns are case-sensitive.
std::string caseInsensitivePattern(const std::string& extension) {
  std::string pattern = "*.";
  for (unsigned char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(g_ascii_tolower(c));
      pattern += static_cast<char>(g_ascii_toupper(c));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      continue;  // no wildcards from the caller
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

// Adds the type groups as filters; false when they are malformed.
bool addFilters(GtkFileChooser* chooser, const Json& args) {
  if (!args.is_object() || !args.contains("acceptedTypeGroups") ||
      args["acceptedTypeGroups"].is_null()) {
    return true;
  }
  const Json& groups = args["acceptedTypeGroups"];
  if (!groups.is_array()) return false;
  for (const Json& group : groups) {
    if (!group.is_object()) return false;
    GtkFileFilter* filter = gtk_file_filter_new();
    g_object_ref_sink(filter);
    bool any = false;
    if (group.contains("extensions") && group["extensions"].is_array()) {
      for (const Json& extension : group["extensions"]) {
        if (!extension.is_string()) continue;
        std::string text = extension.get<std::string>();
        if (!text.empty() && text[0] == '.') text.erase(0, 1);
        if (text.empty()) continue;
        gtk_file_filter_add_pattern(filter, caseInsensitivePattern(text).c_str());
        any = true;
      }
    }
    if (group.contains("mimeTypes") && group["mimeTypes"].is_array()) {
      for (const Json& mime : group["mimeTypes"]) {
        if (!mime.is_string() || mime.get<std::string>().empty()) continue;
        gtk_file_filter_add_mime_type(filter, mime.get<std::string>().c_str());
        any = true;
      }
    }
    if (!any) gtk_file_filter_add_pattern(filter, "*");
    const std::string label = group.contains("label") && group["label"].is_string()
                                  ? group["label"].get<std::string>()
                                  : "Files";
    gtk_file_filter_set_name(filter, label.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    g_object_unref(filter);
  }
  return true;
}

class FileSelectorPlugin {
 public:
  explicit FileSelectorPlugin(HfPluginRegistrar* registrar)
      : view_(hf_plugin_registrar_get_view(registrar)),
        channel_(hf_plugin_registrar_get_messenger(registrar), "hoopforge/file_selector") {
    channel_.setMethodCallHandler([this](MethodCall call) { handle(std::move(call)); });
  }

  ~FileSelectorPlugin() { closeDialog(); }

 private:
  void handle(MethodCall call) {
    const bool open = call.method() == "openFile";
    if (!open && call.method() != "getSavePath") {
      call.notImplemented();
      return;
    }
    if (dialog_) {
      call.error("AlreadyOpen", "A file dialog is already open");
      return;
    }
    const Json& args = call.args();
    bool bad = !args.is_null() && !args.is_object();
    const auto title = optionalText(args, "title", &bad);
    const auto confirm = optionalText(args, "confirmButtonText", &bad);
    const auto directory = optionalText(args, "initialDirectory", &bad);
    const auto suggested = optionalText(args, "suggestedName", &bad);
    bool multiple = false;
    if (args.is_object() && args.contains("multiple") && !args["multiple"].is_null()) {
      if (!args["multiple"].is_boolean()) bad = true;
      else multiple = args["multiple"].get<bool>();
    }
    if (bad) {
      call.error("BadArguments", "Wrongly typed arguments for " + call.method());
      return;
    }

    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
    GtkWindow* parent = GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
    const GtkFileChooserAction action =
        open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE;
    const char* defaultTitle = open ? "Open File" : "Save File";
    const char* defaultConfirm = open ? "_Open" : "_Save";
    dialog_ = gtk_file_chooser_native_new(title ? title->c_str() : defaultTitle, parent, action,
                                          confirm ? confirm->c_str() : defaultConfirm,
                                          "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog_);
    if (!addFilters(chooser, args)) {
      closeDialog();
      call.error("BadArguments", "acceptedTypeGroups is a list of type groups");
      return;
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog_), TRUE);
    gtk_file_chooser_set_select_multiple(chooser, open && multiple);
    if (directory) gtk_file_chooser_set_current_folder(chooser, directory->c_str());
    if (!open) {
      gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
      if (suggested) gtk_file_chooser_set_current_name(chooser, suggested->c_str());
    }
    pending_.emplace(std::move(call));
    pendingOpen_ = open;
    g_signal_connect(dialog_, "response", G_CALLBACK(onResponse), this);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog_));
  }

  static void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* self = static_cast<FileSelectorPlugin*>(data);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    const bool accepted = response == GTK_RESPONSE_ACCEPT;
    std::optional<MethodCall> call = std::move(self->pending_);
    self->pending_.reset();
    if (self->pendingOpen_) {
      Json paths = Json::array();
      if (accepted) {
        GSList* files = gtk_file_chooser_get_filenames(chooser);
        for (GSList* f = files; f; f = f->next) paths.push_back(static_cast<const char*>(f->data));
        g_slist_free_full(files, g_free);
      }
      call->success(paths);
    } else {
      gchar* path = accepted ? gtk_file_chooser_get_filename(chooser) : nullptr;
      if (path) {
        call->success(std::string(path));
        g_free(path);
      } else {
        call->successNull();
      }
    }
    self->closeDialog();
  }

  void closeDialog() {
    if (!dialog_) return;
    g_signal_handlers_disconnect_by_data(dialog_, this);
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog_));
    g_object_unref(dialog_);
    dialog_ = nullptr;
  }

  HfView* view_;  // owns this plugin
  MethodChannel channel_;
  GtkFileChooserNative* dialog_ = nullptr;
  std::optional<MethodCall> pending_;
  bool pendingOpen_ = false;
};

}  // namespace

void file_selector_plugin_register_with_registrar(HfPluginRegistrar* registrar) {
  auto* plugin = new FileSelectorPlugin(registrar);
  hf_plugin_registrar_keep_with_view(
      registrar, plugin, [](gpointer p) { delete static_cast<FileSelectorPlugin*>(p); });
}
