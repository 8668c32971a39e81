#pragma once
// Interface fixture for placements over the world: the world camera at the origin's front
// (60 pixels a unit on 800 x 600), the interface camera 100 units to the right (30 pixels
// a unit) and the interface root rectangle in its view, installed in UIManager and taken
// away after the test.
#include "common/UiFixture.h"
#include "platform/engine/ui/Camera.h"
#include "ui/UIManager.h"

namespace farsail::testing {

class HudFixture : public UiFixture {
protected:
    void TearDown() override {
        UIManager::MainCamera = nullptr;
        UIManager::UICamera = nullptr;
        UIManager::Root = nullptr;
    }
    // Installs both cameras and the root; returns the root.
    engine::SceneObject* Cameras() {
        engine.App().screenWidth = 800;
        engine.App().screenHeight = 600;
        engine::SceneObject* main = Make("main");
        main->GetTransform().SetPosition({0, 0, -10});
        UIManager::MainCamera = main->AddComponent<engine::ui::Camera>();
        engine::SceneObject* ui = Make("ui");
        ui->GetTransform().SetPosition({100, 0, -10});
        engine::ui::Camera* uiCamera = ui->AddComponent<engine::ui::Camera>();
        uiCamera->orthographicSize = 10;
        UIManager::UICamera = uiCamera;
        root = Obj(Element("Root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}));
        root->GetTransform().SetPosition({100, 0, 0});
        UIManager::Root = root;
        return root;
    }

    engine::SceneObject* root = nullptr;
};

}  // namespace farsail::testing
