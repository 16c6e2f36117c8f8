#pragma once

#include "app/MainWindow.h"
#include "app/StartOptions.h"

#include <memory>

namespace vx30 {

class TDisplayUnitSetting;
class TFirstShow;
class TRS232SettingForm;

struct ProgramWindowsSetup {
    MainWindowSetup Main;
    int SplashTickMilliseconds = 1000;
};

// The windows that live for the whole run, created in the order the program
// needs them: the main window (whose creation sets the defaults the others
// read), the splash, the port window, the display and unit setting window.
class ProgramWindows {
public:
    explicit ProgramWindows(ProgramWindowsSetup setup = {});
    ~ProgramWindows();

    // Puts --port into the port box and connects for --connect.
    void ApplyStartOptions(const StartOptions& options);

    TVX30_Main& Main() { return *main_; }
    TFirstShow& Splash() { return *splash_; }
    TRS232SettingForm& SerialSetting() { return *serialSetting_; }
    TDisplayUnitSetting& DisplayUnitSetting() { return *displayUnitSetting_; }

private:
    std::unique_ptr<TVX30_Main> main_;
    std::unique_ptr<TFirstShow> splash_;
    std::unique_ptr<TRS232SettingForm> serialSetting_;
    std::unique_ptr<TDisplayUnitSetting> displayUnitSetting_;
};

} // namespace vx30
