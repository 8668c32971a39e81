/*
 * Turns the main camera by the mouse axes each frame, and sets up the screen fit once when a
 * FitCam is created.
 */
#include "scene/CameraMove.h"

#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "scene/SceneMainData.h"
#include "ui/widgets/ScreenTool.h"

using farsail::engine::Quat;
using farsail::engine::Vec3;

void CameraMove::OnUpdate() {
    farsail::engine::ui::Camera* cam = SceneMainData::MainCamera.Get();
    if (cam == nullptr) {
        return;
    }
    const float mx = farsail::engine::ui::input::GetAxis("Mouse X");
    const float my = farsail::engine::ui::input::GetAxis("Mouse Y");
    farsail::engine::Transform& t = cam->Owner()->GetTransform();
    const Vec3 forward = Quat::Euler(Vec3{-my * Rotatespeed, mx * Rotatespeed, 0}) * t.Forward();
    // Building the rotation from the direction and world up, rather than turning the old rotation,
    // keeps roll from creeping in.
    t.SetRotation(Quat::LookRotation(forward, Vec3::Up()));
}

void FitCam::OnCreate() {
    ScreenTool::Init();
}
