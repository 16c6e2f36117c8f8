#include "picture/CoverBitmapWrite.h"
#include "picture/CoverBitmapRead.h"
#include "support/SystemTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vx30 {
namespace {

uint32_t Little32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

class CoverBitmapWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < CoverPictureBytes; ++i) {
            picture[i] = static_cast<uint8_t>(i * 31 + i / 40);
        }
    }

    std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
    }

    uint8_t picture[CoverPictureBytes];
    support::TempFolder folder;
};

TEST_F(CoverBitmapWriteTest, TheFileIsAOneBitBitmapWithBlackAndWhiteAndBottomUpRows) {
    uint8_t file[CoverBitmapFileSize];
    EncodeCoverBitmap(picture, file);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Little32(file + 2), 9662u);
    EXPECT_EQ(Little32(file + 10), 62u);
    EXPECT_EQ(Little32(file + 14), 40u);
    EXPECT_EQ(Little32(file + 18), 320u);
    EXPECT_EQ(Little32(file + 22), 240u);
    EXPECT_EQ(file[26] | (file[27] << 8), 1);
    EXPECT_EQ(file[28] | (file[29] << 8), 1);
    EXPECT_EQ(Little32(file + 30), 0u);
    const uint8_t palette[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    EXPECT_EQ(std::memcmp(file + 54, palette, 8), 0);
    // The top row of the picture is the last row of the file.
    EXPECT_EQ(std::memcmp(file + 62 + 239 * 40, picture, 40), 0);
    EXPECT_EQ(std::memcmp(file + 62, picture + 239 * 40, 40), 0);
}

TEST_F(CoverBitmapWriteTest, AWrittenPictureReadsBackBitForBit) {
    const std::string path = folder.File("cover.bmp");
    const CoverBitmapWriteResult written = WriteCoverBitmap(path, picture);
    ASSERT_TRUE(written.Ok) << written.Error;
    EXPECT_EQ(ReadBytes(path).size(), CoverBitmapFileSize);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"cover.bmp"}); // no temporary left

    uint8_t back[CoverPictureBytes] = {};
    const CoverBitmapResult read = ReadCoverBitmap(path, back);
    ASSERT_EQ(read.Status, CoverBitmapStatus::Loaded) << read.Error;
    EXPECT_EQ(std::memcmp(back, picture, CoverPictureBytes), 0);
}

TEST_F(CoverBitmapWriteTest, AnExistingFileIsReplacedWhole) {
    const std::string path = folder.File("cover.bmp");
    folder.Write("cover.bmp", std::string(20000, 'x'));
    ASSERT_TRUE(WriteCoverBitmap(path, picture).Ok);
    EXPECT_EQ(ReadBytes(path).size(), CoverBitmapFileSize);
}

TEST_F(CoverBitmapWriteTest, AFolderThatIsNotThereGivesAnErrorAndNoFile) {
    const std::string path = folder.File("missing/cover.bmp");
    const CoverBitmapWriteResult written = WriteCoverBitmap(path, picture);
    EXPECT_FALSE(written.Ok);
    EXPECT_TRUE(support::SaysMissing(written.Error)) << written.Error;
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(CoverBitmapWriteTest, AFolderInThePlaceOfTheFileIsKeptAndNothingIsMadeBesideIt) {
    const std::string path = folder.File("cover.bmp");
    ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(path)));
    const CoverBitmapWriteResult written = WriteCoverBitmap(path, picture);
    EXPECT_FALSE(written.Ok);
    EXPECT_EQ(written.Error, "not a regular file (a folder)");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"cover.bmp"});
}

} // namespace
} // namespace vx30
