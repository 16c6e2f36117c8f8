// Save Parameters and Load Parameters of the Setting menu: a snapshot of the
// Display and Unit Setting window's values goes into a file and comes back
// into the window's controls, which send nothing before Up Load; a
// snapshot that does not fit is refused with a box and changes nothing.

#include "ModalHelper.h"
#include "ProgramFolder.h"

#include "app/DisplayUnitSettingWindow.h"
#include "app/MainWindow.h"
#include "app/UpDownControl.h"
#include "link/LinkStates.h"
#include "link/SnapshotSettings.h"
#include "views/ParameterSnapshot.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vx30::apptest {
namespace {

class ParameterSnapshotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        windows = &folder.Start();
        main = &windows->Main();
        window = &windows->DisplayUnitSetting();
        main->SetSnapshotFileChooser([this](QWidget*, const QString&, bool save) {
            lastChoiceWasSave = save;
            return chosenPath;
        });
    }

    // The controller's last read: every writable parameter at its default
    // except the brightness.
    void ControllerHolds() {
        const ParameterSettings defaults;
        for (ParameterEntry& entry : main->State().ParameterList) {
            entry = {};
        }
        auto set = [&](int id, int32_t value) { main->State().ParameterList[id - 1] = {1, value}; };
        set(1, 3);
        set(2, defaults.FuelTank);
        set(10, defaults.TemperatureUnit);
        set(13, defaults.MaxRPM);
        set(32, defaults.J1939_Request_Time);
    }

    // The controller reported every writable parameter at its default.
    void ControllerReportedDefaults() {
        const ParameterSettings defaults;
        for (const WritableParameter& parameter : WritableParameters()) {
            main->State().ParameterList[parameter.Id - 1] = {1, defaults.*parameter.Setting};
        }
    }

    // Runs a menu item and takes the box or window that comes up (one must:
    // a watcher left waiting would take the next test's).
    struct Shown {
        QString Name;
        QString Text;
        QString MaxRpmText;
        int Brightness = -1;
        int TemperatureUnit = -1;
        QString RequestTimeText;
    };
    Shown Run(QAction* action) {
        Shown shown;
        WhenModalShows([&](QWidget* modal) {
            shown.Name = modal->objectName();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown.Text = box->text();
            }
            if (modal == window) {
                shown.MaxRpmText = window->Edit1->text();
                shown.Brightness = window->LCDBrightness->value();
                shown.TemperatureUnit = window->TemperatureUnit->currentIndex();
                shown.RequestTimeText = window->J1939_Request_Time_Edit->text();
            }
            modal->close();
        });
        action->trigger();
        return shown;
    }

    ProgramFolder folder;
    ProgramWindows* windows = nullptr;
    TVX30_Main* main = nullptr;
    TDisplayUnitSetting* window = nullptr;
    QString chosenPath;
    bool lastChoiceWasSave = false;
};

TEST_F(ParameterSnapshotFiles, SavedValuesLoadBackIntoTheControlsAndNothingIsSent) {
    ParameterSettings& settings = main->State().Settings;
    // What the controller reported; the window still holds its defaults.
    ControllerReportedDefaults();
    main->State().ParameterList[0] = {1, 8};
    main->State().ParameterList[9] = {1, 1};
    main->State().ParameterList[12] = {1, 9000};
    main->State().ParameterList[31] = {1, 30};
    main->State().Identity.BarcodeNo = "VX3024060017";
    main->State().Identity.FirmwareVersion = "V1.2";
    chosenPath = folder.File("saved.json");
    main->SaveParameters->trigger(); // shows nothing when all goes well
    EXPECT_TRUE(lastChoiceWasSave);

    ParameterSnapshot saved;
    std::string error;
    ASSERT_TRUE(ReadParameterSnapshot(folder.Read("saved.json"), saved, error)) << error;
    EXPECT_EQ(saved.BarCode, "VX3024060017");
    EXPECT_EQ(saved.Firmware, "V1.2");
    EXPECT_EQ(saved.Model, "VX30");
    EXPECT_EQ(saved.Time.size(), std::strlen("2026-12-16T19:30:12.345+01:00")) << saved.Time;
    ASSERT_EQ(saved.Parameters.size(), 17u);
    EXPECT_EQ(saved.Parameters[0].Shown, "80 %");

    // The controller holds other values, which showing the window would
    // normally bring into the controls: the loaded ones win.
    settings = ParameterSettings{};
    ControllerHolds();
    const LinkState before = main->State().CommunicationState;
    const Shown shown = Run(main->LoadParameters);
    EXPECT_FALSE(lastChoiceWasSave);
    EXPECT_EQ(shown.Name, "DisplayUnitSetting");
    EXPECT_EQ(shown.MaxRpmText, "9,000");
    EXPECT_EQ(shown.Brightness, 8);
    EXPECT_EQ(shown.TemperatureUnit, 1);
    EXPECT_EQ(shown.RequestTimeText, "30");
    EXPECT_EQ(settings.LCDBrightness, 8);
    EXPECT_EQ(settings.MaxRPM, 9000);
    EXPECT_EQ(main->State().CommunicationState, before) << "no transfer was started";
    EXPECT_EQ(main->State().ParameterList[0].value, 3);

    // A later opening from the menu shows the controller's values again.
    const Shown reopened = Run(main->DisplaySetting);
    EXPECT_EQ(reopened.Brightness, 3);
}

// Right after connecting, or after a write whose read-back did not come,
// the window holds built-in defaults or values not sent: a "backup" of
// those, loaded and uploaded later, would overwrite the controller.
TEST_F(ParameterSnapshotFiles, SaveIsRefusedUntilTheControllersValuesWereRead) {
    struct Case {
        const char* what;
        int unreadId; // 0: none read at all
    } cases[] = {{"nothing read yet", 0}, {"the fuel tank not read back", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ParameterEntry& entry : main->State().ParameterList) {
            entry = {c.unreadId == 0 ? uint8_t{0} : uint8_t{1}, 7};
        }
        if (c.unreadId != 0) {
            main->State().ParameterList[c.unreadId - 1].valid = 0;
        }
        main->State().Identity.BarcodeNo = "VX3024060017";
        chosenPath = folder.File("early.json");
        bool asked = false;
        main->SetSnapshotFileChooser([&](QWidget*, const QString&, bool) {
            asked = true;
            return chosenPath;
        });
        const Shown shown = Run(main->SaveParameters);
        EXPECT_TRUE(shown.Text.contains("have not been read yet")) << shown.Text.toStdString();
        EXPECT_TRUE(shown.Text.contains("Nothing was saved"));
        EXPECT_FALSE(asked) << "no file is asked for";
        EXPECT_FALSE(QFile::exists(chosenPath));
    }
}

TEST_F(ParameterSnapshotFiles, ASnapshotThatDoesNotFitIsRefusedAndChangesNothing) {
    main->State().Identity.BarcodeNo = "VX3024060017"; // the controller on the link
    const std::string good = ParameterSnapshotJson({"VX30",
                                                    "VX3024060017",
                                                    "V1.2",
                                                    "2026-12-16T19:30:12.345+01:00",
                                                    {{1, "LCD Brightness", 9, "90 %"}}});
    std::string otherModel = good;
    otherModel.replace(otherModel.find("\"VX30\""), 6, "\"VX20\"");
    std::string outOfRange = good;
    outOfRange.replace(outOfRange.find("\"raw\": 9"), 8, "\"raw\": 11");
    ASSERT_NE(outOfRange, good);
    struct Case {
        const char* what;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"another model", otherModel, "of a VX20, not of a VX30"},
        {"a value out of range", outOfRange, "Parameter 1 (LCD Brightness) is 11, outside 0..10"},
        {"not JSON", "brightness=9\n", "not a parameter snapshot"},
        {"not there", "", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chosenPath = folder.File("bad.json");
        QFile::remove(chosenPath);
        if (!c.bytes.empty()) {
            folder.Write("bad.json", c.bytes);
        }
        const Shown shown = Run(main->LoadParameters);
        EXPECT_NE(shown.Name, "DisplayUnitSetting");
        EXPECT_TRUE(shown.Text.contains(c.told)) << shown.Text.toStdString();
        EXPECT_EQ(main->State().Settings.LCDBrightness, ParameterSettings{}.LCDBrightness);
    }

    // The good one after all these is taken.
    folder.Write("good.json", good);
    chosenPath = folder.File("good.json");
    EXPECT_EQ(Run(main->LoadParameters).Brightness, 9);
}

TEST_F(ParameterSnapshotFiles, CancelledChoicesDoNothing) {
    chosenPath.clear();
    ControllerReportedDefaults();
    main->State().Settings.LCDBrightness = 7;
    main->SaveParameters->trigger();
    main->LoadParameters->trigger();
    EXPECT_EQ(main->State().Settings.LCDBrightness, 7);
    EXPECT_TRUE(QDir(folder.Path()).entryList({"*.json"}).isEmpty());
    EXPECT_EQ(main->SaveParameters->text(), "Save Parameters...");
    EXPECT_EQ(main->LoadParameters->text(), "Load Parameters...");
}

} // namespace
} // namespace vx30::apptest
