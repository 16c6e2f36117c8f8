#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// The pictures are rendered with QPainter, which needs a QGuiApplication; the
// offscreen platform lets the tests run without a display.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
