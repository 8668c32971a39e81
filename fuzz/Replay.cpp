// Replays a fuzz target over every file of a corpus folder: farsail_fuzz_replay TARGET FOLDER.
// Exit status 0 when every input ran (a broken invariant aborts).
// farsail_fuzz_replay --replayed NAME...: exit status 0 when the names given (the targets
// whose corpus the build replays) are exactly the targets there are.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "platform/engine/Log.h"

namespace {

int CheckReplayed(int count, char** names) {
    std::set<std::string_view> replayed(names, names + count);
    int missing = 0;
    for (std::string_view name : farsail::fuzz::TargetNames()) {
        if (replayed.erase(name) == 0) {
            std::fprintf(stderr, "fuzz target %.*s has no corpus replay\n", static_cast<int>(name.size()),
                         name.data());
            ++missing;
        }
    }
    for (std::string_view name : replayed) {
        std::fprintf(stderr, "a corpus replay names %.*s, which is no fuzz target\n",
                     static_cast<int>(name.size()), name.data());
        ++missing;
    }
    return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--replayed") {
        return CheckReplayed(argc - 2, argv + 2);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TARGET CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    farsail::fuzz::Target target = farsail::fuzz::FindTarget(argv[1]);
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2], ec)) {
        if (entry.is_regular_file()) {
            inputs.push_back(entry.path());
        }
    }
    if (ec || inputs.empty()) {
        std::fprintf(stderr, "corpus %s is missing or empty\n", argv[2]);
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target(bytes);
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], inputs.size());
    return 0;
}
