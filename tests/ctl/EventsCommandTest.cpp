// `vx30ctl events` in process, on a store made by the test: what it writes
// for a spreadsheet, and that it lists a big history row by row.

#include "CapturedOutput.h"
#include "support/TempFolder.h"

#include "ctl/Commands.h"
#include "events/EventStore.h"
#include "tool/ExitCodes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vx30::ctl {
namespace {

using tool::ExitSuccess;

// 2026-12-16 00:00 UTC.
constexpr int64_t Base = 1797379200000;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

class EventsCommandTest : public ::testing::Test {
protected:
    void Record(std::vector<Event> events) {
        EventStore store;
        ASSERT_TRUE(store.Open(StorePath()).Recording());
        ASSERT_EQ(store.Append(std::move(events)).Outcome, AppendOutcome::Written);
    }

    std::string StorePath() const { return folder.File("history.sqlite"); }

    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"events", "--events", StorePath()});
        return RunVx30ctl(arguments, output.context);
    }

    support::TempFolder folder;
    test::CapturedOutput output{folder.Path()};
};

TEST_F(EventsCommandTest, CsvBeginsWithAByteOrderMarkAndNeutralisesFormulas) {
    Record({LinkUpEvent({Base, 480}, "=2+3*7", "@V1"),
            LinkDownEvent({Base + 1000, 480}, "VX3024060017", "-1 answers"),
            ProgramEvent(EventKind::ProgramStop, {Base + 2000, 480}, "+note, \"quoted\"")});
    ASSERT_EQ(Run({"--format", "csv"}), ExitSuccess) << output.Err();
    const std::string csv = output.Out();
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBFid,time,kind,barcode,", 0), 0u) << csv;
    const std::vector<std::string> lines = Lines(csv);
    ASSERT_EQ(lines.size(), 4u) << csv;
    EXPECT_NE(lines[1].find(",link-up,'=2+3*7,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(",'@V1,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(",'-1 answers,"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(",\"'+note, \"\"quoted\"\"\""), std::string::npos) << lines[3];
    EXPECT_EQ(csv.find("\xEF\xBB\xBF", 1), std::string::npos) << "one mark, at the start";

    // Text and JSON are not for spreadsheets: as they were.
    test::CapturedOutput text{folder.Path()};
    ASSERT_EQ(RunVx30ctl({"events", "--events", StorePath()}, text.context), ExitSuccess);
    EXPECT_NE(text.Out().find("  link-up  =2+3*7  firmware @V1"), std::string::npos) << text.Out();
    EXPECT_NE(text.Out().rfind("2026", 0), std::string::npos) << "no mark before the text";
}

TEST_F(EventsCommandTest, AHistoryLongerThanAnOutputPieceIsListedWholeInOrder) {
    std::vector<Event> events;
    for (int i = 0; i < 3000; ++i) {
        // Pairs share a millisecond: their order is their sequence.
        events.push_back(LinkDownEvent({Base + i / 2, 480}, "VX3024060017", std::to_string(i)));
    }
    Record(std::move(events));
    ASSERT_EQ(Run({"--format", "csv"}), ExitSuccess) << output.Err();
    const std::vector<std::string> lines = Lines(output.Out());
    ASSERT_EQ(lines.size(), 3001u);
    for (size_t i = 1; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].rfind(std::to_string(i) + ",", 0), 0u) << lines[i];
        ASSERT_NE(lines[i].find(",VX3024060017,,,,,,,,,," + std::to_string(i - 1) + ","),
                  std::string::npos)
            << lines[i];
    }
}

TEST_F(EventsCommandTest, OutputThatIsRefusedEndsTheListingWithOneComplaint) {
    std::vector<Event> events;
    for (int i = 0; i < 3000; ++i) {
        events.push_back(LinkDownEvent({Base + i, 480}, "VX3024060017", std::string(40, 'x')));
    }
    Record(std::move(events));
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    tool::CommandContext context = output.context;
    context.Out = full;
    EXPECT_EQ(RunVx30ctl({"events", "--events", StorePath(), "--format", "csv"}, context),
              tool::ExitFailure);
    std::fclose(full);
    const std::string err = output.Err();
    EXPECT_EQ(Lines(err).size(), 1u) << err;
    EXPECT_NE(err.find("cannot write the output"), std::string::npos) << err;
}

} // namespace
} // namespace vx30::ctl
