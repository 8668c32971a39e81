#pragma once
// Small camera components of the world scene: CameraMove turns the main camera by the
// pointer axes every frame, CameraBegin is a marker, FitCam fits the cameras and the
// safe area to the screen when it is created.
#include "platform/engine/Object.h"

class CameraMove : public farsail::engine::Behaviour {
public:
    float Rotatespeed = 2;

protected:
    void OnUpdate() override;
};

class CameraBegin : public farsail::engine::Behaviour {};

class FitCam : public farsail::engine::Behaviour {
protected:
    void OnCreate() override;
};
