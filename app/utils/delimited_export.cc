#include "app/utils/delimited_export.h"

#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"
#include "app/utils/text_normalization.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

std::string textForm(const ui::Json& value) {
  if (value.is_number()) return ui::jsNumberToString(value.get<double>());
  return jsString(value);
}

std::string writeTable(const DelimitedRow& header, const std::vector<DelimitedRow>& rows,
                       char separator) {
  std::string out;
  const auto writeRow = [&](const DelimitedRow& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += separator;
      out += escapeDelimitedField(row[i], separator);
    }
  };
  writeRow(header);
  for (const DelimitedRow& row : rows) {
    out += "\r\n";
    writeRow(row);
  }
  return out;
}

std::string quoted(const std::string& field) {
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

std::string escapeDelimitedField(const ui::Json& value, char separator) {
  if (value.is_null()) return "";
  if (value.is_number_integer()) return value.dump();
  if (value.is_number()) return ui::jsNumberToString(value.get<double>());
  const std::string text = jsString(value);
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                        text[0] == '\t' || text[0] == '\r')) {
    return quoted("\t" + text);
  }
  if (text.find(separator) != std::string::npos ||
      text.find_first_of("\"\r\n") != std::string::npos) {
    return quoted(text);
  }
  return text;
}

std::string csvField(const ui::Json& value) { return escapeDelimitedField(value, ','); }

std::string toCsv(const DelimitedRow& header, const std::vector<DelimitedRow>& rows) {
  return writeTable(header, rows, ',');
}

std::string toTsv(const DelimitedRow& header, const std::vector<DelimitedRow>& rows) {
  return writeTable(header, rows, '\t');
}

std::string csvFileName(const std::vector<ui::Json>& parts) {
  static const ui::RegExp kCombining("[\\u0300-\\u036f]", "u");
  static const ui::RegExp kNonAlphanumeric("[^A-Za-z0-9]+");
  static const ui::RegExp kEdgeDashes("^-+|-+$");
  std::string name;
  for (const ui::Json& part : parts) {
    if (part.is_null()) continue;
    const std::string text = textForm(part);
    if (ui::trim(text).empty()) continue;
    std::string slug = kCombining.replaceAll(nfd(text), "");
    slug = kNonAlphanumeric.replaceAll(slug, "-");
    slug = kEdgeDashes.replaceAll(slug, "");
    if (slug.empty()) continue;
    if (!name.empty()) name += '-';
    name += slug;
  }
  name = ui::toLowerCase(name);
  if (name.empty()) name = "export";
  return name + ".csv";
}

}  // namespace hf
