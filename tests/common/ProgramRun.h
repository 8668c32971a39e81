#pragma once
// Runs a program of the build the way a user does, through the shell, and keeps what it
// wrote on stdout and on stderr apart.
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"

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

// Runs of `program`, one per entry of `argsEach` (shell words, quoted by the caller), all
// started before any is waited for, each under env(1) with `environment` (its words, such as
// -u NAME or NAME=value; may be empty). Outputs are kept in files of `scratch`, one pair per
// run; a status is the shell's (128 + the signal for a run that was killed).
inline std::vector<ProgramRun> RunProgramsAtOnce(const std::filesystem::path& scratch,
                                                 const std::string& program,
                                                 const std::vector<std::string>& argsEach,
                                                 const std::string& environment = "") {
    auto file = [&](std::size_t run, const char* what) {
        return (scratch / ("program-run" + Format(static_cast<std::uint64_t>(run)) + "-" + what + ".txt"))
            .string();
    };
    std::string script;
    for (std::size_t i = 0; i < argsEach.size(); ++i) {
        script += "env " + environment + " \"" + program + "\" " + argsEach[i] + " > \"" + file(i, "stdout") +
                  "\" 2> \"" + file(i, "stderr") + "\" & run" + Format(static_cast<std::uint64_t>(i)) +
                  "=$!\n";
    }
    for (std::size_t i = 0; i < argsEach.size(); ++i) {
        script += "wait $run" + Format(static_cast<std::uint64_t>(i)) + "; echo $? > \"" + file(i, "status") +
                  "\"\n";
    }
    (void)std::system(script.c_str());
    std::vector<ProgramRun> runs(argsEach.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Result<std::string> text = ReadFileBytes(file(i, "status"));
        ParseResult<std::int32_t> status = ParseInt32(text ? *text : "");
        runs[i].status = status.has_value() ? *status : -1;
        text = ReadFileBytes(file(i, "stdout"));
        runs[i].out = text ? *text : "";
        text = ReadFileBytes(file(i, "stderr"));
        runs[i].err = text ? *text : "";
    }
    return runs;
}

}  // namespace farsail::testing
