#include "app/ProgramApplication.h"
#include "platform/CanvasFonts.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The windows need an application object; the offscreen platform lets them
// run without a display, also when the binary is started by hand.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vx30::ProgramApplication application(argc, argv);
    vx30::RegisterFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
