#include "views/CsvFields.h"

#include <gtest/gtest.h>

#include <string>

namespace vx30 {
namespace {

struct CsvCase {
    const char* Name;
    std::string Text;
    std::string AsField; // AppendCsvField
    std::string AsText;  // AppendCsvText
};

class CsvFields : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFields, QuoteAndNeutraliseAsASpreadsheetNeeds) {
    const CsvCase& c = GetParam();
    std::string field = "x,";
    AppendCsvField(field, c.Text);
    EXPECT_EQ(field, "x," + c.AsField);
    std::string text = "x,";
    AppendCsvText(text, c.Text);
    EXPECT_EQ(text, "x," + c.AsText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFields,
    ::testing::Values(CsvCase{"Empty", "", "", ""},
                      CsvCase{"Plain", "VX3024060017", "VX3024060017", "VX3024060017"},
                      CsvCase{"Chinese", "連線中斷", "連線中斷", "連線中斷"},
                      CsvCase{"Comma", "a,b", "\"a,b\"", "\"a,b\""},
                      CsvCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
                      CsvCase{"LineFeed", "a\nb", "\"a\nb\"", "\"a\nb\""},
                      CsvCase{"Equals", "=2+3*7", "=2+3*7", "'=2+3*7"},
                      CsvCase{"Plus", "+1", "+1", "'+1"}, CsvCase{"Minus", "-2+3", "-2+3", "'-2+3"},
                      CsvCase{"At", "@SUM(A1)", "@SUM(A1)", "'@SUM(A1)"},
                      CsvCase{"Tab", "\t=1", "\t=1", "'\t=1"},
                      CsvCase{"CarriageReturn", "\r=1", "\"\r=1\"", "\"'\r=1\""},
                      CsvCase{"FormulaWithComma", "=HYPERLINK(\"http://x\",\"y\")",
                              "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
                              "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
                      CsvCase{"SignInside", "a=b-c", "a=b-c", "a=b-c"},
                      CsvCase{"LeadingBlank", " =1", " =1", " =1"}),
    [](const ::testing::TestParamInfo<CsvCase>& shown) { return std::string(shown.param.Name); });

TEST(CsvFieldsMark, IsUtf8sByteOrderMark) {
    EXPECT_EQ(Utf8ByteOrderMark, "\xEF\xBB\xBF");
}

} // namespace
} // namespace vx30
