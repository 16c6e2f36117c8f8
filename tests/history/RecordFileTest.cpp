#include "history/RecordFile.h"

#include "history/DayFile.h"
#include "support/FileBytes.h"
#include "support/RecordFileFixture.h"
#include "support/SystemTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace vx30 {
namespace {

class RecordFileTest : public RecordFileFixture {};

TEST_F(RecordFileTest, SaveWritesExactlyTheRecordAndLoadReadsItBack) {
    const std::string path = FilePath("20120305-AB.rec");
    ASSERT_TRUE(SaveRecordFile(path, *pattern));
    EXPECT_EQ(std::filesystem::file_size(path), CurveRecordSize);
    EXPECT_EQ(support::ReadBytes(path), PatternBytes(CurveRecordSize));
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"20120305-AB.rec"}) << "temporary file left";

    EXPECT_EQ(LoadRecordFile(path, *loaded), RecordFileLoad::Whole);
    EXPECT_EQ(std::memcmp(loaded.get(), pattern.get(), CurveRecordSize), 0);
}

TEST_F(RecordFileTest, SaveReplacesALongerFileWithExactlyOneRecord) {
    const std::string path = FilePath("long.rec");
    std::vector<uint8_t> longer = PatternBytes(CurveRecordSize);
    longer.resize(CurveRecordSize + 5000, 0x77);
    support::WriteBytes(path, longer);

    EXPECT_EQ(LoadRecordFile(path, *loaded), RecordFileLoad::Whole);
    EXPECT_EQ(std::memcmp(loaded.get(), pattern.get(), CurveRecordSize), 0);
    ASSERT_TRUE(SaveRecordFile(path, *loaded));
    EXPECT_EQ(std::filesystem::file_size(path), CurveRecordSize);
}

TEST_F(RecordFileTest, ShortFileKeepsTheWholeSecondsAndEmptiesTheRest) {
    // Ends inside word channel 4 after 1000 whole seconds and half of the next.
    const size_t length = LastWordChannelOffset + 2 * 1000 + 1;
    const std::string path = FilePath("short.rec");
    support::WriteBytes(path, PatternBytes(length));

    EXPECT_EQ(LoadRecordFile(path, *loaded), RecordFileLoad::Short);
    const size_t channels = sizeof pattern->Presence;
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(loaded.get()) + channels,
                          reinterpret_cast<const uint8_t*>(pattern.get()) + channels,
                          LastWordChannelOffset - channels),
              0)
        << "channel data kept";
    EXPECT_EQ(std::memcmp(loaded->Presence, pattern->Presence, 1000), 0);
    EXPECT_EQ(loaded->Presence[999], 1);
    EXPECT_EQ(loaded->Presence[1000], 0) << "a second without all its values is no sample";
    EXPECT_EQ(loaded->Presence[86399], 0);
    EXPECT_EQ(WordChannelValue(*loaded, 3, 999), WordChannelValue(*pattern, 3, 999));
    EXPECT_EQ(loaded->WordChannel[3][2 * 1000 + 1], 0) << "nothing stale past the end";
    EXPECT_EQ(loaded->WordChannel[3][2 * 86399 + 1], 0);
}

TEST_F(RecordFileTest, LengthsThatHoldNoWholeSecond) {
    const size_t lengths[] = {0, 1, 86400, LastWordChannelOffset, LastWordChannelOffset + 1};
    for (const size_t length : lengths) {
        const std::string path = FilePath("cut.rec");
        support::WriteBytes(path, PatternBytes(length));
        std::memset(loaded.get(), 0xEE, sizeof(CurveRecord));
        EXPECT_EQ(LoadRecordFile(path, *loaded), RecordFileLoad::Short) << length;
        size_t present = 0;
        for (uint8_t p : loaded->Presence) {
            present += p != 0;
        }
        EXPECT_EQ(present, 0u) << length;
        EXPECT_EQ(loaded->WordChannel[3][1], 0) << length;
    }
}

TEST_F(RecordFileTest, MissingOrUnreadableFileGivesAnEmptyRecord) {
    const struct {
        std::string path;
        RecordFileLoad result;
    } cases[] = {
        {FilePath("none.rec"), RecordFileLoad::Missing},
        {temp.Path(), RecordFileLoad::Failed}, // a folder opens but cannot be read
        {FilePath("no-folder/x.rec"), RecordFileLoad::Missing},
        {"", RecordFileLoad::Missing},
    };
    for (const auto& c : cases) {
        std::memset(loaded.get(), 0xEE, sizeof(CurveRecord));
        EXPECT_EQ(LoadRecordFile(c.path, *loaded), c.result) << c.path;
        EXPECT_EQ(loaded->Presence[0], 0) << c.path;
        EXPECT_EQ(loaded->WordChannel[3][2 * 86399 + 1], 0) << c.path;
    }
}

TEST_F(RecordFileTest, SaveToAFolderOrAMissingFolderFails) {
    const std::string folder = FilePath("20120305-X.rec");
    std::filesystem::create_directory(folder);
    support::WriteBytes(folder + "/keep", {9});
    EXPECT_FALSE(SaveRecordFile(folder, *pattern));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(support::ReadBytes(folder + "/keep"), std::vector<uint8_t>{9});
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"20120305-X.rec"}) << "nothing made beside it";

    EXPECT_FALSE(SaveRecordFile(FilePath("missing/day.rec"), *pattern));
    EXPECT_FALSE(SaveRecordFile("", *pattern));
}

// A failed save tells why, and the day file's save keeps that reason for the
// front ends.
TEST_F(RecordFileTest, AFailedSaveSaysWhy) {
    const std::string folder = FilePath("20120305-X.rec");
    std::filesystem::create_directory(folder);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder, "not a regular file (a folder)"},
        {FilePath("missing/day.rec"), ""}, // "": the system's reason for a missing file
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string reason;
        EXPECT_FALSE(SaveRecordFile(c.path, *pattern, &reason));
        if (c.reason.empty()) {
            EXPECT_TRUE(support::SaysMissing(reason)) << reason;
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }

        RecorderFields recorder;
        recorder.RecordFileName = c.path;
        EXPECT_FALSE(SaveDayFile(recorder));
        EXPECT_EQ(recorder.SaveError, reason);
    }
    RecorderFields recorder;
    recorder.RecordFileName = FilePath("20120306-X.rec");
    recorder.SaveError = "earlier";
    EXPECT_TRUE(SaveDayFile(recorder));
    EXPECT_EQ(recorder.SaveError, "");
}

} // namespace
} // namespace vx30
