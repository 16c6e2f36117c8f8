// Loaded into a gateway under test with LD_PRELOAD: a name lookup of the
// host VX30_SLOW_HOST takes VX30_SLOW_LOOKUP_MS and then finds 127.0.0.1,
// as a broker's name behind a slow or unreachable DNS server would. Every
// other lookup goes to the C library as it is.

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const Lookup next = [] {
        void* symbol = dlsym(RTLD_NEXT, "getaddrinfo");
        Lookup found = nullptr;
        std::memcpy(&found, &symbol, sizeof found); // an object pointer to a function's
        return found;
    }();
    const char* slowHost = std::getenv("VX30_SLOW_HOST");
    if (node != nullptr && slowHost != nullptr && std::strcmp(node, slowHost) == 0) {
        const char* delay = std::getenv("VX30_SLOW_LOOKUP_MS");
        std::this_thread::sleep_for(
            std::chrono::milliseconds(delay != nullptr ? std::atoi(delay) : 0));
        return next("127.0.0.1", service, hints, result);
    }
    return next(node, service, hints, result);
}
