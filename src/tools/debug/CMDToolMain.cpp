#include "tools/debug/CMDToolMain.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    return Pipe{fds[0], fds[1]};
}

void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Reads the descriptor to its end; the text read.
std::string ReadAll(int fd) {
    std::string out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return out;
}

// Reads the descriptor line by line to its end, handing each line to `line`.
void ReadLines(int fd, const std::function<void(const std::string&)>& line) {
    std::string pending;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t at = pending.find('\n'); at != std::string::npos; at = pending.find('\n')) {
            line(pending.substr(0, at));
            pending.erase(0, at + 1);
        }
    }
    if (!pending.empty()) {
        line(pending);
    }
}

void Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Starts the program with its standard output (and, when given, error) on the pipes' write ends.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
            int outFd, int errFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    if (errFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    }
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        throw std::system_error(
            rc, std::generic_category(),
            "cannot start " + program + " in " + (folder.empty() ? std::string(".") : folder));
    }
    return pid;
}

}  // namespace

std::vector<std::string> CMDToolMain::SplitArguments(const std::string& arguments) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

std::string CMDToolMain::Run(const std::string& executablePath, const std::string& arguments) {
    Pipe out = MakePipe();
    pid_t pid = 0;
    try {
        pid = Spawn(executablePath, SplitArguments(arguments), WorkingDirectory, out.write, -1);
    } catch (...) {
        CloseFd(out.read);
        CloseFd(out.write);
        throw;
    }
    CloseFd(out.write);
    std::string text = ReadAll(out.read);
    CloseFd(out.read);
    Reap(pid);
    return text;
}

void CMDToolMain::RunAnsic(const std::string& executablePath, const std::string& arguments,
                           const std::function<void()>& callback) {
    Pipe out = MakePipe();
    Pipe err;
    try {
        err = MakePipe();
    } catch (...) {
        CloseFd(out.read);
        CloseFd(out.write);
        throw;
    }
    pid_t pid = 0;
    try {
        pid = Spawn(executablePath, SplitArguments(arguments), WorkingDirectory, out.write, err.write);
    } catch (...) {
        for (int* fd : {&out.read, &out.write, &err.read, &err.write}) {
            CloseFd(*fd);
        }
        throw;
    }
    CloseFd(out.write);
    CloseFd(err.write);
    // The lines go to handlers that discard them; the reaper waits for both streams to end.
    const auto discard = [](const std::string&) {};
    std::thread([pid, outFd = out.read, errFd = err.read, discard]() mutable {
        std::thread errReader([&] { ReadLines(errFd, discard); });
        ReadLines(outFd, discard);
        errReader.join();
        CloseFd(outFd);
        CloseFd(errFd);
        Reap(pid);
    }).detach();
    if (callback) {
        callback();
    }
}
