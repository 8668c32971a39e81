#pragma once
// CMDToolMain: runs an external program of the developer's machine in a working
// folder. The program is started directly with an argument vector (posix_spawn),
// never through a shell: the arguments text is split into words on blanks, double
// quotes grouping a word that holds blanks (the quotes themselves dropped); an empty
// text gives no arguments. A program or working folder that cannot be started raises
// std::system_error.
// Main thread (RunAnsic's readers and reaper run on threads of their own).
#include <functional>
#include <string>
#include <vector>

class CMDToolMain {
public:
    CMDToolMain() = default;
    explicit CMDToolMain(std::string workingDirectory) : WorkingDirectory(std::move(workingDirectory)) {}

    // The folder programs start in; empty: the process's own.
    std::string WorkingDirectory;

    // Starts the program, reads its whole standard output, reaps it and returns the output.
    std::string Run(const std::string& executablePath, const std::string& arguments);
    // Starts the program with standard output and error read line by line on reader
    // threads (the lines are discarded), runs `callback` as soon as it has started and
    // reaps it in the background.
    void RunAnsic(const std::string& executablePath, const std::string& arguments,
                  const std::function<void()>& callback);

    // The words of an arguments text (see the top).
    static std::vector<std::string> SplitArguments(const std::string& arguments);
};
