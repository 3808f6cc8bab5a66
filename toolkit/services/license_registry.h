// The licences of the libraries, fonts and assets the app ships, for the "licences" page.
// Collectors are registered at start-up (each library or asset group adds its own) and run
// when the licences are asked for. Loop thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"

namespace ui {

struct LicenseEntry {
  std::vector<std::string> packages;    // names the licence applies to
  std::vector<std::string> paragraphs;  // the licence text, one paragraph per entry
  bool operator==(const LicenseEntry&) const = default;
};

class LicenseRegistry {
 public:
  using Collector = std::function<Future<std::vector<LicenseEntry>>()>;

  static void addLicense(Collector collector);
  // Every collector's entries, in registration order. A failing collector is reported as an
  // uncaught error and skipped, so one bad source does not hide the rest.
  static Future<std::vector<LicenseEntry>> licenses();
  // Forgets every collector (tests).
  static void reset();
};

}  // namespace ui
