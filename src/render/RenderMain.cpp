#include "platform/CanvasFonts.h"
#include "render/RenderCommands.h"

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Rendering needs no display; a caller may still choose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    vx30::RegisterFontSubstitutes();
    // QGuiApplication has taken its own options out of argv.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return vx30::RunRenderCommand(arguments, std::cout, std::cerr);
}
