#pragma once

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vx30::support {

struct ChildRun {
    bool InTime = false; // the child ended before the deadline
    bool Passed = false; // and its body found nothing wrong
    std::string Message; // what the body reported, or why the child did not end well
};

// The size of this process's data segment (VmData), 0 when unknown.
inline size_t DataSegmentNow() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmData:", 0) == 0) {
            return static_cast<size_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
        }
    }
    return 0;
}

// Runs body in a child process under a deadline and a memory cap, so that a
// read that would block forever (a FIFO) or grow without bound (/dev/zero)
// fails the test instead of stalling it or the machine. body returns an
// empty text when all went as it should, otherwise what went wrong.
inline ChildRun RunInChild(const std::function<std::string()>& body,
                           std::chrono::milliseconds deadline = std::chrono::seconds(5),
                           size_t memoryCap = size_t{512} << 20) {
    ChildRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        run.Message = "cannot make a pipe";
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        // On top of what the process holds already: a sanitizer's shadow
        // memory counts as data too, and must not use the cap up.
        const rlim_t cap = DataSegmentNow() + memoryCap;
        rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_DATA, &limit);
        std::string message;
        try {
            message = body();
        } catch (const std::exception& error) {
            message = std::string("threw ") + error.what();
        }
        if (!message.empty()) {
            (void)!::write(pipeEnds[1], message.data(), message.size());
        }
        ::_exit(message.empty() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    if (pid < 0) {
        ::close(pipeEnds[0]);
        run.Message = "cannot fork";
        return run;
    }
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ::close(pipeEnds[0]);
        run.Message = "did not end within " + std::to_string(deadline.count()) + " ms";
        return run;
    }
    run.InTime = true;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        run.Message.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    if (WIFSIGNALED(status)) {
        run.Message += "ended by signal " + std::to_string(WTERMSIG(status));
        return run;
    }
    run.Passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace vx30::support
