#pragma once
// Scene components that help developers and testers and take no part in play. Each
// writes to the engine log at error level, so its lines stand out in a device log.
//
// - DebugObjectAcitve: the object's name + ":true" when enabled, ":false" when
//   disabled, ":Destroy" when destroyed.
// - DebugObjectPosChange: records the world position and Euler angles when created;
//   every frame a position that differs from the recorded one (the engine's approximate
//   vector equality) is recorded and written, then the same for the rotation.
// - test: a short label with the object's name when enabled and when disabled.
// - inPutChat: a marker without behaviour.
// - TestNotaleTool: on an object with a NewText; when created it shows the translated
//   waiting text and keeps it as `str`, then types it out one UTF-16 unit at a time,
//   one every `Times` seconds (0: one a frame), and starts over once typed.
// Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class DebugObjectAcitve : public farsail::engine::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;
};

class DebugObjectPosChange : public farsail::engine::Behaviour {
public:
    farsail::engine::Vec3 oldPos;
    farsail::engine::Vec3 oldRota;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

class test : public farsail::engine::Behaviour {
public:
    static constexpr const char* kEnabledLabel = "test enabled: ";
    static constexpr const char* kDisabledLabel = "test disabled: ";

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class inPutChat : public farsail::engine::Behaviour {};

class TestNotaleTool : public farsail::engine::Behaviour {
public:
    // The program text shown while waiting, translated when created.
    static constexpr const char* kWaitingText = "稍等一下哦....";

    std::string str;
    // Seconds per character; 0 types one character per frame.
    float Times = 0;
    float time = 0;
    // The text typed so far.
    std::string s;
    // Index (UTF-16 units) of the next character.
    int32_t i = 0;

    // One typing step with the frame's time (what OnUpdate runs).
    void Type(float deltaTime);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::u16string m_typed;
};
