// Comma- and tab-separated text for exports, with a guard against spreadsheet formulas, and
// safe export file names. Plain text only: the caller adds the UTF-8 byte-order mark when it
// saves a file.
#pragma once

#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// A row is a list of values: texts, numbers or null (absent). Rows may differ in length.
using DelimitedRow = std::vector<ui::Json>;

// Header and rows joined with "\r\n" (no line end after the last row).
std::string toCsv(const DelimitedRow& header, const std::vector<DelimitedRow>& rows);
std::string toTsv(const DelimitedRow& header, const std::vector<DelimitedRow>& rows);

// One field: null is empty; numbers are written as JavaScript writes them, never quoted;
// texts that start with "=", "+", "-", "@", TAB or CR get a leading TAB inside quotes; texts
// holding the separator, a quote, CR or LF are quoted with inner quotes doubled.
std::string escapeDelimitedField(const ui::Json& value, char separator);
std::string csvField(const ui::Json& value);

// "part-part.csv" from the usable parts, slugged to lower-case ASCII; "export.csv" when none.
std::string csvFileName(const std::vector<ui::Json>& parts);

}  // namespace hf
