#pragma once

// The Debian mosquitto broker, started by a test on a free port of
// 127.0.0.1 with a configuration in the test's temporary folder.

#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vx30::gateway::test {

inline constexpr const char* BrokerExecutable = "/usr/sbin/mosquitto";

// A port of 127.0.0.1 that nothing listens on just now.
inline int FreeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

inline bool Accepts(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

// A TLS listener: the files the broker presents.
struct BrokerTls {
    int Port = 0;
    std::string CaFile;
    std::string CertFile;
    std::string KeyFile;
};

class BrokerProcess {
public:
    // A plain listener for anyone, and a TLS one when tls.Port is set;
    // settings: more lines of the configuration ("max_packet_size 1500").
    explicit BrokerProcess(const BrokerTls& tls = {}, std::string settings = {})
        : port_(FreeLoopbackPort()), tls_(tls), settings_(std::move(settings)) {
        WriteConfiguration();
        Start();
    }

    ~BrokerProcess() { Stop(); }
    BrokerProcess(const BrokerProcess&) = delete;
    BrokerProcess& operator=(const BrokerProcess&) = delete;

    // Starts it (again, on the same ports) and waits until it listens.
    bool Start() {
        if (pid_ > 0) {
            return true;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, folder_.File("log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::string program = BrokerExecutable;
        std::string option = "-c";
        std::string config = folder_.File("mosquitto.conf");
        char* argv[] = {program.data(), option.data(), config.data(), nullptr};
        if (posix_spawn(&pid_, BrokerExecutable, &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            if (Accepts(port_) && (tls_.Port == 0 || Accepts(tls_.Port))) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Stops it as a service manager would (SIGTERM) and waits for the end.
    void Stop() {
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    int Port() const { return port_; }
    std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }
    std::string Log() const {
        std::ifstream in(folder_.File("log"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    void WriteConfiguration() {
        std::ofstream config(folder_.File("mosquitto.conf"));
        // Run as root, mosquitto would become the user "mosquitto", who
        // cannot read the test's files.
        const passwd* user = ::getpwuid(::geteuid());
        config << "user " << (user != nullptr ? user->pw_name : "root") << "\n"
               << "persistence false\n"
               << "log_dest stderr\n"
               << "log_type error\nlog_type warning\nlog_type notice\n"
               << settings_ << (settings_.empty() ? "" : "\n") << "listener " << port_
               << " 127.0.0.1\n"
               << "allow_anonymous true\n";
        if (tls_.Port != 0) {
            config << "listener " << tls_.Port << " 127.0.0.1\n"
                   << "allow_anonymous true\n"
                   << "cafile " << tls_.CaFile << "\n"
                   << "certfile " << tls_.CertFile << "\n"
                   << "keyfile " << tls_.KeyFile << "\n";
        }
    }

    support::TempFolder folder_;
    int port_;
    BrokerTls tls_;
    std::string settings_;
    pid_t pid_ = -1;
};

} // namespace vx30::gateway::test
