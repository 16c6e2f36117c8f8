#include "serial/SerialPoll.h"

#include "serial/RxRingOps.h"

namespace vx30 {

namespace {

bool FailAndClose(SerialDevice& device) {
    device.Close();
    return false;
}

// Steps 2, 5 and 6 of the poll after its write: takes in what is queued.
bool ReadQueued(SerialDevice& device, RxRing& ring, bool markArrival) {
    SerialQueueStatus status;
    if (!device.QueueStatus(status)) {
        return FailAndClose(device);
    }
    if (status.InputQueued > SerialReadChunk) {
        if (!device.PurgeInput()) {
            return FailAndClose(device);
        }
        return true;
    }
    if (status.InputQueued <= 0) {
        return true;
    }
    uint8_t buffer[SerialReadChunk];
    int32_t received = 0;
    if (!device.Read(buffer, status.InputQueued, received)) {
        return FailAndClose(device);
    }
    if (received > status.InputQueued) {
        received = status.InputQueued; // a device that claims more than asked for
    }
    if (received > 0) {
        RingAppend(ring, buffer, received);
        if (markArrival) {
            ring.DataArrived = 1;
        }
    }
    return true;
}

} // namespace

bool SerialPoll(SerialDevice& device, RxRing& ring, TxFrame& frame) {
    if (!device.IsOpen()) {
        return false;
    }
    SerialQueueStatus status;
    if (!device.QueueStatus(status)) {
        return FailAndClose(device);
    }
    if (status.OutputQueued == 0 && frame.Length > 0) {
        if (frame.Length > TxFrameCapacity) {
            // A length past the buffer would send bytes that are no frame;
            // drop it rather than read beyond the buffer.
            frame.Length = 0;
            return false;
        }
        if (!device.Write(frame.Bytes, frame.Length)) {
            return FailAndClose(device);
        }
        frame.Length = 0;
    }
    return ReadQueued(device, ring, true);
}

bool SerialRead(SerialDevice& device, RxRing& ring) {
    if (!device.IsOpen()) {
        return false;
    }
    return ReadQueued(device, ring, false);
}

bool SerialWrite(SerialDevice& device, const uint8_t* bytes, int32_t n) {
    if (!device.IsOpen()) {
        return false;
    }
    SerialQueueStatus status;
    if (!device.QueueStatus(status)) {
        return FailAndClose(device);
    }
    if (n <= 0) {
        return true;
    }
    if (!device.Write(bytes, n)) {
        return FailAndClose(device);
    }
    return true;
}

void SerialClose(SerialDevice& device) {
    device.Close();
}

} // namespace vx30
