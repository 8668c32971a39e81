/*
 * Turns a two-finger gesture into a change of pivot and scale, and releases queued messages at a
 * fixed pace. OnLateUpdate measures the layout once through FirstFrame, then carries the finger
 * positions and the last distance from frame to frame, so each frame applies only the difference.
 * The message queue is filled by Show and drained by OnUpdate, with sum as the frame counter
 * between them; OnCreate has to run before Effect can show anything.
 */
#include "ui/widgets/ScanInputChange.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/MsgOne.h"
#include "ui/UIManager.h"
#include "util/StringTool.h"

using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::ScrollRect;
namespace input = farsail::engine::ui::input;

// ---------------------------------------------------------------- ScanInputChange

namespace {

float Distance(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void ScanInputChange::SetScroll(bool on) {
    if (ScrollRect* s = scroll.Get()) {
        s->SetEnabled(on);
    }
}

void ScanInputChange::FirstFrame() {
    m_measured = true;
    m_rect = RectTransform::Of(Owner());
    if (farsail::engine::Transform* parent = GetTransform().Parent()) {
        scroll = parent->Owner().GetComponent<ScrollRect>();
    }
    const float screenHeight = static_cast<float>(farsail::engine::Engine::Get().App().screenHeight);
    // At a height of 1334 the results are the plain 787.345 and 92; at 1434, with the default
    // factors, changeX is about 874.57 and changeY 96.25.
    changeX = oneAdd * (screenHeight - 1334) + 787.345f;
    changeY = oneAddY * (screenHeight - 1334) + 92;
    if (RectTransform* root = RectTransform::Of(UIManager::Root.Get())) {
        bgconners = root->GetWorldCorners();
        const Vec3 own = GetTransform().Position();
        w = 0.5f / bgconners[3].x - own.x;
        h = 0.5f / bgconners[2].y - own.y;
    }
}

void ScanInputChange::ChangePivot(Vec2 pos) {
    const Vec3 own = GetTransform().Position();
    px = 0.5f - w * (pos.x - own.x);
    py = 0.5f - h * (pos.y - own.y);
    if (RectTransform* rect = m_rect.Get()) {
        rect->SetPivot({px, py});
    }
}

void ScanInputChange::OnLateUpdate() {
    if (!m_measured) {
        FirstFrame();
    }
    // Taken from the stored touches, so between pinches the field keeps the distance of the last
    // one.
    twoTouchDistance = Distance(firstTouch, secondTouch);
    const int touches = input::TouchCount();
    if (touches > 1) {
        const farsail::engine::ui::Touch one = input::GetTouch(0);
        const farsail::engine::ui::Touch two = input::GetTouch(1);
        if (two.phase == farsail::engine::ui::TouchPhase::Began) {
            SetScroll(false);
            isTwoTouch = true;
            firstTouch = one.position;
            secondTouch = two.position;
            lastDistance = Distance(firstTouch, secondTouch);
        }
        // Two touches whose second finger was not seen to begin are no pinch and change nothing.
        if (!isTwoTouch) {
            return;
        }
        firstTouch = one.position;
        secondTouch = two.position;
        ChangePivot({(firstTouch.x + secondTouch.x) / 2, (firstTouch.y + secondTouch.y) / 2});
        twoTouchDistance = Distance(firstTouch, secondTouch);
        farsail::engine::Transform& t = GetTransform();
        Vec3 scale = t.LocalScale();
        // Fingers going from 300 to 350 apart give 0.5, so a scale of 0.5 becomes 1. lastDistance
        // follows the fingers even while the clamp holds, so turning back acts at once.
        const float grow = (twoTouchDistance - lastDistance) / 100;
        scale.x = std::clamp(scale.x + grow, smallScan, bigScsn);
        scale.y = std::clamp(scale.y + grow, smallScan, bigScsn);
        scale.z = 1;
        t.SetLocalScale(scale);
        lastDistance = twoTouchDistance;
    } else if (isTwoTouch && touches == 0) {
        isTwoTouch = false;
        SetScroll(true);
    }
}

// ---------------------------------------------------------------- SEffect

SEffect::SEffect(const SEffect& other) : Copyable(other), allNeedShows(other.allNeedShows), sum(other.sum) {}

SEffect::~SEffect() = default;

void SEffect::OnCreate() {
    Instance = this;
    farsail::engine::Transform& t = GetTransform();
    Effect = std::make_shared<MsgOne>(t.ChildCount() > 2 ? t.Child(2) : nullptr);
    allNeedShows.clear();
}

void SEffect::Show(const std::string& desc) {
    // Translated first, because the queue holds translated texts. Only waiting entries are
    // compared, so a text already handed to Effect can be queued again.
    WarnOne one(StringTool::ChangeTextStr(desc));
    if (std::find(allNeedShows.begin(), allNeedShows.end(), one) != allNeedShows.end()) {
        return;
    }
    allNeedShows.push_back(std::move(one));
}

void SEffect::OnUpdate() {
    if (allNeedShows.empty()) {
        // An idle counter rests at 30, so the next message passes the test below in its first
        // update. After a message the count restarts at 0, and one still waiting goes out 30
        // updates later.
        sum = 30;
        return;
    }
    ++sum;
    if (sum >= 30) {
        sum = 0;
        // Copied before the erase, which destroys the front element. The entry leaves the queue
        // even when Effect is null.
        WarnOne first = allNeedShows.front();
        allNeedShows.erase(allNeedShows.begin());
        if (Effect != nullptr) {
            Effect->ShowEffect(first, 0.02f, false, nullptr);
        }
    }
}
