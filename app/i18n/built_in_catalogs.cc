#include "app/i18n/i18n.h"
#include "app/i18n/i18n_private.h"

namespace hf {

const std::map<AppLanguage, CatalogPtr>& builtInCatalogs() {
  static const std::map<AppLanguage, CatalogPtr> catalogs = {
      {AppLanguage::en,
       std::make_shared<const Catalog>(parseCatalog(detail::builtInEnglishCatalogText()))},
      {AppLanguage::it,
       std::make_shared<const Catalog>(parseCatalog(detail::builtInItalianCatalogText()))},
  };
  return catalogs;
}

}  // namespace hf
