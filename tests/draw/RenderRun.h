#pragma once

#include "render/RenderCommands.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vx30::drawtest {

struct Outcome {
    int Code;
    std::string Out, Err;
};

// One vx30-render command run in this process, its output captured.
inline Outcome Render(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = RunRenderCommand(arguments, out, err);
    return {code, out.str(), err.str()};
}

#ifdef VX30_RENDER_EXECUTABLE
// The vx30-render program itself, as a user starts it.
inline Outcome RunRenderProgram(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(VX30_RENDER_EXECUTABLE, arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}
#endif

// A render command test with a fresh folder for its files.
class RenderFolderTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }
    QTemporaryDir dir_;
};

} // namespace vx30::drawtest
