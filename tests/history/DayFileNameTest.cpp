#include "history/DayFileName.h"

#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>

namespace vx30 {
namespace {

LocalDateTime Date(int year, int month, int day) {
    LocalDateTime t;
    t.Year = year;
    t.Month = month;
    t.Day = day;
    return t;
}

TEST(DayText, PadsMonthAndDay) {
    EXPECT_EQ(DayText(Date(2012, 3, 5)), "20120305");
    EXPECT_EQ(DayText(Date(2024, 12, 31)), "20241231");
    EXPECT_EQ(DayText(Date(999, 1, 1)), "09990101");
}

TEST(DayFileName, BarcodeCases) {
    const struct {
        const char* barcode;
        const char* name;
    } cases[] = {
        {"VX3012345678", "20120305-VX3012345678.rec"},
        {"  AB12  ", "20120305-AB12.rec"},
        {"", "20120305-.rec"},
        {"    ", "20120305-.rec"},
        {"A/B\\C:D", "20120305-ABCD.rec"},
        {"../../etc", "20120305-....etc.rec"},
        {"..", "20120305-...rec"},
        {"/", "20120305-.rec"},
        {"AB\tC\r\n\x7f", "20120305-ABC.rec"},
        {"\x01 AB \x02", "20120305-AB.rec"},
        {"A B", "20120305-A B.rec"},
        {"C:\\x", "20120305-Cx.rec"},
        // C1 controls, as UTF-8 and as lone bytes; other characters stay.
        {"AB\xC2\x85"
         "C\xC2\x9B"
         "D",
         "20120305-ABCD.rec"},
        {"AB\x85"
         "C\x9B"
         "D\x80",
         "20120305-ABCD.rec"},
        {"\xE5\x8F\xB0\xE5\x8C\x97-1", "20120305-\xE5\x8F\xB0\xE5\x8C\x97-1.rec"},
        {"A\xC2\xA0"
         "B\xC3\xA9",
         "20120305-A\xC2\xA0"
         "B\xC3\xA9.rec"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayFileName(Date(2012, 3, 5), c.barcode), c.name) << c.barcode;
    }
}

TEST(DayFileName, ControlCharactersIncludingNulAreLeftOut) {
    const std::string barcode("AB\0CD", 5);
    EXPECT_EQ(DayFileName(Date(2012, 3, 5), barcode), "20120305-ABCD.rec");
}

TEST(DayFilePath, AlwaysInsideTheRecordFolder) {
    const char* hostile[] = {"..",     ".",         "../x",  "/",     "//",
                             "\\..\\", "a/../../b", "..:..", "\n..\n"};
    for (const char* barcode : hostile) {
        const std::filesystem::path path = DayFilePath("/opt/vx30", Date(2012, 3, 5), barcode);
        EXPECT_EQ(path.parent_path(), "/opt/vx30/Record") << barcode;
        const std::string name = path.filename().string();
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        EXPECT_EQ(name.find('/'), std::string::npos);
    }
}

TEST(RecordFolderPath, JoinsWithOneSeparator) {
    EXPECT_EQ(RecordFolderPath("/opt/vx30"), "/opt/vx30/Record");
    EXPECT_EQ(RecordFolderPath("/opt/vx30/"), "/opt/vx30/Record");
    EXPECT_EQ(RecordFolderPath(""), "Record");
}

TEST(CreateRecordFolder, CreatesMissingParentsAndAcceptsAnExistingFolder) {
    support::TempFolder temp;
    const std::string program = temp.Path() + "/a/b/c";
    EXPECT_TRUE(CreateRecordFolder(program));
    EXPECT_TRUE(std::filesystem::is_directory(program + "/Record"));
    EXPECT_TRUE(CreateRecordFolder(program));
}

TEST(CreateRecordFolder, FailsWhenAFileStandsInTheWay) {
    support::TempFolder temp;
    support::WriteBytes(temp.Path() + "/Record", {1, 2, 3});
    support::WriteBytes(temp.Path() + "/program", {4});
    // The file as the Record folder itself, and as a parent of it.
    for (const std::string& program : {temp.Path(), temp.Path() + "/program/sub"}) {
        SCOPED_TRACE(program);
        errno = 0;
        EXPECT_FALSE(CreateRecordFolder(program));
        EXPECT_EQ(errno, ENOTDIR); // what the user is told
    }
}

} // namespace
} // namespace vx30
