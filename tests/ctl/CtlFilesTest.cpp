// vx30ctl and the files it reads and writes, as a shell runs it. The log
// against vx30-sim when today's day file is there but cannot be read: it
// says so, keeps the link, records nothing onto the file, leaves it byte for
// byte as it was and ends with exit status 1. Files named on the command line
// that are not regular files: refused at once, left as they are.

#include "CtlProcess.h"
#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include "history/DayFileName.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vx30::ctl {
namespace {

using namespace std::chrono_literals;

constexpr uid_t Nobody = 65534;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// vx30ctl log started as the user nobody, for a test run by root: root reads
// any file, nobody only what the permissions allow, as a user would.
class LogAsNobody {
public:
    explicit LogAsNobody(const std::vector<std::string>& arguments) {
        const std::string err = ErrPath();
        pid_ = ::fork();
        if (pid_ != 0) {
            return;
        }
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(out, STDERR_FILENO) < 0 || ::setgroups(0, nullptr) != 0 ||
            ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
            ::_exit(127);
        }
        std::vector<std::string> all = {VX30CTL_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(VX30CTL_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    ~LogAsNobody() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LogAsNobody(const LogAsNobody&) = delete;
    LogAsNobody& operator=(const LogAsNobody&) = delete;

    void Signal(int signal) { ::kill(pid_, signal); }

    int Wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        }
        return test::CtlProcess::TimedOut;
    }

    bool WaitForErr(const std::string& text, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Err().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string Err() const { return ReadAll(ErrPath()); }

private:
    std::string ErrPath() const { return folder_.File("stderr"); }

    support::TempFolder folder_;
    pid_t pid_ = -1;
};

// The log runs for a while on the link, then is stopped as a service
// manager stops it; what it said and its exit status.
template <typename Process>
void RunLogAndStop(Process& log, const std::string& path, const char* reason, std::string& err,
                   int& status) {
    const std::string refused =
        "cannot read " + path + ": " + reason + "; not recording, the file is left as it is";
    EXPECT_TRUE(log.WaitForErr(refused, 5000ms)) << log.Err();
    EXPECT_TRUE(log.WaitForErr("connected to VX3024060017", 3000ms)) << log.Err();
    std::this_thread::sleep_for(1500ms); // the link goes on; nothing may be recorded
    log.Signal(SIGTERM);
    status = log.Wait(5000ms);
    err = log.Err();
}

class CtlFilesLog : public ::testing::Test {
protected:
    void SetUp() override {
        device = sim.Device();
        ASSERT_FALSE(device.empty());
        ASSERT_EQ(::mkdir(folder.File("Record").c_str(), 0777), 0);
        path = DayFilePath(folder.Path(), SystemClock().Now(), "VX3024060017");
    }

    support::SimProcess sim{{"--no-pacing"}};
    support::TempFolder folder;
    std::string device;
    std::string path;
};

TEST_F(CtlFilesLog, AFifoAsTheDayFileNeitherHangsTheLogNorIsReplaced) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    test::CtlProcess log({"log", "--port", device, "--dir", folder.Path()});
    std::string err;
    int status = 0;
    RunLogAndStop(log, path, "not a regular file (a FIFO)", err, status);
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("vx30ctl: nothing was recorded: the day file " + path +
                       " could not be read; it is left as it is"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("stopped;"), std::string::npos) << err;
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The case of the report: a day of recording in a file of another owner.
TEST_F(CtlFilesLog, ADayFileWithoutReadPermissionKeepsEveryByte) {
    std::string day(1123200, '\0');
    for (size_t i = 0; i < day.size(); ++i) {
        day[i] = static_cast<char>(i * 7 + 3);
    }
    folder.Write("Record/" + path.substr(path.rfind('/') + 1), day);

    std::string err;
    int status = 0;
    if (::geteuid() == 0) {
        // Root's file, mode 600, and nobody runs the log: everything else is
        // open to it, the port and the folder included.
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
        ASSERT_EQ(::chmod(folder.File("Record").c_str(), 0777), 0);
        ASSERT_EQ(::chmod(device.c_str(), 0666), 0);
        LogAsNobody log({"log", "--port", device, "--dir", folder.Path()});
        RunLogAndStop(log, path, "Permission denied", err, status);
    } else {
        ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
        test::CtlProcess log({"log", "--port", device, "--dir", folder.Path()});
        RunLogAndStop(log, path, "Permission denied", err, status);
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    }
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("nothing was recorded"), std::string::npos) << err;
    EXPECT_TRUE(ReadAll(path) == day) << "the day file changed";
    // The event history goes beside the day files' folder, and nothing else.
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Record", "vx30-events.sqlite"}));
}

// Each run must end within the limit: a FIFO read as a language file would
// block vx30ctl, a link to /dev/zero would fill its memory.
TEST(CtlFiles, FileArgumentsThatAreNotRegularFilesAreRefusedAndKept) {
    support::TempFolder folder;
    folder.Write("day.rec", "");
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", folder.File("zero").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", folder.File("null").c_str()), 0);
    const struct {
        std::vector<std::string> Arguments;
        const char* Message;
    } cases[] = {
        {{"export", folder.File("day.rec"), "--language", folder.File("fifo")},
         "cannot read the language file FOLDER/fifo: not a regular file (a FIFO)"},
        {{"export", folder.File("day.rec"), "--language", folder.File("zero")},
         "cannot read the language file FOLDER/zero: not a regular file (a device)"},
        {{"picture", "download", folder.File("fifo"), "--port", "/dev/null"},
         "FOLDER/fifo: cannot write there: not a regular file (a FIFO)"},
        {{"picture", "download", folder.File("null"), "--port", "/dev/null"},
         "FOLDER/null: cannot write there: a symbolic link to what is not a regular file "
         "(a device)"},
        {{"picture", "download", "/dev/null", "--port", "/dev/null"},
         "/dev/null: cannot write there: not a regular file (a device)"},
        {{"picture", "download", folder.File("day.rec/x.bmp"), "--port", "/dev/null"},
         "cannot write there: Not a directory"},
    };
    for (const auto& c : cases) {
        std::string message = c.Message;
        const size_t at = message.find("FOLDER");
        if (at != std::string::npos) {
            message.replace(at, 6, folder.Path());
        }
        test::CtlProcess run(c.Arguments);
        EXPECT_EQ(run.Wait(5000ms), 1) << message << "\n" << run.Err();
        EXPECT_NE(run.Err().find(message), std::string::npos) << run.Err();
    }
    struct stat info {};
    ASSERT_EQ(::lstat(folder.File("fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::lstat(folder.File("null").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

} // namespace
} // namespace vx30::ctl
