#pragma once
// One-purpose scene components the scene and effect templates carry: show later, a fade
// level, a copied fill amount, spinning children and a particle system that reports its
// stop. Their field values come from the templates.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::engine {
class ParticleSystem;
}

// Hides its object and all its children on start and shows them again delayTime seconds
// later.
class Delay : public farsail::engine::Behaviour {
public:
    float delayTime = 1;

    void DelayFunc();

protected:
    void OnStart() override;
};

// Keeps a fade-in level in soundVolume: the audio source's volume at start, then game
// time / time while the game time is at most `time`. The source itself is left alone.
class SoundFadeIn : public farsail::engine::Behaviour {
public:
    float time = 0;
    float soundVolume = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

// Copies the fill amount of the image on its parent to the image on its first child.
class SetAmount : public farsail::engine::Behaviour {
public:
    float parentAmount = 0;

protected:
    void OnUpdate() override;
};

// Turns every child by its own random Euler step (degrees per frame, own axes); each
// range runs from its x to its y.
class RoundRota : public farsail::engine::Behaviour {
public:
    std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> myTrans;
    std::vector<farsail::engine::Vec3> rotaVecs;
    farsail::engine::Vec2 X_Rot;
    farsail::engine::Vec2 Y_Rot;
    farsail::engine::Vec2 Z_Rot;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

// Reports when its particle system stops: "触发了" at error level, then particleCallback.
class ParticleCallback : public farsail::engine::Behaviour {
public:
    std::function<void()> particleCallback;
    farsail::engine::Ref<farsail::engine::ParticleSystem> ps;

protected:
    void OnStart() override;
    void OnDestroyed() override;
};

// A walker record of the prototype board; only SetTarget acts.
class Player {
public:
    farsail::engine::Ref<farsail::engine::SceneObject> tran;
    farsail::engine::Vec3 Begin;
    farsail::engine::Vec3 Target;
    float speed = 100;
    int32_t State = 0;

    void SetTarget(farsail::engine::Vec3 target) {
        Target = target;
        State = 2;
    }
    void Move() {}
};

// The prototype board: puts Player on the first movable cell, logs every movable cell's
// place and rectangle (error level) and logs the pointer on a click of the first cell.
class LittleSceneMove : public farsail::engine::Behaviour {
public:
    farsail::engine::Ref<farsail::engine::SceneObject> Player;
    std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> CanMoves;
    std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> NoMoves;
    // Not acted on each frame.
    std::vector<::Player> Players;

protected:
    void OnStart() override;
};
