// farsail-client: runs the client headless on its embedded defaults.
//
// Until the start-up driver exists this reports what the build holds and runs
// the engine log once, so the command works end to end on a fresh machine.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"farsail headless client"};
    CLI11_PARSE(app, argc, argv);

    farsail::engine::Log::Info("farsail-client: start-up driver not built yet; nothing to run beyond the engine log");
    std::puts("farsail-client: ran the engine log check; the game start-up is not part of this build yet.");
    return 0;
}
