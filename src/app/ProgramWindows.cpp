#include "app/ProgramWindows.h"

#include "app/DisplayUnitSettingWindow.h"
#include "app/SerialSettingWindow.h"
#include "app/SplashWindow.h"

namespace vx30 {

ProgramWindows::ProgramWindows(ProgramWindowsSetup setup)
    : main_(std::make_unique<TVX30_Main>(std::move(setup.Main))),
      splash_(std::make_unique<TFirstShow>(setup.SplashTickMilliseconds)),
      serialSetting_(std::make_unique<TRS232SettingForm>(main_->Context())),
      displayUnitSetting_(std::make_unique<TDisplayUnitSetting>(main_->Context())) {
    main_->SetSplashWindow(splash_.get());
    main_->SetSerialSettingForm(serialSetting_.get());
    main_->SetDisplayUnitSetting(displayUnitSetting_.get());
}

ProgramWindows::~ProgramWindows() {
    // The main window owns the session the other windows work on, so it goes
    // last; its destruction still saves a recorded day.
    displayUnitSetting_.reset();
    serialSetting_.reset();
    splash_.reset();
    main_.reset();
}

void ProgramWindows::ApplyStartOptions(const StartOptions& options) {
    if (!options.Port.isEmpty()) {
        serialSetting_->SelectPortName(options.Port);
    }
    if (options.Connect) {
        serialSetting_->ConnectButtomClick();
    }
}

} // namespace vx30
