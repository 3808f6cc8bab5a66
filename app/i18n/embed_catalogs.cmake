# Writes OUT: a C++ source holding the built-in catalog files EN and IT as raw string literals.
file(READ ${EN} HF_EN_TEXT)
file(READ ${IT} HF_IT_TEXT)
foreach(text HF_EN_TEXT HF_IT_TEXT)
  string(FIND "${${text}}" ")hfcatalog\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "a catalog holds the embedding delimiter")
  endif()
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from assets/i18n/en.json and assets/i18n/it.json by embed_catalogs.cmake.
#include \"app/i18n/i18n_private.h\"

namespace hf::detail {

std::string_view builtInEnglishCatalogText() {
  static constexpr char kText[] = R\"hfcatalog(${HF_EN_TEXT})hfcatalog\";
  return std::string_view(kText, sizeof kText - 1);
}

std::string_view builtInItalianCatalogText() {
  static constexpr char kText[] = R\"hfcatalog(${HF_IT_TEXT})hfcatalog\";
  return std::string_view(kText, sizeof kText - 1);
}

}  // namespace hf::detail
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
