#include "app/utils/delimited_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

using ui::Json;

TEST(EscapeDelimitedField, GuardsFormulasAndQuotesWhatNeedsIt) {
  struct Case {
    const char* name;
    Json value;
    std::string csv;
    std::string tsv;
  };
  const Case cases[] = {
      {"formula", "=SUM(A1)", "\"\t=SUM(A1)\"", "\"\t=SUM(A1)\""},
      {"plus", "+1", "\"\t+1\"", "\"\t+1\""},
      {"minus text", "-x", "\"\t-x\"", "\"\t-x\""},
      {"at", "@cmd", "\"\t@cmd\"", "\"\t@cmd\""},
      {"leading tab", "\tx", "\"\t\tx\"", "\"\t\tx\""},
      {"leading cr", "\rx", "\"\t\rx\"", "\"\t\rx\""},
      {"negative number", -3, "-3", "-3"},
      {"real two", 2.0, "2", "2"},
      {"nan", std::nan(""), "NaN", "NaN"},
      {"null", nullptr, "", ""},
      {"comma", "a,b", "\"a,b\"", "a,b"},
      {"inner tab", "a\tb", "a\tb", "\"a\tb\""},
      {"quote", "say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"line break", "a\nb", "\"a\nb\"", "\"a\nb\""},
      {"plain", "Rossi", "Rossi", "Rossi"},
      {"bool", true, "true", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(escapeDelimitedField(c.value, ','), c.csv);
    EXPECT_EQ(escapeDelimitedField(c.value, '\t'), c.tsv);
  }
}

TEST(DelimitedTables, JoinRowsWithCrLfAndNoTrailingLineEnd) {
  EXPECT_EQ(toCsv({"a", "b"}, {}), "a,b");
  EXPECT_EQ(toCsv({"name", "age"}, {{"x\ny", 3}, {"solo"}}), "name,age\r\n\"x\ny\",3\r\nsolo");
  EXPECT_EQ(toTsv({"a", "b,c"}, {{nullptr, -1.5}}), "a\tb,c\r\n\t-1.5");
}

TEST(CsvFileName, SlugsPartsToLowerCaseAscii) {
  EXPECT_EQ(csvFileName({"Draft Scouting", "Éclair Città!"}), "draft-scouting-eclair-citta.csv");
  EXPECT_EQ(csvFileName({"draft-scouting", "2024-05-01"}), "draft-scouting-2024-05-01.csv");
  EXPECT_EQ(csvFileName({nullptr, "   ", "!!!", 7}), "7.csv");
  EXPECT_EQ(csvFileName({}), "export.csv");
  EXPECT_EQ(csvFileName({"?", nullptr}), "export.csv");
}

}  // namespace
}  // namespace hf
