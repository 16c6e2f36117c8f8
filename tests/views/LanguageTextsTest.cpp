#include "views/LanguageTexts.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace vx30 {
namespace {

class LanguageFileTest : public ::testing::Test {
protected:
    support::TempFolder folder;
    IniFile LanguageFile{folder.File(LanguageFileName)};
};

TEST_F(LanguageFileTest, SectionOfTheLanguageThenBuiltInDefault) {
    folder.Write(LanguageFileName, "[0]\nTabSheet1->Caption=Meter0\n"
                                   "[1]\nTabSheet1->Caption=儀表\nExit->Caption=\n"
                                   "[3]\nTabSheet1->Caption=Three\n");
    struct Case {
        uint8_t language;
        const char* key;
        const char* builtIn;
        const char* text;
    } cases[] = {
        {1, "TabSheet1->Caption", "Meter", "儀表"},
        {1, "TabSheet2->Caption", "RecGraph", "RecGraph"},
        {1, "Exit->Caption", "Exit", ""},
        {0, "TabSheet1->Caption", "Meter", "Meter0"},
        {0, "Exit->Caption", "Exit", "Exit"},
        {2, "TabSheet1->Caption", "Meter", "Meter"},
        {3, "TabSheet1->Caption", "Meter", "Three"},
        {200, "TabSheet1->Caption", "Meter", "Meter"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageText(LanguageFile, c.language, c.key, c.builtIn), c.text)
            << "language " << int{c.language} << " key " << c.key;
    }
}

TEST_F(LanguageFileTest, NoFileGivesEveryDefault) {
    EXPECT_EQ(
        LanguageText(LanguageFile, 0, "VX30_Main->Caption", "VX-30 Remote Control Application"),
        "VX-30 Remote Control Application");
    EXPECT_EQ(LanguageText(LanguageFile, 1, "ItemListSPNName1", ""), "");
}

TEST(LanguageSection, IsTheIndexInDecimal) {
    EXPECT_EQ(LanguageSection(0), "0");
    EXPECT_EQ(LanguageSection(2), "2");
    EXPECT_EQ(LanguageSection(255), "255");
}

TEST(TextForLanguage, OneTwoAndEverythingElse) {
    const struct {
        uint8_t language;
        const char* text;
    } cases[] = {{0, "Engine Hour="},
                 {1, "引擎小時="},
                 {2, "引擎小时="},
                 {3, "Engine Hour="},
                 {255, "Engine Hour="}};
    for (const auto& c : cases) {
        EXPECT_STREQ(TextForLanguage(c.language, "Engine Hour=", "引擎小時=", "引擎小时="), c.text);
    }
}

TEST(ParseLanguageSelect, WholeNumbersKeptInEightBits) {
    const struct {
        const char* text;
        uint8_t index;
    } cases[] = {
        {"0", 0},
        {"1", 1},
        {"2", 2},
        {"3", 3},
        {"258", 2},
        {"-1", 255},
        {"+2", 2},
        {"0002", 2},
        {"abc", 0},
        {"1a", 0},
        {"2.0", 0},
        {"", 0},
        {"-", 0},
        {" 2", 0},
        {"2147483647", 255},
        {"2147483648", 0},
        {"-2147483648", 0},
        {"-2147483647", 1},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLanguageSelect(c.text), c.index) << '"' << c.text << '"';
    }
}

class SettingFileTest : public ::testing::Test {
protected:
    support::TempFolder folder;
    IniFile SettingFile{folder.File(SettingFileName)};
};

TEST_F(SettingFileTest, FirstStartWritesZero) {
    const LanguageSelectStart start = ReadLanguageSelect(SettingFile);
    EXPECT_EQ(start.LanguageIndex, 0);
    EXPECT_TRUE(start.WroteDefault);
    EXPECT_TRUE(start.Write.Ok) << start.Write.Error;
    EXPECT_EQ(folder.Read(SettingFileName), "[VX-30 Setting]\nLanguage Select=0\n");
}

TEST_F(SettingFileTest, EmptyKeyIsReplacedByZero) {
    folder.Write(SettingFileName, "[VX-30 Setting]\nLanguage Select=\nMine=1\n");
    const LanguageSelectStart start = ReadLanguageSelect(SettingFile);
    EXPECT_EQ(start.LanguageIndex, 0);
    EXPECT_TRUE(start.WroteDefault);
    EXPECT_EQ(folder.Read(SettingFileName), "[VX-30 Setting]\nLanguage Select=0\nMine=1\n");
}

TEST_F(SettingFileTest, StoredValuesAreReadAndLeftAsTheyAre) {
    const struct {
        const char* file;
        uint8_t index;
    } cases[] = {
        {"[VX-30 Setting]\nLanguage Select=2\n", 2},
        {"[vx-30 setting]\r\nlanguage select = \"1\"\r\n", 1},
        {"[VX-30 Setting]\nLanguage Select=3\n", 3},
        {"[VX-30 Setting]\nLanguage Select=abc\n", 0},
        {"[VX-30 Setting]\nLanguage Select=258\n", 2},
    };
    for (const auto& c : cases) {
        folder.Write(SettingFileName, c.file);
        const LanguageSelectStart start = ReadLanguageSelect(SettingFile);
        EXPECT_EQ(start.LanguageIndex, c.index) << c.file;
        EXPECT_FALSE(start.WroteDefault) << c.file;
        EXPECT_EQ(folder.Read(SettingFileName), c.file);
    }
}

TEST_F(SettingFileTest, FailedWriteBackIsReported) {
    const IniFile unreachable(folder.File("missing folder/") + SettingFileName);
    const LanguageSelectStart start = ReadLanguageSelect(unreachable);
    EXPECT_EQ(start.LanguageIndex, 0);
    EXPECT_TRUE(start.WroteDefault);
    EXPECT_FALSE(start.Write.Ok);
    EXPECT_FALSE(start.Write.Error.empty());
}

TEST_F(SettingFileTest, ChosenLanguageIsStoredAndReadBack) {
    folder.Write(SettingFileName, "[VX-30 Setting]\nLanguage Select=0\n");
    ASSERT_TRUE(WriteLanguageSelect(SettingFile, 2).Ok);
    EXPECT_EQ(folder.Read(SettingFileName), "[VX-30 Setting]\nLanguage Select=2\n");
    EXPECT_EQ(ReadLanguageSelect(SettingFile).LanguageIndex, 2);
}

} // namespace
} // namespace vx30
