// The plugin registry (implemented by the view) and the registrar it hands to each plugin.
#pragma once

#include <gtk/gtk.h>

#ifdef __cplusplus
#include <memory>
#endif

G_BEGIN_DECLS

typedef struct _HfView HfView;

// A registrar: what one plugin's registration entry is given. Reference-counted; a plugin
// that keeps something takes its own reference or shared pointer to it during registration.
G_DECLARE_FINAL_TYPE(HfPluginRegistrar, hf_plugin_registrar, HF, PLUGIN_REGISTRAR, GObject)

// The view the plugin serves; owned by the view's toplevel, valid while the registrar is.
HfView* hf_plugin_registrar_get_view(HfPluginRegistrar* registrar);

// Keeps `data` as long as the view lives (one slot per plugin name, a second call replaces and
// destroys the first); `destroy` runs when the view is finalized.
void hf_plugin_registrar_keep_with_view(HfPluginRegistrar* registrar, gpointer data,
                                        GDestroyNotify destroy);

G_DECLARE_INTERFACE(HfPluginRegistry, hf_plugin_registry, HF, PLUGIN_REGISTRY, GObject)

struct _HfPluginRegistryInterface {
  GTypeInterface g_iface;
  HfPluginRegistrar* (*get_registrar_for_plugin)(HfPluginRegistry* registry, const gchar* name);
};

// A new reference to a registrar for the plugin registered as `name`; the caller releases it.
HfPluginRegistrar* hf_plugin_registry_get_registrar_for_plugin(HfPluginRegistry* registry,
                                                               const gchar* name);

G_END_DECLS

#ifdef __cplusplus
namespace hf::embedder {
class BinaryMessenger;
}  // namespace hf::embedder

// The channels of the registrar's view. Plugins keep the shared pointer as long as they need.
std::shared_ptr<hf::embedder::BinaryMessenger> hf_plugin_registrar_get_messenger(
    HfPluginRegistrar* registrar);

// The plugin's registration name.
const gchar* hf_plugin_registrar_get_name(HfPluginRegistrar* registrar);

// Used by the view: a registrar for `name` serving `view` through `messenger`.
HfPluginRegistrar* hf_plugin_registrar_new(HfView* view, const gchar* name,
                                           std::shared_ptr<hf::embedder::BinaryMessenger> messenger);
#endif
