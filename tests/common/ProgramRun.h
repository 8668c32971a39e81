#pragma once
// Runs a program of the build the way a user does, through the shell, and keeps what it
// wrote on stdout and on stderr apart.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/FileUtil.h"

namespace farsail::testing {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit (a signal)
    std::string out;
    std::string err;
};

// `program` with `args` (shell words, quoted by the caller); its outputs are kept in files
// of `scratch`, an existing folder.
inline ProgramRun RunProgramIn(const std::filesystem::path& scratch, const std::string& program,
                               const std::string& args) {
    const std::string out = (scratch / "program-stdout.txt").string();
    const std::string err = (scratch / "program-stderr.txt").string();
    const std::string command = "\"" + program + "\" " + args + " > \"" + out + "\" 2> \"" + err + "\"";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    Result<std::string> text = ReadFileBytes(out);
    run.out = text ? *text : "";
    text = ReadFileBytes(err);
    run.err = text ? *text : "";
    return run;
}

}  // namespace farsail::testing
