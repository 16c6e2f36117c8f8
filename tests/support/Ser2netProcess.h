#pragma once

// Debian's ser2net in front of a serial device (the simulator's
// pseudo-terminal), listening on a free port of 127.0.0.1, configured by a
// temporary YAML file; stopped when the object goes.

#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vx30::support {

// A port of 127.0.0.1 nobody listens on just now.
inline uint16_t FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Someone accepts connections on 127.0.0.1:port.
inline bool LoopbackPortListens(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool listens = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listens;
}

enum class Ser2netMode { Raw, Rfc2217 };

class Ser2netProcess {
public:
    static bool Installed() { return access("/usr/sbin/ser2net", X_OK) == 0; }

    // Serves device on port (a free one when 0) in mode.
    Ser2netProcess(const std::string& device, Ser2netMode mode, uint16_t port = 0)
        : port_(port != 0 ? port : FreeLoopbackPort()) {
        const std::string accepter = mode == Ser2netMode::Rfc2217 ? "telnet(rfc2217),tcp" : "tcp";
        folder_.Write("ser2net.yaml", "connection: &controller\n"
                                      "  accepter: " +
                                          accepter + ",127.0.0.1," + std::to_string(port_) +
                                          "\n"
                                          "  connector: serialdev," +
                                          device +
                                          ",38400n81,local\n"
                                          "  options:\n"
                                          "    kickolduser: true\n");
        Start();
    }

    ~Ser2netProcess() { Stop(); }
    Ser2netProcess(const Ser2netProcess&) = delete;
    Ser2netProcess& operator=(const Ser2netProcess&) = delete;

    uint16_t Port() const { return port_; }
    std::string Address(Ser2netMode mode) const {
        return (mode == Ser2netMode::Rfc2217 ? "rfc2217://127.0.0.1:" : "tcp://127.0.0.1:") +
               std::to_string(port_);
    }

    // Accepting connections, waiting up to 5 s for it.
    bool Ready() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            if (LoopbackPortListens(port_)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Gone at once, as a server switched off; all its connections reset.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    // Starts again on the same port with the same configuration.
    void Start() {
        Stop();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = folder_.File("ser2net.log");
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::vector<std::string> all = {
            "/usr/sbin/ser2net",        "-n", "-d", "-c", folder_.File("ser2net.yaml"), "-P",
            folder_.File("ser2net.pid")};
        std::vector<char*> argv;
        for (std::string& argument : all) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    std::string Log() const { return folder_.Read("ser2net.log"); }

private:
    TempFolder folder_;
    uint16_t port_;
    pid_t pid_ = -1;
};

} // namespace vx30::support
