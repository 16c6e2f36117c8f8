#pragma once

namespace vx30 {

struct DemoFields {
    bool DemoMode = false;
    bool DemoRising = true;
    float DemoPhase = 0.0f;        // the wave, whole numbers 0..200
    bool DemoTimerRunning = false; // Timer4; the window starts and stops it to match
};

} // namespace vx30
