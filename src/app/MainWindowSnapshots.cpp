#include "app/MainWindow.h"

#include "app/DisplayUnitSettingWindow.h"
#include "app/QtText.h"
#include "events/EventTime.h"
#include "link/SnapshotSettings.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "views/LanguageTexts.h"
#include "views/ParameterSnapshot.h"

#include <QFileDialog>
#include <QMessageBox>

namespace vx30 {

namespace {

// A snapshot is a few kilobytes; anything near this is not one.
constexpr size_t SnapshotSizeCap = size_t{1} << 20;

QString DefaultSnapshotFileChooser(QWidget* parent, const QString& title, bool save) {
    const QString filter = "Parameter snapshots (*.json)";
    return save ? QFileDialog::getSaveFileName(parent, title, "vx30-parameters.json", filter)
                : QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

} // namespace

QString TVX30_Main::LanguageMessage(const char* key, const char* builtInDefault) const {
    return ToQString(
        WithLineBreaks(LanguageText(languageFile_, state_.LanguageIndex, key, builtInDefault)));
}

void TVX30_Main::SaveParametersClick() {
    // A snapshot is a backup of the controller: only what was read from it
    // goes in, never the window's defaults or values not sent yet.
    ParameterSettings held = state_.Settings;
    if (!SettingsReadFromController(state_, held)) {
        const std::string content = languageFile_.ReadContentOrEmpty();
        QMessageBox::information(
            this, windowTitle(),
            QString::fromStdString(LanguageTextIn(
                content, state_.LanguageIndex, "SaveParameters->NotRead",
                "The controller's parameters have not been read yet. Connect to the "
                "controller and wait until the link polls, then save again. Nothing was "
                "saved.")));
        return;
    }
    const SnapshotFileChooser choose =
        chooseSnapshotFile_ ? chooseSnapshotFile_ : DefaultSnapshotFileChooser;
    const QString path = choose(this, SaveParameters->text(), true);
    if (path.isEmpty()) {
        return;
    }
    const ParameterSnapshot snapshot =
        SnapshotOfSettings(held, state_.Identity, EventTimeText(CurrentEventTime()));
    const std::string text = ParameterSnapshotJson(snapshot);
    const FileReplaceResult written = ReplaceFile(path.toStdString(), text.data(), text.size());
    if (!written.Ok) {
        QMessageBox::warning(this, windowTitle(),
                             LanguageMessage("SaveParameters->Failed",
                                             "The parameters could not be saved to\\n%1:\\n%2")
                                 .arg(path, ToQString(written.Error)));
    }
}

void TVX30_Main::LoadParametersClick() {
    const SnapshotFileChooser choose =
        chooseSnapshotFile_ ? chooseSnapshotFile_ : DefaultSnapshotFileChooser;
    const QString path = choose(this, LoadParameters->text(), false);
    if (path.isEmpty()) {
        return;
    }
    std::string text;
    const FileReadResult read = ReadWholeFile(path.toStdString(), SnapshotSizeCap, text);
    std::string error = read.Status == FileReadStatus::Missing
                            ? LanguageText(languageFile_, state_.LanguageIndex,
                                           "LoadParameters->NoFile", "no such file")
                            : read.Error;
    ParameterSnapshot snapshot;
    if (read.Status != FileReadStatus::Ok || !ReadParameterSnapshot(text, snapshot, error)) {
        QMessageBox::warning(this, windowTitle(),
                             LanguageMessage("LoadParameters->Failed",
                                             "The parameters could not be loaded from\\n%1:\\n%2")
                                 .arg(path, ToQString(error)));
        return;
    }
    if (!SettingsFromSnapshot(snapshot, SnapshotModelOf(state_.Identity.BarcodeNo), state_.Settings,
                              error)) {
        QMessageBox::warning(this, windowTitle(),
                             LanguageMessage("LoadParameters->Refused",
                                             "The snapshot in\\n%1\\nis refused: "
                                             "%2\\nNothing was changed.")
                                 .arg(path, ToQString(error)));
        return;
    }
    // The window shows what was loaded; only its Up Load sends it.
    if (displayUnitSetting_ != nullptr) {
        displayUnitSetting_->ShowLoadedSettings();
        displayUnitSetting_->exec();
    }
}

} // namespace vx30
