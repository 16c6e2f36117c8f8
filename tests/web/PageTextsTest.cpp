#include "web/PageTexts.h"
#include "platform/FileRead.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace vx30::web {
namespace {

struct LanguageCase {
    std::string Header;
    int Expected;
};

class AcceptLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(AcceptLanguage, PicksTheSupportedLanguageOfHighestWeight) {
    EXPECT_EQ(LanguageFromAcceptLanguage(GetParam().Header), GetParam().Expected)
        << GetParam().Header;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, AcceptLanguage,
    ::testing::Values(LanguageCase{"", 0}, LanguageCase{"en-US,en;q=0.9", 0},
                      LanguageCase{"zh-TW,zh;q=0.9,en;q=0.8", 1}, LanguageCase{"zh-HK", 1},
                      LanguageCase{"zh-Hant-TW", 1}, LanguageCase{"zh-CN,zh;q=0.9", 2},
                      LanguageCase{"zh", 2}, LanguageCase{"zh-Hans", 2},
                      LanguageCase{"de-DE,fr;q=0.8", 0}, LanguageCase{"de,zh-tw;q=0.5", 1},
                      LanguageCase{"en;q=0.3,zh-CN;q=0.7", 2},
                      LanguageCase{"zh-CN;q=0,en;q=0.1", 0}, LanguageCase{"zh-TW;q=abc", 0},
                      LanguageCase{"*", 0}, LanguageCase{",,,;;;", 0}));

std::string LanguageFileContent() {
    std::string content;
    EXPECT_EQ(ReadWholeFile(VX30_LANGUAGE_FILE, TextFileSizeCap, content).Status,
              FileReadStatus::Ok);
    return content;
}

TEST(PageTexts, TheLanguageFileHasEveryPageKeyInAllThreeLanguages) {
    const PageTexts texts = LoadPageTexts(LanguageFileContent());
    std::set<std::string> webKeys;
    for (const auto& language : texts.ByLanguage) {
        for (const auto& [key, text] : language) {
            if (key.rfind("Web->", 0) == 0) {
                webKeys.insert(key);
            }
        }
    }
    EXPECT_GT(webKeys.size(), 10u);
    for (int language = 0; language < PageLanguageCount; ++language) {
        for (const std::string& key : webKeys) {
            auto found = texts.ByLanguage[language].find(key);
            ASSERT_NE(found, texts.ByLanguage[language].end()) << key << " in [" << language << "]";
            EXPECT_FALSE(found->second.empty()) << key << " in [" << language << "]";
        }
    }
    EXPECT_EQ(texts.ByLanguage[1].at("ItemListSPNName41"), "190 - 引擎轉速");
    EXPECT_EQ(texts.ByLanguage[0].count("Setting->Caption"), 0u); // not a page text
}

// Every key the page's scripts ask for is in the language file, in each of
// its three sections, so no page text stays in its English fallback.
TEST(PageTexts, EveryKeyThePageScriptsUseIsInTheFile) {
    const PageTexts texts = LoadPageTexts(LanguageFileContent());
    const std::string folder = std::string(VX30_SOURCE_DIR) + "/resources/web";
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    const std::regex used(
        R"(['"]((Web|ServiceReport|EventLog|TabSheet\d|FirmwareVersion|BarcodeNo|DeviceAddress|Language_Select)->[A-Za-z0-9_]+|ItemListF0\d)['"])");
    int keys = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() < 3 || name.substr(name.size() - 3) != ".js") {
            continue;
        }
        std::ifstream file(folder + "/" + name);
        std::stringstream script;
        script << file.rdbuf();
        const std::string text = script.str();
        for (std::sregex_iterator it(text.begin(), text.end(), used), end; it != end; ++it) {
            const std::string key = (*it)[1];
            if (key == "Web->Fmi" || key == "Web->FmiReserved") {
                continue; // the FMI texts come from the feeder
            }
            ++keys;
            for (int language = 0; language < PageLanguageCount; ++language) {
                EXPECT_EQ(texts.ByLanguage[language].count(key), 1u)
                    << key << " (" << name << ") in [" << language << "]";
            }
        }
    }
    closedir(dir);
    EXPECT_GT(keys, 40);
}

TEST(PageTexts, FeederTextsGoToTheirLanguageOnly) {
    PageTexts texts;
    SetPageText(texts, 2, "Web->Fmi0", "数据有效但高于正常工作范围");
    SetPageText(texts, 3, "Web->Fmi0", "ignored");
    SetPageText(texts, -1, "Web->Fmi0", "ignored");
    EXPECT_EQ(texts.ByLanguage[2].at("Web->Fmi0"), "数据有效但高于正常工作范围");
    EXPECT_TRUE(texts.ByLanguage[0].empty());
}

} // namespace
} // namespace vx30::web
