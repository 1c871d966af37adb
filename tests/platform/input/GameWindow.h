#pragma once
// The game in a window on the X display, for tests that send it real events with xdotool: the
// executable in a child process, its stdout (the dump) and stderr (the log) in files.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace paddock::test {

namespace fs = std::filesystem;

// What a shell command prints.
inline std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

inline std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game in its window; killed at the end of the test unless it has exited.
class GameWindow {
  public:
    GameWindow(const fs::path& dir, const std::vector<std::string>& args) : dir_(dir) {
        fs::create_directories(dir);
        pid_ = fork();
        if (pid_ != 0) return;
        std::freopen((dir / "dump.txt").c_str(), "w", stdout);
        std::freopen((dir / "log.txt").c_str(), "w", stderr);
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("SDL_VIDEODRIVER");  // the X display, not an offscreen driver
        std::vector<char*> argv;
        std::string exe = PADDOCK_EXECUTABLE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    ~GameWindow() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    /// SDL turns SIGTERM into a quit: the game ends its frame, dumps and saves.
    void Quit() { kill(pid_, SIGTERM); }
    /// The exit status, or -1 when the game did not end within `seconds`.
    int Wait(int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }
    std::string dump() const { return Read(dir_ / "dump.txt"); }
    std::string log() const { return Read(dir_ / "log.txt"); }

  private:
    fs::path dir_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

}  // namespace paddock::test
