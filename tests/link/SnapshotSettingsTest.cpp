// Snapshots of the Display and Unit Setting window's values: made from the
// settings, taken back into them only when every value fits its control.

#include "LinkRig.h"

#include "link/SnapshotSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace vx30 {
namespace {

TEST(SnapshotSettings, SnapshotOfSettingsTakesBackIntoTheSame) {
    ParameterSettings settings;
    settings.LCDBrightness = 8;
    settings.TemperatureUnit = 1;
    settings.MaxRPM = 9000;
    settings.J1939_Request_Time = 30;
    IdentityTexts identity;
    identity.BarcodeNo = "VX3024060017";
    identity.FirmwareVersion = "V1.2";
    const ParameterSnapshot snapshot =
        SnapshotOfSettings(settings, identity, "2026-12-16T19:30:12.345+01:00");
    EXPECT_EQ(snapshot.BarCode, "VX3024060017");
    EXPECT_EQ(snapshot.Firmware, "V1.2");
    EXPECT_EQ(snapshot.Model, "VX30");
    ASSERT_EQ(snapshot.Parameters.size(), static_cast<size_t>(WritableParameterCount));
    EXPECT_EQ(snapshot.Parameters[0].Id, 1);
    EXPECT_EQ(snapshot.Parameters[0].Name, "LCD Brightness");
    EXPECT_EQ(snapshot.Parameters[0].Raw, 8);
    EXPECT_EQ(snapshot.Parameters[0].Shown, "80 %");
    EXPECT_EQ(snapshot.Parameters[8].Id, 10);
    EXPECT_EQ(snapshot.Parameters[8].Shown, "\u2109");
    EXPECT_EQ(snapshot.Parameters.back().Id, 32);

    ParameterSettings loaded;
    std::string error;
    ASSERT_TRUE(SettingsFromSnapshot(snapshot, "VX30", loaded, error)) << error;
    for (const WritableParameter& parameter : WritableParameters()) {
        EXPECT_EQ(loaded.*parameter.Setting, settings.*parameter.Setting) << parameter.Name;
    }
}

TEST(SnapshotSettings, ReadOnlyAndMissingParametersLeaveTheSettings) {
    // Before any identity read the controller's model is unknown: the
    // snapshot's own is not held against it.
    ParameterSnapshot snapshot;
    snapshot.Model = "VX30";
    snapshot.Parameters = {{4, "Start Engine Hour", 12345, "617.25"},
                           {25, "Barcode No", 0x33335856, "VX33"},
                           {2, "Fuel Tank", 250, "250"}};
    ParameterSettings settings;
    settings.MaxSpeed = 150;
    std::string error;
    ASSERT_TRUE(SettingsFromSnapshot(snapshot, "", settings, error)) << error;
    EXPECT_EQ(settings.FuelTank, 250);
    EXPECT_EQ(settings.MaxSpeed, 150);
}

TEST(SnapshotSettings, AnotherModelOrAValueOutOfRangeChangesNothing) {
    struct Case {
        const char* model;
        SnapshotParameter parameter;
        const char* reason;
    } cases[] = {
        {"VX20", {1, "LCD Brightness", 5, "50 %"}, "of a VX20, not of a VX30"},
        {"", {1, "LCD Brightness", 5, "50 %"}, "not of a VX30"},
        {"VX30", {1, "LCD Brightness", 11, "110 %"}, "Parameter 1 (LCD Brightness) is 11"},
        {"VX30", {13, "Max RPM", 1999, "1999"}, "outside 2000..9000"},
        {"VX30", {14, "Max Speed", 201, "201"}, "outside 100..200"},
        {"VX30", {8, "Pressure Unit", 3, "3"}, "outside 0..2"},
        {"VX30", {11, "Language Select", -1, "-1"}, "outside 0..1"},
        {"VX30", {30, "J1939 Device Address", 0, "0"}, "outside 1..254"},
        {"VX30", {32, "J1939 Request Time", 31, "31"}, "outside 1..30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ParameterSnapshot snapshot;
        snapshot.Model = c.model;
        // A good value first: it must not be taken when a later one is refused.
        snapshot.Parameters = {{2, "Fuel Tank", 250, "250"}, c.parameter};
        ParameterSettings settings;
        std::string error;
        EXPECT_FALSE(SettingsFromSnapshot(snapshot, "VX30", settings, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(settings.FuelTank, ParameterSettings{}.FuelTank);
    }
}

// Right after connecting the settings hold built-in defaults: nothing of
// them may pass for the controller's values until the link read them.
TEST(SnapshotSettings, TheControllersValuesOnlyOnceTheLinkReadThem) {
    linktest::LinkRig rig;
    for (const auto& [id, value] : {std::pair{1, 3}, {2, 400}, {3, 250}, {13, 5000}}) {
        rig.model.SetParameter(id, value);
    }
    const ParameterSettings defaults;
    ParameterSettings settings;
    rig.session.Connect();
    EXPECT_FALSE(SettingsReadFromController(rig.state, settings));
    EXPECT_EQ(settings.LCDBrightness, defaults.LCDBrightness) << "left as it was";

    ASSERT_TRUE(
        rig.RunUntil([&] { return rig.state.CommunicationState == LinkState::Polling; }, 5000));
    ASSERT_TRUE(SettingsReadFromController(rig.state, settings));
    EXPECT_EQ(settings.LCDBrightness, 3);
    EXPECT_EQ(settings.FuelTank, 400);
    EXPECT_EQ(settings.ServiceHour, 250);
    EXPECT_EQ(settings.MaxRPM, 5000);
    for (const WritableParameter& parameter : WritableParameters()) {
        EXPECT_EQ(settings.*parameter.Setting, rig.model.Parameter(parameter.Id)) << parameter.Name;
    }
}

} // namespace
} // namespace vx30
