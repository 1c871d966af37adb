/*
 * Keeps the running case as ready-made text in globals and writes it out when the process is about
 * to die. Install() sets the handlers and the time limit once, then SetCurrent() marks the start
 * and end of each case. The terminate handler, the signal handler, the sanitizer callback and the
 * watching thread all end in Report(), which lets only the first of them through.
 */
#include "CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

#include "FuzzCase.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace paddock::fuzz {

namespace {

std::string g_directory;
double g_hangSeconds = 0;
// The running case, formatted: its file name and its whole text.
std::string g_file, g_text;
std::atomic<bool> g_running{false};
std::atomic<int64_t> g_startedMs{0};
std::atomic<bool> g_reported{false};

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Say(const char* s, size_t n) {
    while (n > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped and
        // gives up on an error.
        const ssize_t w = ::write(2, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}
void Say(const char* s) {
    Say(s, std::strlen(s));
}

// Writes the case and prints it (its first part, escaped, when it is long). Only system calls
// and no allocation: this may run inside a signal handler.
void Report(const char* why) {
    // The running check comes first, so a call between cases does not use up the single report.
    if (!g_running.load() || g_reported.exchange(true)) return;
    Say("\n==== fuzz: the case below ");
    Say(why);
    Say("\n==== saved as ");
    Say(g_file.c_str());
    Say("\n==== replay: paddock_fuzz --run ");
    Say(g_file.c_str());
    Say("\n");
    // Saved before the text is printed, so the full case is on disk even if printing is cut short.
    const int fd = ::open(g_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        const char* p = g_text.data();
        size_t left = g_text.size();
        while (left > 0) {
            const ssize_t w = ::write(fd, p, left);
            if (w <= 0) break;
            p += w;
            left -= static_cast<size_t>(w);
        }
        ::close(fd);
    }
    const size_t shown = g_text.size() < 4096 ? g_text.size() : 4096;
    char buf[8];
    for (size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(g_text[i]);
        if (c == '\n' || (c >= 0x20 && c < 0x7f)) {
            Say(reinterpret_cast<const char*>(&c), 1);
        } else {
            static const char* kHex = "0123456789abcdef";
            buf[0] = '\\';
            buf[1] = 'x';
            // Two hex digits, high half first: byte 0x1b gives 1 and 11, printed as \x1b.
            buf[2] = kHex[c >> 4];
            buf[3] = kHex[c & 15];
            Say(buf, 4);
        }
    }
    if (shown < g_text.size()) Say("\n==== (more in the saved file)");
    Say("\n==== end of case\n");
}

#if defined(__SANITIZE_ADDRESS__)
void OnSanitizerReport() {
    Report("made a sanitizer report (above)");
}
#endif

// The abort at the end raises SIGABRT and so enters OnSignal, where Report() returns at once
// because the case is already reported.
void OnTerminate() {
    Report("threw an exception that nothing caught");
    // Null when terminate was called without an active exception; then there is no message to add.
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            Say("==== exception: ");
            Say(x.what());
            Say("\n");
        } catch (...) {
        }
    }
    std::abort();
}

// Restoring the default action and raising the signal again lets the process end with the signal's
// own status, which a parent process can see.
void OnSignal(int sig) {
    Report(sig == SIGABRT ? "aborted" : "died of a signal");
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Looks every 200 ms, so a hang is noticed up to about that much late. It leaves through _exit,
// which runs no static destructors while the stuck thread is still at work.
void Watch() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (g_running.load() && NowMs() - g_startedMs.load() > g_hangSeconds * 1000) {
            Report("ran past the time limit (a hang)");
            ::_exit(3);
        }
    }
}

}  // namespace

void CrashReporter::Install(const std::string& directory, double hangSeconds) {
    g_directory = directory;
    g_hangSeconds = hangSeconds;
    std::set_terminate(OnTerminate);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers handle faults themselves and call this before they stop the process.
    __sanitizer_set_death_callback(OnSanitizerReport);
    const int signals[] = {SIGABRT};
#else
    const int signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
    // A stack overflow needs a stack of its own to be reported from.
    static char altStack[1 << 16];
    // An alternate stack belongs to one thread, here the one that calls Install(); SA_ONSTACK
    // below makes the handler use it.
    stack_t st{};
    st.ss_sp = altStack;
    st.ss_size = sizeof altStack;
    ::sigaltstack(&st, nullptr);
#endif
    for (int sig : signals) {
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sa.sa_flags = SA_ONSTACK;
        ::sigaction(sig, &sa, nullptr);
    }
    // A limit of zero or less starts no watcher, so cases may run for any time.
    if (hangSeconds > 0) std::thread(Watch).detach();
}

void CrashReporter::SetCurrent(const FuzzCase* c) {
    if (!c) {
        g_running = false;
        return;
    }
    g_file = g_directory + "/" + c->Name() + ".case";
    g_text = c->Format();
    g_startedMs = NowMs();
    // Set last: once the flag is up, the watcher and the handlers may read the texts and the start
    // time.
    g_running = true;
}

}  // namespace paddock::fuzz
