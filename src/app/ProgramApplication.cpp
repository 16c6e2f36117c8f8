#include "app/ProgramApplication.h"

#include <QMessageBox>

#include <exception>

namespace vx30 {

ProgramApplication::ProgramApplication(int& argc, char** argv)
    : QApplication(argc, argv), reporter_(&ProgramApplication::ShowErrorBox) {
    // Only the name: a display name set on the application is added by the
    // window system to every window's title ("... — VX-30 Remote"), and the
    // titles are the program's own texts. The display name still reads as
    // this name wherever it is asked for.
    setApplicationName(ProgramName);
}

void ProgramApplication::SetErrorReporter(ErrorReporter reporter) {
    reporter_ = reporter ? std::move(reporter) : ErrorReporter(&ProgramApplication::ShowErrorBox);
}

void ProgramApplication::ShowErrorBox(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          message);
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Report(QString::fromUtf8(error.what()));
    } catch (...) {
        // Something that is no exception class: shown like one with no message.
        Report(QString());
    }
    return false;
}

void ProgramApplication::Report(const QString& message) {
    // The error box runs its own event loop, and the timers keep firing
    // under it: a timer handler that throws on every tick would otherwise
    // stack boxes until the stack runs out. One box at a time is shown.
    if (reporting_) {
        return;
    }
    reporting_ = true;
    reporter_(message);
    reporting_ = false;
}

} // namespace vx30
