#pragma once

#include <QApplication>
#include <QString>

#include <functional>

namespace vx30 {

// What the system knows the program by (the title of the error box).
inline constexpr const char* ProgramName = "VX-30 Remote";

// The application object, named ProgramName. An exception that escapes an
// event handler is shown in an error box and the program goes on; nothing
// may unwind through Qt's event loop.
class ProgramApplication : public QApplication {
    Q_OBJECT
public:
    using ErrorReporter = std::function<void(const QString& message)>;

    ProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Where escaped exceptions go; the default shows the standard error box.
    void SetErrorReporter(ErrorReporter reporter);

    // The standard error box with the message of an escaped exception.
    static void ShowErrorBox(const QString& message);

private:
    void Report(const QString& message);

    ErrorReporter reporter_;
    bool reporting_ = false;
};

} // namespace vx30
