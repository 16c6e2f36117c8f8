// vx30-sim's control channel: the commands on the model. The FIFO that
// carries them is in ControlFifoPosixTest.cpp.

#include "sim/ControlCommands.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vx30::sim {
namespace {

// The codes the model holds, oldest first: SPN, FMI and count of each.
struct Held {
    // Compared together so that a whole vector of records can be checked in one EXPECT_EQ.
    uint32_t Spn;
    uint8_t Fmi;
    uint8_t Count;
    bool operator==(const Held& o) const {
        return Spn == o.Spn && Fmi == o.Fmi && Count == o.Count;
    }
};

// Walks record numbers 1 through Held() in the store's own numbering, which these tests take as
// oldest first, even after the list has wrapped.
std::vector<Held> Records(const ControllerModel& model) {
    std::vector<Held> held;
    for (int32_t r = 1; r <= model.Codes().Held(); ++r) {
        const TroubleCode code = model.Codes().Record(r);
        held.push_back({code.Spn, code.Fmi, code.OccurrenceCount});
    }
    return held;
}

// Starts the model with no trouble codes, so each test sees only the records it adds itself.
ModelSettings NoCodes() {
    ModelSettings settings;
    settings.TroubleCodeCount = 0;
    return settings;
}

// A refused line fails the test and prints both the line and the error text the parser gave.
void Apply(ControllerModel& model, const char* line, bool alert = false) {
    std::string error;
    EXPECT_TRUE(ApplyControlLine(line, model, alert, error)) << line << ": " << error;
}

// The syntax is "add SPN FMI [count [lamp]]". The count defaults to 1 and the lamp byte to 0x04.
// The lamp may be hex or decimal, and surrounding spaces and tabs are accepted.
TEST(ControlCommands, AddStoresANewRecordWithTheEngineHours) {
    ControllerModel model(NoCodes());
    Apply(model, "add 110 0");
    Apply(model, "add 100 1 3 0x14");
    Apply(model, "  add\t190 16 2 5  ");
    EXPECT_EQ(Records(model), (std::vector<Held>{{110, 0, 1}, {100, 1, 3}, {190, 16, 2}}));
    // After three adds, parameter 22 (newest record number) and parameter 23 (records held) both
    // read 3.
    EXPECT_EQ(model.Parameter(22), 3);
    EXPECT_EQ(model.Parameter(23), 3);
    EXPECT_EQ(model.Codes().Record(1).LampStatus, 0x04); // the amber lamp unless given
    EXPECT_EQ(model.Codes().Record(2).LampStatus, 0x14);
    EXPECT_EQ(model.Codes().Record(3).LampStatus, 5);
    EXPECT_EQ(model.Codes().Record(1).EngineHours, model.EngineHoursRaw());
    // Parameter 29 changes only on an add made with alert true. It then takes the new record's
    // number, 4.
    EXPECT_EQ(model.Parameter(29), 0);
    Apply(model, "add 629 12", true);
    EXPECT_EQ(model.Parameter(29), 4);
}

// Both records with SPN 110 and FMI 0 go in one clear. SPN 110 with FMI 1 stays, since the pair
// must match, and the survivors close up in their old order.
TEST(ControlCommands, ClearRemovesACodesRecordsAndTheRestCloseUp) {
    ControllerModel model(NoCodes());
    for (const char* line :
         {"add 110 0 1", "add 100 1", "add 110 0 2", "add 190 16", "add 110 1"}) {
        Apply(model, line);
    }
    Apply(model, "clear 110 0");
    EXPECT_EQ(Records(model), (std::vector<Held>{{100, 1, 1}, {190, 16, 1}, {110, 1, 1}}));
    EXPECT_EQ(model.Parameter(22), 3);
    EXPECT_EQ(model.Parameter(23), 3);
    Apply(model, "clear 999 9"); // not held: nothing changes
    EXPECT_EQ(model.Parameter(23), 3);
    Apply(model, "clear-all");
    EXPECT_TRUE(Records(model).empty());
    EXPECT_EQ(model.Parameter(22), 0);
    EXPECT_EQ(model.Parameter(23), 0);
}

// The list holds 100 records, so 103 adds overwrite the first three and the oldest left is SPN
// 1003. Clearing SPN 1050 renumbers the list: 99 records, with the newest now record 99, not 3.
TEST(ControlCommands, AClearInAWrappedListKeepsTheOrderOldestFirst) {
    ControllerModel model(NoCodes());
    for (uint32_t i = 0; i < 103; ++i) {
        model.AddTroubleCode({0x04, 0, 1, 1000 + i, 0}, false);
    }
    ASSERT_EQ(model.Parameter(22), 3); // records 1..3 written over
    Apply(model, "clear 1050 0");
    const std::vector<Held> held = Records(model);
    ASSERT_EQ(held.size(), 99u);
    EXPECT_EQ(held.front().Spn, 1003u); // the oldest left
    // The gap closes between positions 46 and 47, where SPN 1049 is now followed directly by 1051.
    EXPECT_EQ(held[46].Spn, 1049u);
    EXPECT_EQ(held[47].Spn, 1051u);
    EXPECT_EQ(held.back().Spn, 1102u);
    EXPECT_EQ(model.Parameter(22), 99);
    EXPECT_EQ(model.Parameter(23), 99);
}

// Values are read as unsigned 32-bit numbers, hex or decimal, and stored as int32, so 4294967295
// reads back as -1. Other parameters are untouched.
TEST(ControlCommands, SetChangesOneParameterAsTheControllerWouldHoldIt) {
    ControllerModel model(NoCodes());
    const int32_t speedUnit = model.Parameter(6);
    Apply(model, "set 1 3");
    Apply(model, "set 2 0x28A");
    Apply(model, "set 32 4294967295");
    EXPECT_EQ(model.Parameter(1), 3);
    EXPECT_EQ(model.Parameter(2), 650);
    EXPECT_EQ(model.Parameter(32), -1);
    EXPECT_EQ(model.Parameter(6), speedUnit);
}

TEST(ControlCommands, WrongLinesChangeNothingAndSayWhy) {
    ControllerModel model(NoCodes());
    Apply(model, "add 110 0");
    // Each of these is refused with a non-empty error. The rules: FMI below 32, SPN below 524288,
    // count up to 255, lamp up to 0xFF, no extra fields, lower-case commands only, parameter id 1
    // to 32, and a value neither negative nor past 32 bits.
    for (const char* line : {"add",
                             "add 110",
                             "add 110 32",
                             "add 524288 0",
                             "add -1 0",
                             "add 110 0 256",
                             "add 110 0 1 0x100",
                             "add 110 0 1 4 5",
                             "add x 0",
                             "clear 110",
                             "clear-all now",
                             "remove 110 0",
                             "ADD 110 0",
                             "set",
                             "set 1",
                             "set 0 5",
                             "set 33 5",
                             "set 1 -1",
                             "set 1 0x100000000",
                             "set 1 5 6"}) {
        std::string error;
        EXPECT_FALSE(ApplyControlLine(line, model, false, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    // The single record added before the loop is all that is held, so no refused line changed the
    // model.
    EXPECT_EQ(Records(model), (std::vector<Held>{{110, 0, 1}}));
    EXPECT_EQ(model.Parameter(1), ControllerModel(NoCodes()).Parameter(1));
    std::string error;
    // Blank lines and lines starting with '#' are accepted and do nothing.
    EXPECT_TRUE(ApplyControlLine("", model, false, error));
    EXPECT_TRUE(ApplyControlLine("# a note", model, false, error));
}

} // namespace
} // namespace vx30::sim
