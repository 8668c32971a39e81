#pragma once
// Script host tests on both backends. The managed backend runs the C# test assembly
// (tests/fixtures/scripts/HotFixTest.cs); the native backend runs its C++ twin, linked into the test
// program under "HotFix". Both record their effects as ';'-joined events read by Take().
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace farsail::testing {

enum class HostBackend { Managed, Native };

// Resets the host, selects the backend's mode and, for the managed one, serves the test assembly
// as the package bundles "res/hotscript/hotfixdll" and "res/hotscript/hotfixpdb" of the
// current engine (their text assets "HotFixDll" and "HotfixPdb").
void PrepareScriptHost(HostBackend backend);
// Replaces both script bundles of the current engine: each holds the given bytes as its text
// asset, or no text asset at all for nullopt.
void ServeScriptBundles(const std::optional<std::string>& dll, const std::optional<std::string>& pdb);
// Events recorded by the script side since the last Take.
std::string TakeScriptEvents(HostBackend backend);
void ResetScriptHost();

}  // namespace farsail::testing
