#include "platform/PortList.h"

#include "platform/SystemWin32.h"

namespace vx30 {

std::vector<std::string> ListPorts() {
    // Each port driver enters one value per port it serves: the device's
    // name (\Device\Serial0) as the value's name, the COM name as its data.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return {}; // no port driver has started: no ports
    }
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD valueNameLength = sizeof valueName / sizeof valueName[0];
        wchar_t data[256];
        DWORD dataBytes = sizeof data - sizeof data[0]; // room for a closing zero
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, valueName, &valueNameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataBytes);
        if (result == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (result != ERROR_SUCCESS || type != REG_SZ) {
            continue; // a value too long for a port name, or of another type
        }
        // Registry strings need not end in a zero.
        size_t length = dataBytes / sizeof data[0];
        while (length > 0 && data[length - 1] == L'\0') {
            --length;
        }
        names.push_back(win32::ToUtf8(data, length));
    }
    RegCloseKey(key);
    return ComPortsInOrder(std::move(names));
}

} // namespace vx30
