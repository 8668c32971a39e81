#pragma once
// The two on-screen joysticks of the world scene. So far only what the window layer
// uses: the live instance of each kind and its pressed flag (clearing it releases the
// stick). Main thread only.
#include "platform/engine/Object.h"

class JoystickController : public farsail::engine::Behaviour {
public:
    // The live joystick, or null.
    static JoystickController* Instance() { return s_instance.Get(); }
    // The stick is held.
    bool isCickDown = false;

protected:
    void OnCreate() override { s_instance = this; }

private:
    static inline farsail::engine::Ref<JoystickController> s_instance;
};

class JoystickController5300 : public farsail::engine::Behaviour {
public:
    // The live joystick, or null.
    static JoystickController5300* Instance() { return s_instance.Get(); }
    // The stick is held.
    bool isCickDown = false;

protected:
    void OnCreate() override { s_instance = this; }

private:
    static inline farsail::engine::Ref<JoystickController5300> s_instance;
};
