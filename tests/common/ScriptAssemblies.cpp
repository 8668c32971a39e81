/*
 * Reads the assemblies from the paths the build generated and assembles a script domain from them,
 * reporting problems as failures of the running test.
 */
#include "common/ScriptAssemblies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "script/ScriptBuild.gen.h"

namespace farsail::testing {

std::vector<uint8_t> ReadBinaryFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // The expectation does not stop the function: an unreadable file yields an empty vector.
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> BindingAssemblyBytes() {
    return ReadBinaryFile(script::build::kBindingAssemblyPath);
}
std::vector<uint8_t> HotFixTestAssemblyBytes() {
    return ReadBinaryFile(script::build::kHotFixTestAssemblyPath);
}
std::vector<uint8_t> HotFixTestSymbolBytes() {
    return ReadBinaryFile(script::build::kHotFixTestSymbolsPath);
}

std::shared_ptr<script::MonoScriptDomain> LoadedMonoDomain() {
    auto created = script::MonoScriptDomain::Create(BindingAssemblyBytes());
    EXPECT_TRUE(created.ok()) << created.error();
    if (!created)
        return nullptr;
    auto domain = created.value();
    // Needs the domain created with the binding assembly. If this load fails, the test is marked
    // failed but the domain is still returned; only a failed creation gives null.
    farsail::Result<void> loaded = domain->LoadAssembly(HotFixTestAssemblyBytes(), HotFixTestSymbolBytes());
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return domain;
}

}  // namespace farsail::testing
