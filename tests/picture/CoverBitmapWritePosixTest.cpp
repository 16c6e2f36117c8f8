// Writing a cover bitmap where only POSIX systems have FIFOs and symbolic
// links.

#include "picture/CoverBitmapRead.h"
#include "picture/CoverBitmapWrite.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {
namespace {

class CoverBitmapWritePosixTest : public ::testing::Test {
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

// A download's target that is a FIFO stays a FIFO; one that is a link to a
// picture kept elsewhere stays a link, and that picture is replaced.
TEST_F(CoverBitmapWritePosixTest, OnlyARegularFileIsReplacedAndALinkIsWrittenThrough) {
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
