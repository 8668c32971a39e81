#pragma once
// The C# assemblies the build compiled for the tests, read from disk, and a managed script
// domain with the test assembly loaded.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/script/MonoDomain.h"

namespace farsail::testing {

std::vector<uint8_t> ReadBinaryFile(const char* path);
std::vector<uint8_t> BindingAssemblyBytes();
std::vector<uint8_t> HotFixTestAssemblyBytes();
std::vector<uint8_t> HotFixTestSymbolBytes();

// A fresh managed domain with the binding and the test assembly loaded (fails the test otherwise).
std::shared_ptr<script::MonoScriptDomain> LoadedMonoDomain();

}  // namespace farsail::testing
