#pragma once
// LoadScene: the loading screen between scenes. It loads GameTools::GotoSceneName in the
// background with its activation held (the handle waits in GameTools::mAsyncOperation for
// the script window "LoadSceneBaseMono" to release it), shows a bar that follows the load
// with a ship sailing along it, a random tip, and either the time-of-day display (the
// scene left and the scene entered differ in their time of day) or the hero background
// with the turning sun, dusk and moon dial. At 100% it binds "LoadSceneBaseMono" to its
// own object, once.
//
// loading: trailing dots after a text, changing every 51 frames.
// Main thread only; both are components of the loading scene.
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace farsail::engine::ui {
class Image;
class Text;
class CanvasGroup;
}  // namespace farsail::engine::ui

class LoadScene : public farsail::engine::Copyable<LoadScene> {
public:
    template <class T>
    using Ref = farsail::engine::Ref<T>;
    using Node = Ref<farsail::engine::SceneObject>;
    using Image = farsail::engine::ui::Image;
    using Text = farsail::engine::ui::Text;

    Ref<Image> slider;
    bool isStart = false;
    bool isOver = false;
    std::vector<Node> Lights;
    Node Sun, Hun, Moon;
    Ref<Image> SunImage, HunImage, MoonImage;
    Ref<Text> LoadingText;
    Node Box, Point;
    Ref<Text> TalkText;
    Node Bg, Bg1;
    Node ship;
    float fillSum = 0;
    Node Mask;
    Ref<Image> sceneImage;
    Node item;
    Node timeShow;
    Node RotaTimeTran, RotaTimeTran1;
    Node timeIcon;
    bool isUseTime = false;
    int begin = -1;
    int end = -1;
    float curFill = 0;
    float toFill = 0;
    Ref<farsail::engine::ui::CanvasGroup> cangroup;
    bool isSetedTimeIcon = false;
    float modify = 0;
    float rotaz = 0;
    float changespeed = 0.02f;
    float BeginRotaZ = 0;
    float BeginPointZ = 0;
    float needRota = 0;
    float rotaSpeed = 0;
    float sumRota = 0;
    bool isRotaOver = false;
    int End = 0;

    // The dial set-up of hero mode.
    void InitBegin(int beginTime, int endTime);
    // Starts the scene load (see the top of the file).
    void StartLoad();
    // The time-of-day display for fill = curFill / 0.9.
    void SetTimeShow(float fill);
    // The sun, dusk and moon alphas for the current dial angle.
    void SetAlpha();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void BarStep();
    void DialStep();
};

class loading : public farsail::engine::Copyable<loading> {
public:
    farsail::engine::Ref<farsail::engine::ui::Text> text;
    std::vector<std::string> strs{".", "..", "..."};
    int index = 0;
    int sum = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;
};
