#include "protocol/FmiText.h"
#include "protocol/ItemRowTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vx30 {
namespace {

TEST(SpnToRow, FindsRowsAndAnswers68ForUnknownNumbers) {
    struct Case {
        int32_t spn;
        int row;
    } cases[] = {
        {190, 41}, {51, 1},  {3, 67}, {1, 65},  {2, 66},    {1387, 64},      {1382, 63},
        {573, 54}, {16, 68}, {0, 68}, {-1, 68}, {1383, 68}, {INT32_MIN, 68},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpnToRow(c.spn), c.row) << "SPN " << c.spn;
    }
}

TEST(SpnToRow, EveryRowIsFoundUnderItsOwnNumber) {
    // A number listed twice would send the later row's trouble codes to the
    // earlier row's name.
    for (int row = 1; row <= ItemRowCount; ++row) {
        EXPECT_EQ(SpnToRow(static_cast<int32_t>(ItemRowTable[row - 1])), row) << "row " << row;
    }
}

TEST(ItemRowTable, UnitTextsOfSampleRows) {
    struct Case {
        int row;
        const char* unit;
    } cases[] = {
        {1, "%"},      {2, "\xE2\x84\x83"},
        {4, "Km/H"},   {9, ""},
        {13, "RPM"},   {21, "AMP"},
        {25, "MPa"},   {26, "VDC"},
        {37, "Litre"}, {38, "L/H"},
        {39, "Km/L"},  {43, "Km"},
        {45, "Hours"}, {52, "Gears"},
        {54, ""},      {59, "\xE2\x84\x83"},
        {60, ""},      {61, ""},
        {64, "KPa"},   {65, "Litre"},
        {66, "Km"},    {67, "Hours"},
        {0, ""},       {68, ""},
        {-5, ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ItemUnitText(c.row), c.unit) << "row " << c.row;
    }
}

TEST(UnknownSpnText, ShowsTheNumberAsSigned32Bits) {
    EXPECT_EQ(UnknownSpnText(16), "SPN=16 Unknow Error!");
    EXPECT_EQ(UnknownSpnText(2147483647u), "SPN=2147483647 Unknow Error!");
    EXPECT_EQ(UnknownSpnText(2147483648u), "SPN=-2147483648 Unknow Error!");
    EXPECT_EQ(UnknownSpnText(0xFFFFFFFFu), "SPN=-1 Unknow Error!");
}

TEST(FmiText, LanguageAndNumberSelectTheText) {
    struct Case {
        uint32_t fmi;
        uint8_t language;
        const char* text;
    } cases[] = {
        {31, 0, "Condition exists."},
        {20, 0, "Reserved for SAE assignment."},
        {255, 0, "Reserved for SAE assignment."},
        {0xFFFFFFFFu, 0, "Reserved for SAE assignment."},
        {30, 0, "Reserved for SAE assignment."},
        {32, 2, "保留"},
        {20, 1, "保留"},
        {2, 3, "Data erratic, intermittent or incorrect."},
        {2, 255, "Data erratic, intermittent or incorrect."},
        {2, 1, "資料不穩定或斷斷續續或不正確"},
        {2, 2, "资料不稳定或断断续续或不正确"},
        {0, 0, "Data valid but above normal operational range - Most Severe Level."},
        {1, 0, "Data valid but below normal operational range - Most Severe Level."},
        {15, 0, "Data valid but above normal operating range - Least Severe Level."},
        {18, 0, "Data valid but below normal operating range - Moderately Severe Level."},
        {8, 1, "頻率,脈波寬度或週期不正常"},
        {8, 2, "频率,脉波宽度或周期不正常常"},
        {19, 0, "Received network data in error."},
        {19, 2, "网路接收资料发生错误"},
        {31, 1, "不能運轉或錯誤條件存在"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FmiText(c.fmi, c.language), c.text)
            << "FMI " << c.fmi << " language " << int{c.language};
    }
}

TEST(FmiText, OnlySimplifiedFmi31HoldsZeroWidthSpaces) {
    // Byte for byte: 错误, two U+200B, 条件存在.
    EXPECT_EQ(std::string(FmiText(31, 2)),
              "\xE4\xB8\x8D\xE8\x83\xBD\xE8\xBF\x90\xE8\xBD\xAC\xE6\x88\x96"
              "\xE9\x94\x99\xE8\xAF\xAF"
              "\xE2\x80\x8B\xE2\x80\x8B"
              "\xE6\x9D\xA1\xE4\xBB\xB6\xE5\xAD\x98\xE5\x9C\xA8");

    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    for (uint32_t fmi = 0; fmi <= 40; ++fmi) {
        for (uint8_t language = 0; language <= 2; ++language) {
            if (fmi == 31 && language == 2) {
                continue;
            }
            EXPECT_EQ(std::string(FmiText(fmi, language)).find(zeroWidthSpace), std::string::npos)
                << "FMI " << fmi << " language " << int{language};
        }
    }
}

TEST(FmiText, EveryNumberWithoutItsOwnTextReadsReserved) {
    for (uint32_t fmi = 20; fmi <= 30; ++fmi) {
        EXPECT_STREQ(FmiText(fmi, 0), "Reserved for SAE assignment.") << fmi;
        EXPECT_STREQ(FmiText(fmi, 1), "保留") << fmi;
    }
    for (uint32_t fmi = 0; fmi <= 19; ++fmi) {
        EXPECT_STRNE(FmiText(fmi, 0), "Reserved for SAE assignment.") << fmi;
    }
}

} // namespace
} // namespace vx30
