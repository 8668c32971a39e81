#pragma once
// Script host tests on both backends. The managed backend runs the C# test assembly
// (tests/fixtures/scripts/HotFixTest.cs); the native backend runs its C++ twin, linked into the test
// program under "HotFix". Both record their effects as ';'-joined events read by Take().
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace farsail::testing {

enum class HostBackend { Managed, Native };

// Resets the host, selects the backend's mode and, for the managed one, serves the test assembly
// as the bundle assets "Res/hotscript/HotFixDll" and "Res/hotscript/HotfixPdb".
void PrepareScriptHost(HostBackend backend);
// Events recorded by the script side since the last Take.
std::string TakeScriptEvents(HostBackend backend);
void ResetScriptHost();

}  // namespace farsail::testing
