#include "mqtt/MqttLibrary.h"

#include <mosquitto.h>

namespace vx30::mqtt {

MqttLibrary::MqttLibrary() {
    mosquitto_lib_init();
}

MqttLibrary::~MqttLibrary() {
    mosquitto_lib_cleanup();
}

std::string MqttLibraryVersionText() {
    int major = 0;
    int minor = 0;
    int revision = 0;
    mosquitto_lib_version(&major, &minor, &revision);
    return "libmosquitto " + std::to_string(major) + "." + std::to_string(minor) + "." +
           std::to_string(revision);
}

} // namespace vx30::mqtt
