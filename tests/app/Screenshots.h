#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace vx30::apptest {

// With VX30_SCREENSHOTS set to a folder, the window is saved there as a
// picture to look at (run under xvfb-run with QT_QPA_PLATFORM=xcb, or on the
// offscreen platform).
inline void SaveForEyes(QWidget* window, const char* fileName) {
    const QString folder = qEnvironmentVariable("VX30_SCREENSHOTS");
    if (folder.isEmpty()) {
        return;
    }
    window->show();
    window->raise();
    QTest::qWait(300);
    EXPECT_TRUE(window->grab().save(folder + "/" + fileName));
}

} // namespace vx30::apptest
