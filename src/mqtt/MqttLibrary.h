#pragma once

#include <string>

namespace vx30::mqtt {

// libmosquitto's process-wide set-up (its network and TLS libraries), for
// as long as the object lives. Make one before any Client, in the thread
// that uses them, and only one at a time.
class MqttLibrary {
public:
    MqttLibrary();
    ~MqttLibrary();
    MqttLibrary(const MqttLibrary&) = delete;
    MqttLibrary& operator=(const MqttLibrary&) = delete;
};

// "libmosquitto 2.0.11", for the start-up line.
std::string MqttLibraryVersionText();

} // namespace vx30::mqtt
