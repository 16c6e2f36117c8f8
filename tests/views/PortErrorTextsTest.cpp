#include "views/PortErrorTexts.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <string>

namespace vx30 {
namespace {

std::string LanguageFile() {
    return IniFile(std::string(VX30_SOURCE_DIR) + "/resources/lang/VX-30 Language.ini")
        .ReadContentOrEmpty();
}

struct ErrorCase {
    const char* Case;
    const char* English;
    const char* Traditional;
    const char* Simplified;
};

class PortErrorTextTest : public ::testing::TestWithParam<ErrorCase> {};

// The network port's own words change language; the address, the settings
// and the system's words around them stay.
TEST_P(PortErrorTextTest, ComesInEachLanguage) {
    const ErrorCase& c = GetParam();
    const std::string file = LanguageFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(LocalizedPortError(c.English, file, 0), c.English);
    EXPECT_EQ(LocalizedPortError(c.English, file, 1), c.Traditional);
    EXPECT_EQ(LocalizedPortError(c.English, file, 2), c.Simplified);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PortErrorTextTest,
    ::testing::Values(
        ErrorCase{"ServerClosed", "the server closed the connection", "伺服器關閉了連線",
                  "服务器关闭了连接"},
        ErrorCase{"WouldNotSet", "the server at 10.0.0.5:2217 would not set 38400 8N1",
                  "位於 10.0.0.5:2217 的伺服器不肯設定 38400 8N1",
                  "位于 10.0.0.5:2217 的服务器不肯设置 38400 8N1"},
        ErrorCase{"NoAnswer", "connect: no answer from [::1]:4001 within 3 s",
                  "connect: [::1]:4001 在 3 秒內沒有回應", "connect: [::1]:4001 在 3 秒内没有响应"},
        ErrorCase{"NoResolve", "the name nport-3 does not resolve: Name or service not known",
                  "無法解析名稱 nport-3: Name or service not known",
                  "无法解析名称 nport-3: Name or service not known"},
        ErrorCase{"TakesNoData", "write: the server at h:1 takes no more data",
                  "write: 位於 h:1 的伺服器不再接收資料", "write: 位于 h:1 的服务器不再接收数据"},
        ErrorCase{"SystemWordsAlone", "connect: Connection refused", "connect: Connection refused",
                  "connect: Connection refused"}),
    [](const auto& row) { return std::string(row.param.Case); });

TEST(PortErrorText, WithoutALanguageFileStaysEnglish) {
    EXPECT_EQ(LocalizedPortError("the server closed the connection", "", 1),
              "the server closed the connection");
}

} // namespace
} // namespace vx30
