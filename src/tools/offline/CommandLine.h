#pragma once
// The command line of every program of the build: one parse, one exit status for misuse.
//
// A usage error (an unknown option, a missing one, a value that does not convert or is out of
// range) prints the option parser's message on stderr and ends the program with
// kUsageError, the usual status for misuse of a command; --help prints the help on stdout
// and ends it with 0.
#include <CLI/CLI.hpp>

#include <optional>

namespace farsail::tools {

// The exit status of a usage error, the same in every program.
inline constexpr int kUsageError = 2;

// Parses the command line into `app`. Empty when the program goes on; otherwise the status
// to exit with, its message already written.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int parserStatus = app.exit(e);
        return parserStatus == static_cast<int>(CLI::ExitCodes::Success) ? 0 : kUsageError;
    }
    return std::nullopt;
}

}  // namespace farsail::tools
