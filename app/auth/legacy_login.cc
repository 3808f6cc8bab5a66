#include "app/auth/legacy_login.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "app/config/build_config.h"
#include "toolkit/foundation/utf.h"

namespace hf {

namespace {

// Ranges [first, last] folded by adding `delta`; single pairs have first == last.
struct FoldRange {
  char32_t first;
  char32_t last;
  int delta;
};

constexpr FoldRange kFoldTable[] = {
    {0x0041, 0x005A, 32}, {0x00C0, 0x00CB, 32}, {0x00CD, 0x00CD, 32}, {0x00D0, 0x00D6, 32},
    {0x00D8, 0x00D8, 32}, {0x00DA, 0x00DE, 32}, {0x0104, 0x0104, 1},  {0x0106, 0x0106, 1},
    {0x010C, 0x010C, 1},  {0x010E, 0x010E, 1},  {0x0110, 0x0110, 1},  {0x0116, 0x0116, 1},
    {0x0118, 0x0118, 1},  {0x011C, 0x011C, 1},  {0x011E, 0x011E, 1},  {0x0122, 0x0122, 1},
    {0x0126, 0x0126, 1},  {0x012E, 0x012E, 1},  {0x0130, 0x0130, 0x0069 - 0x0130},
    {0x0134, 0x0134, 1},  {0x0136, 0x0136, 1},  {0x013B, 0x013B, 1},  {0x013D, 0x013D, 1},
    {0x0141, 0x0141, 1},  {0x0143, 0x0143, 1},  {0x0145, 0x0145, 1},  {0x0147, 0x0147, 1},
    {0x014A, 0x014A, 1},  {0x014C, 0x014C, 1},  {0x0150, 0x0150, 1},  {0x0158, 0x0158, 1},
    {0x015A, 0x015A, 1},  {0x015E, 0x015E, 1},  {0x0160, 0x0160, 1},  {0x0164, 0x0164, 1},
    {0x0166, 0x0166, 1},  {0x016A, 0x016A, 1},  {0x0176, 0x0176, 1},  {0x0179, 0x0179, 1},
    {0x017B, 0x017B, 1},  {0x017D, 0x017D, 1},  {0x019D, 0x019D, 0x0272 - 0x019D},
    {0x01FE, 0x01FE, 1},  {0x0386, 0x0386, 0x03AC - 0x0386}, {0x0389, 0x0389, 0x03AE - 0x0389},
    {0x038C, 0x038C, 0x03CC - 0x038C}, {0x0391, 0x03A1, 32}, {0x03A3, 0x03A9, 32},
    {0x0401, 0x0402, 80}, {0x0406, 0x0408, 80}, {0x040B, 0x040B, 80}, {0x0410, 0x042F, 32},
    {0x0492, 0x0492, 1},  {0x0496, 0x0496, 1},  {0x1EA4, 0x1EA4, 1},  {0x1EB0, 0x1EB0, 1},
    {0x1EB6, 0x1EB6, 1},  {0x1EC6, 0x1EC6, 1},  {0x1EF6, 0x1EF6, 1},  {0x2164, 0x2164, 16},
    {0xFF21, 0xFF25, 32}, {0xFF27, 0xFF27, 32}, {0xFF29, 0xFF2A, 32}, {0xFF2C, 0xFF2F, 32},
    {0xFF31, 0xFF34, 32}, {0xFF37, 0xFF37, 32},
};

std::string asciiLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string legacyLoginDomain() { return build_config::kLegacyLoginDomain; }

char32_t legacyFold(char32_t c) {
  for (const FoldRange& range : kFoldTable) {
    if (c >= range.first && c <= range.last) return static_cast<char32_t>(c + range.delta);
  }
  return c;
}

bool isLegacyLoginAddress(std::string_view address) {
  const std::string suffix = "@" + legacyLoginDomain();
  const std::string lower = asciiLower(address);
  return lower.size() >= suffix.size() &&
         lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::optional<std::string> legacyLoginAddress(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  if (isLegacyLoginAddress(name)) return std::nullopt;
  std::string bytes;
  for (char32_t c : ui::codePoints(name)) ui::appendUtf8(bytes, legacyFold(c));
  gchar* digest = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string address = std::string(digest) + "@" + legacyLoginDomain();
  g_free(digest);
  return address;
}

}  // namespace hf
