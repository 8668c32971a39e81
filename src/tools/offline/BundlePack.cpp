// farsail-bundle-pack: builds the bundle files, the dependency manifest and the
// version file of a folder of asset files (rules in platform/engine/BundlePacker.h).
#include <cstdint>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "platform/engine/BundlePacker.h"
#include "platform/engine/Log.h"
#include "tools/offline/CommandLine.h"

int main(int argc, char** argv) {
    CLI::App app{"Builds asset bundles from a folder of asset files"};
    farsail::engine::PackOptions options;
    app.add_option("source", options.source, "folder of asset files")->required();
    app.add_option("output", options.output, "folder the bundles are written to")->required();
    app.add_option("--version-id", options.versionId, "version id written to version.txt (a decimal integer)")
        ->transform(farsail::tools::StrictNumber<int64_t>());
    app.add_option("--version-time", options.versionTime,
                   "version time written to version.txt (a decimal integer, the client's timestamp)")
        ->transform(farsail::tools::StrictNumber<int64_t>());
    if (auto status = farsail::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }
    // A stop by SIGINT or SIGTERM removes the temporaries of the files being written.
    farsail::tools::EndOnStopSignals();
    // Only the engine log's warnings and errors reach stderr; its progress lines stay off.
    farsail::engine::Log::SetEchoFrom(farsail::engine::LogLevel::Warning);

    farsail::Result<std::vector<std::string>> result = farsail::engine::PackFolder(options);
    if (!result) {
        std::fprintf(stderr, "farsail-bundle-pack: %s\n", result.error().c_str());
        return 1;
    }
    std::printf("%zu bundles written to %s\n", result->size(), options.output.c_str());
    return 0;
}
