#include "embedder/hf_plugin_registry.h"

#include "embedder/binary_messenger.h"

struct _HfPluginRegistrar {
  GObject parent_instance;
  HfView* view;  // strong reference
  gchar* name;
  std::shared_ptr<hf::embedder::BinaryMessenger>* messenger;
};

G_DEFINE_TYPE(HfPluginRegistrar, hf_plugin_registrar, G_TYPE_OBJECT)

G_DEFINE_INTERFACE(HfPluginRegistry, hf_plugin_registry, G_TYPE_OBJECT)

static void hf_plugin_registry_default_init(HfPluginRegistryInterface*) {}

static void hf_plugin_registrar_dispose(GObject* object) {
  HfPluginRegistrar* self = HF_PLUGIN_REGISTRAR(object);
  if (self->view) {
    g_object_unref(self->view);
    self->view = nullptr;
  }
  G_OBJECT_CLASS(hf_plugin_registrar_parent_class)->dispose(object);
}

static void hf_plugin_registrar_finalize(GObject* object) {
  HfPluginRegistrar* self = HF_PLUGIN_REGISTRAR(object);
  delete self->messenger;
  g_free(self->name);
  G_OBJECT_CLASS(hf_plugin_registrar_parent_class)->finalize(object);
}

static void hf_plugin_registrar_class_init(HfPluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = hf_plugin_registrar_dispose;
  G_OBJECT_CLASS(klass)->finalize = hf_plugin_registrar_finalize;
}

static void hf_plugin_registrar_init(HfPluginRegistrar*) {}

HfPluginRegistrar* hf_plugin_registrar_new(
    HfView* view, const gchar* name, std::shared_ptr<hf::embedder::BinaryMessenger> messenger) {
  auto* self = HF_PLUGIN_REGISTRAR(g_object_new(hf_plugin_registrar_get_type(), nullptr));
  self->view = view ? static_cast<HfView*>(g_object_ref(view)) : nullptr;
  self->name = g_strdup(name);
  self->messenger = new std::shared_ptr<hf::embedder::BinaryMessenger>(std::move(messenger));
  return self;
}

HfView* hf_plugin_registrar_get_view(HfPluginRegistrar* registrar) {
  g_return_val_if_fail(HF_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->view;
}

void hf_plugin_registrar_keep_with_view(HfPluginRegistrar* registrar, gpointer data,
                                        GDestroyNotify destroy) {
  g_return_if_fail(HF_IS_PLUGIN_REGISTRAR(registrar) && registrar->view);
  g_autofree gchar* key = g_strconcat("hf-plugin-", registrar->name, nullptr);
  g_object_set_data_full(G_OBJECT(registrar->view), key, data, destroy);
}

std::shared_ptr<hf::embedder::BinaryMessenger> hf_plugin_registrar_get_messenger(
    HfPluginRegistrar* registrar) {
  g_return_val_if_fail(HF_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return *registrar->messenger;
}

const gchar* hf_plugin_registrar_get_name(HfPluginRegistrar* registrar) {
  g_return_val_if_fail(HF_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->name;
}

HfPluginRegistrar* hf_plugin_registry_get_registrar_for_plugin(HfPluginRegistry* registry,
                                                               const gchar* name) {
  g_return_val_if_fail(HF_IS_PLUGIN_REGISTRY(registry), nullptr);
  return HF_PLUGIN_REGISTRY_GET_IFACE(registry)->get_registrar_for_plugin(registry, name);
}
