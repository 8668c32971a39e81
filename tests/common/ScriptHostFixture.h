#pragma once
// Script host tests on both backends. The managed backend runs the C# test assembly
// (tests/boot/data/HotFixTest.cs); the native backend runs its C++ twin, linked into the test
// program under "HotFix". Both record their effects as ';'-joined events read by Take().
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "boot/WindowTransform.h"

namespace farsail::testing {

// A window transform whose object lives in a FakeScene until destroyed.
class FakeScene;
class FakeTransform : public boot::WindowTransform {
public:
    FakeTransform(FakeScene* scene, std::string name) : m_scene(scene), m_name(std::move(name)) {}
    std::string Name() const override { return m_name; }
    void SetLocalScale(float x, float y, float z) override { scale = {x, y, z}; }
    void DestroyObject() override;
    std::array<float, 3> scale{1, 1, 1};

private:
    FakeScene* m_scene;
    std::string m_name;
};

class FakeScene {
public:
    // A new object named `name`; its transform as the weak handle the host keeps.
    boot::TransformRef Add(const std::string& name);
    void Destroy(const boot::TransformRef& t);
    std::shared_ptr<FakeTransform> Get(const boot::TransformRef& t) const;

private:
    friend class FakeTransform;
    std::vector<std::shared_ptr<FakeTransform>> m_objects;
};

enum class HostBackend { Managed, Native };

// Resets the host, selects the backend's mode and, for the managed one, serves the test assembly
// as the bundle assets "Res/hotscript/HotFixDll" and "Res/hotscript/HotfixPdb".
void PrepareScriptHost(HostBackend backend);
// Events recorded by the script side since the last Take.
std::string TakeScriptEvents(HostBackend backend);
void ResetScriptHost();

}  // namespace farsail::testing
