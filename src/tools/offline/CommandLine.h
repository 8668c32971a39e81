#pragma once
// The command line of every program of the build: one parse, one exit status for misuse.
//
// A usage error (an unknown option, a missing one, a value that does not convert or is out of
// range) prints the option parser's message on stderr and ends the program with
// kUsageError, the usual status for misuse of a command; --help prints the help on stdout
// and ends it with 0. Words the parser does not know (a misspelt option or subcommand) are
// the error reported even when something required is missing as well, since the missing
// one is most often the misspelt one.
//
// EndOnStopSignals: SIGINT, SIGTERM and SIGHUP (a closed terminal) end a tool at once with
// 128 + the signal (130, 143, 129), after removing the temporaries of the atomic replaces it
// was writing; every file it writes stays as it stood, old or new. A write to a closed output
// (`farsail-pointedit … | head -1`) fails, and costs that output alone.
#include <CLI/CLI.hpp>

#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"

namespace farsail::tools {

// The exit status of a usage error, the same in every program.
inline constexpr int kUsageError = 2;

// Parses the command line into `app`. Empty when the program goes on; otherwise the status
// to exit with, its message already written.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const bool missing = dynamic_cast<const CLI::RequiredError*>(&e) != nullptr ||
                             dynamic_cast<const CLI::RequiresError*>(&e) != nullptr;
        int parserStatus = 0;
        if (missing && app.remaining_size(true) > 0) {
            // The parser's message joins the words from the last one back.
            std::vector<std::string> unknown = app.remaining(true);
            std::reverse(unknown.begin(), unknown.end());
            parserStatus = app.exit(CLI::ExtrasError(std::move(unknown)));
        } else {
            parserStatus = app.exit(e);
        }
        return parserStatus == static_cast<int>(CLI::ExitCodes::Success) ? 0 : kUsageError;
    }
    return std::nullopt;
}

extern "C" inline void EndOnStopSignal(int signal) {
    RemoveTemporariesNow();
    ::_exit(128 + signal);
}

// Caught rather than ignored, so a program the tool starts has it at its default again.
extern "C" inline void OnClosedOutput(int) {}

// Installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGPIPE (see above); a signal the
// caller left ignored (a background job's, nohup's) stays so. The stop signals are held off
// while the handler runs.
inline void EndOnStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = signal == SIGPIPE ? OnClosedOutput : EndOnStopSignal;
        sigemptyset(&action.sa_mask);
        for (int held : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&action.sa_mask, held);
        }
        ::sigaction(signal, &action, nullptr);
    }
}

// An option value read with NumberFormat's strict parser for T: a decimal integer for
// int32_t and int64_t, a finite number for double. The value goes on to the option as
// NumberFormat writes it; one that does not read is a usage error naming it. Given to the
// option with ->transform(), before any range check.
template <typename T>
CLI::Validator StrictNumber() {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, double>,
                  "a type NumberFormat reads");
    return CLI::Validator(
        [](std::string& text) -> std::string {
            ParseResult<T> value;
            if constexpr (std::is_same_v<T, int32_t>) {
                value = ParseInt32(text);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                value = ParseInt64(text);
            } else {
                value = ParseDouble(text);
            }
            if (value.error == ParseError::Overflow) {
                return text + " is out of range";
            }
            if constexpr (std::is_same_v<T, double>) {
                if (!value || !std::isfinite(*value)) {
                    return text + " is not a number";
                }
                text = Format(*value, "R");
            } else {
                if (!value) {
                    return text + " is not a decimal integer";
                }
                text = Format(*value);
            }
            return std::string();
        },
        std::string());
}

}  // namespace farsail::tools
