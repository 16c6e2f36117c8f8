#include "platform/CanvasFonts.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Text needs a QGuiApplication; the tests need no display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    vx30::RegisterFontSubstitutes();
    return RUN_ALL_TESTS();
}
