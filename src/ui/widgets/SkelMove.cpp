/*
 * Once Init has run, the wandering figure's OnUpdate drives everything: a frame counter calls
 * Decide, which picks a pace, a target and a facing, and the frames after it step the position
 * towards that target. Both animation setters go through Play, which remembers the running name.
 * The label behaviour collects its figure and label pairs on creation and only reads them
 * afterwards. The trail behaviour samples its object's position on a timer and hands the points to
 * the line renderer. Objects held across frames are checked again before use, so a vanished one is
 * passed over.
 */
#include "ui/widgets/SkelMove.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "scene/SceneMainData.h"
#include "ui/UIManager.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

// ================================================================ [wandering figure]

void UISkelMove::Init(Vec2 _currentPos, Transform* _skel, float _speed, std::string _runName,
                      bool _isDiffDir) {
    Vec3 b = beginPos ? beginPos->GetTransform().LocalPosition() : Vec3{};
    Vec3 e = EndPos ? EndPos->GetTransform().LocalPosition() : Vec3{};
    // Half the distance between the corners on each axis: corners at x -100 and 300 give 200, so
    // targets lie up to 200 either side of home. With both corners absent the range is zero and
    // the figure stays at home.
    range = {(e.x - b.x) / 2, (e.y - b.y) / 2};
    runName = std::move(_runName);
    oldPos = _currentPos;
    currentPos = _currentPos;
    skel = _skel != nullptr ? &_skel->Owner() : nullptr;
    isDifDir = _isDiffDir;
    speed = _speed;
    // Each run draws its pace between these two: a speed of 100 gives 50 to 150.
    beginSpeed = 0.5f * _speed;
    endSpeed = 1.5f * _speed;
    ani = skel ? skel->GetComponent<farsail::skeleton::SkeletonGraphic>() : nullptr;
    if (!ani || ani->State() == nullptr) {
        Log::Error("UISkelMove: no skeleton animation on " + (skel ? skel->Name() : std::string("(none)")));
    }
    isInit = true;
}

void UISkelMove::Play(const std::string& name) {
    farsail::skeleton::AnimationState* state = ani ? ani->State() : nullptr;
    // Setting the same animation again would restart its loop, so a repeated name is ignored.
    // Without a state the name is not recorded either.
    if (state == nullptr || AniName == name) {
        return;
    }
    state->SetAnimation(0, name, true);
    AniName = name;
}

void UISkelMove::SetAniRun() {
    Play(runName);
}

void UISkelMove::SetAniIdle() {
    Play("idle");
}

void UISkelMove::Decide() {
    farsail::engine::RandomSource& random = Engine::Get().Random();
    if (random.Range(0, 4) != 0) {
        speed = 0;
        SetAniIdle();
    } else {
        SetAniRun();
        speed = random.Range(beginSpeed, endSpeed);
    }
    // OnUpdate increments right after this call, so the count starts from 0 and the next decision
    // comes at 400 at the latest, even if a run has not arrived by then.
    num = -1;
    // A rest draws a target too; at speed 0 the figure merely turns towards it. Targets are
    // centred on home, not on the current position, so the figure cannot drift away.
    endPos.x = random.Range(oldPos.x - range.x, oldPos.x + range.x);
    endPos.y = random.Range(oldPos.y - range.y, oldPos.y + range.y);
    if (skel) {
        skel->GetTransform().SetLocalEulerAngles(endPos.x > currentPos.x ? SceneMainData::RightRota
                                                                         : SceneMainData::LeftRota);
    }
}

void UISkelMove::OnUpdate() {
    if (!isInit) {
        return;
    }
    if (num == 400) {
        Decide();
    }
    ++num;
    currentPos = Vec2::MoveTowards(currentPos, endPos, speed * Engine::Get().Time().deltaTime);
    if (currentPos == endPos) {
        // Arrival ends the wait early: the next update decides again.
        num = 400;
    }
    Owner()->GetTransform().SetLocalPosition({currentPos.x, currentPos.y, 0});
}

// ================================================================ [name labels]

void Hud::OnCreate() {
    farsail::engine::Transform& own = Owner()->GetTransform();
    for (int i = 0; i < own.ChildCount(); ++i) {
        farsail::engine::Transform* child = own.Child(i);
        farsail::engine::Transform* figure = child->Find("parent/spine");
        farsail::engine::Transform* label = child->Find("name");
        if (figure == nullptr || label == nullptr) {
            Log::Warning("Hud: child \"" + child->Owner().Name() +
                         "\" lacks \"parent/spine\" or \"name\"; skipped");
            continue;
        }
        hudDatas.emplace_back(&figure->Owner(), &label->Owner());
    }
}

void Hud::OnUpdate() {
    farsail::engine::ui::Camera* camera = UIManager::MainCamera.Get();
    if (camera == nullptr) {
        return;
    }
    for (auto& [figure, label] : hudDatas) {
        // Either object may be destroyed after the pairs were collected; its pair is then skipped.
        if (!figure || !label) {
            continue;
        }
        Vec3 world = figure->GetTransform().Position() + offset;
        label->GetTransform().SetPosition(camera->WorldToScreenPoint(world));
    }
}

// ================================================================ [path trail]

void drawLine::OnCreate() {
    line = Owner()->GetComponent<farsail::engine::LineRenderer>();
}

void drawLine::OnUpdate() {
    time += Engine::Get().Time().deltaTime;
    if (time > 0.1f) {
        // The timer restarts from zero and drops the excess: with frames of 0.04 s a point is
        // added at every third frame, after 0.12 s.
        time = 0;
        pos.push_back(Owner()->GetTransform().Position());
        if (farsail::engine::LineRenderer* l = line.Get()) {
            const int n = static_cast<int>(pos.size());
            if (l->PositionCount() == n - 1) {
                // The renderer holds the earlier points already: add the new one only.
                l->SetPositionCount(n);
                l->SetPosition(n - 1, pos.back());
            } else {
                // The renderer's count does not match the path, so the whole path is written
                // again.
                l->SetPositions(pos);
            }
        }
    }
}
