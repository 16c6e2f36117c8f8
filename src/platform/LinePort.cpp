#include "platform/LinePort.h"

#include "platform/PortAddress.h"

namespace vx30 {

bool LinePort::Open(const SerialSettingTexts& texts) {
    if (!network_ && serialPort_.IsOpen()) {
        // An open serial port refuses, unless its device has gone away.
        opened_ = serialPort_.Open(texts);
        if (opened_) {
            name_ = texts.PortName;
        }
        return opened_;
    }
    // A connection is only ever opened anew.
    networkPort_.Close();
    opened_ = false;
    addressError_.clear();
    PortAddress address;
    std::string error;
    if (!ParsePortAddress(texts.PortName, address, error)) {
        network_ = true;
        name_ = texts.PortName;
        networkPort_.Close();
        addressError_ = error;
        return false;
    }
    network_ = address.Kind != PortKind::SerialDevice;
    name_ = texts.PortName;
    opened_ = network_ ? networkPort_.Open(address, texts) : serialPort_.Open(texts);
    return opened_;
}

bool LinePort::Lost() const {
    return opened_ && !IsOpen() && Failed();
}

bool LinePort::Failed() const {
    if (!addressError_.empty()) {
        return true;
    }
    if (network_) {
        return !networkPort_.IsOpen() && !networkPort_.ErrorText().empty();
    }
    return !serialPort_.IsOpen() && serialPort_.LastError().Operation != nullptr;
}

std::string LinePort::ErrorText() const {
    if (!addressError_.empty()) {
        return addressError_;
    }
    if (network_) {
        return networkPort_.ErrorText();
    }
    const SerialError& error = serialPort_.LastError();
    return error.Operation != nullptr ? SerialErrorText(error) : std::string();
}

std::string LinePort::OpenFailureText() const {
    if (!network_) {
        return SerialErrorText(name_, serialPort_.LastError());
    }
    const std::string reason = ErrorText();
    // The refusal of an RFC 2217 server names the server already.
    if (reason.rfind("the server at ", 0) == 0) {
        return reason;
    }
    return name_ + ": " + reason;
}

std::string LinePort::LossText() const {
    if (network_ && !networkPort_.WasReady()) {
        return OpenFailureText();
    }
    return "the port " + name_ + " is gone: " + ErrorText();
}

} // namespace vx30
