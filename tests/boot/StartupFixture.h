#pragma once
// Start-up tests: a fresh engine, a headless settings host in a temp folder, tables in
// memory, the native script host (tests/common/ScriptHostFixture.h) and a login scene
// built on demand: "Canvas/UICanvas" (1280 x 720) with the waiting indicator and the
// pop-up layer, the login window "UILogin" under it and the start-up object carrying
// GameBegin (its login window set unless asked otherwise).
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "boot/Config.h"
#include "boot/GameBegin.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "common/ScriptHostFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "resources/HotMgr.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"

namespace farsail::testing {

class StartupFixture : public EngineFixture {
protected:
    void SetUp() override {
        PrepareScriptHost(HostBackend::Native);
        GameTools::SingleGo = {};
        GameTools::IsReLogin = false;
        UIManager::Clear();
        UIManager::isSetCanvasSize = false;
        EventTriggerListener::IsUIChanging = false;
        m_address = Config::HttoAddress;
        // Nothing listens there: a version request fails at once.
        Config::HttoAddress = "https://127.0.0.1:9/";
        m_checkIndex = Config::CheckIndex;
    }
    void TearDown() override {
        ResetScriptHost();
        UIManager::Clear();
        GameTools::IsReLogin = false;
        Config::HttoAddress = m_address;
        Config::CheckIndex = m_checkIndex;
        Config::IsHaveDebug = false;
        Config::IsHaveDebugReal = false;
        Config::isInGameBegin = false;
        engine::Log::SetEnabled(true);
        GameVersionSpace::HotMgr::Instance().clear();
    }
    std::string Take() { return TakeScriptEvents(HostBackend::Native); }

    // The interface canvas, the login window and the start-up object named `holder`; the
    // component wakes (runs Init) when the object activates at the end.
    GameBegin* BuildLoginScene(const std::string& holder = "GameBegin", bool withLogin = true) {
        engine::SceneObject* canvas = Make("Canvas");
        engine::SceneObject* ui = Make("UICanvas", canvas);
        ui->AddComponent<engine::ui::Canvas>();
        ui->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({1280, 720});
        engine::SceneObject* warn = Make("CanvasWarn", ui);
        Make("text", Make("wait", warn))->AddComponent<engine::ui::Text>();
        engine::SceneObject* tipShow = Make("TipShow", ui);
        tipShow->AddComponent<engine::ui::Image>();
        engine::SceneObject* mask = Make("TipMask", tipShow);
        mask->AddComponent<engine::ui::Canvas>();
        mask->AddComponent<engine::ui::CanvasGroup>();
        engine::SceneObject* login = Make("UILogin", ui);
        login->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({10, 10});
        engine::SceneObject* start = Make(holder, ui);
        start->SetActive(false);
        GameBegin* begin = start->AddComponent<GameBegin>();
        if (withLogin) {
            begin->uiLogin = login;
        }
        start->SetActive(true);
        return begin;
    }
    // Registers `scene` as a login scene and loads it (one frame).
    void LoadLoginScene(const std::string& scene, const std::string& holder = "GameBegin") {
        engine.RegisterScene(scene, [this, holder](engine::Engine&) { begin = BuildLoginScene(holder); });
        ASSERT_TRUE(engine.LoadSceneAsync(scene).ok());
        RunFrames(1);
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    ConfigScope config;
    LookupsScope tables;
    GameBegin* begin = nullptr;

private:
    std::string m_address;
    int m_checkIndex = 0;
};

}  // namespace farsail::testing
