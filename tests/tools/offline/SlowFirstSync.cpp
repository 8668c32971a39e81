// A library the client's tests preload (LD_PRELOAD) into the program, as a slow disk: the
// first fsync of a regular file whose path holds $FARSAIL_SLOW_SYNC_PART waits before it
// syncs, and makes the file $FARSAIL_SLOW_SYNC_MARK as the wait begins. $FARSAIL_SLOW_SYNC_MS
// says how long: a number of milliseconds, or "exit": until the program's exit handlers
// (its static objects' destructors among them) have run, and the program then ends only once
// the thread that waited has ended (within a minute). Every other call goes straight on.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::atomic<bool> g_slowed{false};
std::atomic<long> g_heldThread{0};  // the thread held until the exit, once there is one
std::atomic<bool> g_exited{false};

bool IsChosen(int fd) {
    const char* part = std::getenv("FARSAIL_SLOW_SYNC_PART");
    struct stat st {};
    if (part == nullptr || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = ::readlink(link, path, sizeof path - 1);
    if (size <= 0) {
        return false;
    }
    path[size] = '\0';
    return std::strstr(path, part) != nullptr;
}

void Sleep(long ms) {
    timespec left{ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void Wait() {
    if (const char* mark = std::getenv("FARSAIL_SLOW_SYNC_MARK")) {
        const int made = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (made >= 0) {
            ::close(made);
        }
    }
    const char* ms = std::getenv("FARSAIL_SLOW_SYNC_MS");
    if (ms != nullptr && std::strcmp(ms, "exit") == 0) {
        g_heldThread.store(::syscall(SYS_gettid));
        while (!g_exited.load()) {
            Sleep(5);
        }
        return;
    }
    Sleep(ms != nullptr ? std::strtol(ms, nullptr, 10) : 0);
}

// Runs as the library is unloaded at the exit, after the program's exit handlers.
__attribute__((destructor)) void LetTheHeldThreadEnd() {
    const long held = g_heldThread.load();
    if (held == 0) {
        return;
    }
    g_exited.store(true);
    char task[64];
    std::snprintf(task, sizeof task, "/proc/self/task/%ld", held);
    for (int i = 0; i < 12000 && ::access(task, F_OK) == 0; ++i) {
        Sleep(5);
    }
}

}  // namespace

extern "C" int fsync(int fd) {
    using Sync = int (*)(int);
    static const Sync next = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    const int saved = errno;
    if (!g_slowed.load() && IsChosen(fd) && !g_slowed.exchange(true)) {
        Wait();
    }
    errno = saved;
    return next(fd);
}
