#include "mqtt/MqttLibrary.h"

#include <gtest/gtest.h>

// libmosquitto's set-up once, for the tests' own subscribers.
int main(int argc, char** argv) {
    vx30::mqtt::MqttLibrary library;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
