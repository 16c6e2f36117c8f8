#include "picture/CoverBitmapWrite.h"
#include "picture/CoverBitmapRead.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_NE(written.Error.find("No such file"), std::string::npos) << written.Error;
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(CoverBitmapWriteTest, AFolderInThePlaceOfTheFileIsKeptAndNothingIsMadeBesideIt) {
    const std::string path = folder.File("cover.bmp");
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    const CoverBitmapWriteResult written = WriteCoverBitmap(path, picture);
    EXPECT_FALSE(written.Ok);
    EXPECT_EQ(written.Error, "not a regular file (a folder)");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"cover.bmp"});
}

// A download's target that is a FIFO stays a FIFO; one that is a link to a
// picture kept elsewhere stays a link, and that picture is replaced.
TEST_F(CoverBitmapWriteTest, OnlyARegularFileIsReplacedAndALinkIsWrittenThrough) {
    const std::string fifo = folder.File("fifo.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CoverBitmapWriteResult refused = WriteCoverBitmap(fifo, picture);
    EXPECT_FALSE(refused.Ok);
    EXPECT_NE(refused.Error.find("not a regular file"), std::string::npos) << refused.Error;
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    ASSERT_EQ(::mkdir(folder.File("pictures").c_str(), 0755), 0);
    folder.Write("pictures/cover.bmp", "old");
    ASSERT_EQ(::symlink("pictures/cover.bmp", folder.File("cover.bmp").c_str()), 0);
    const CoverBitmapWriteResult written = WriteCoverBitmap(folder.File("cover.bmp"), picture);
    ASSERT_TRUE(written.Ok) << written.Error;
    ASSERT_EQ(::lstat(folder.File("cover.bmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes(folder.File("pictures/cover.bmp")).size(), CoverBitmapFileSize);
}

} // namespace
} // namespace vx30
