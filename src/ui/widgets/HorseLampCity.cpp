/*
 * Scrolls one notice through a strip by changing its anchored x each frame. Init writes the text
 * and puts the measuring off to the end of the frame, where SetUp picks the still or the running
 * case. `inited` links the two halves: OnUpdate moves nothing until SetUp has stored the widths
 * and set it, and the still case leaves it false.
 */
#include "ui/widgets/HorseLampCity.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/widgets/EmojiText.h"
#include "ui/widgets/NewText.h"
#include "util/MonoTool.h"

using farsail::engine::Ref;
using farsail::engine::Vec2;
using farsail::engine::ui::RectTransform;

namespace {

float WidthOf(const std::array<farsail::engine::Vec3, 4>& corners) {
    return corners[2].x - corners[1].x;
}

}  // namespace

void HorseLampCity::Init(const std::string& str, float hight) {
    // Cleared first, so a run in progress stops at once and its old width is not used for the new
    // text.
    inited = false;
    if (RectTransform* t = text.Get()) {
        if (auto* plain = t->Owner()->GetComponent<NewText>()) {
            plain->SetText(str);
        }
        if (auto* emoji = t->Owner()->GetComponent<EmojiText>()) {
            emoji->SetText(str);
        }
    }
    moveTrf = trf.Get() != nullptr ? trf : text;
    // The wait holds a Ref, so a marquee destroyed before the end of the frame is skipped.
    Ref<HorseLampCity> self = this;
    MonoTool::Instance().WaitEndFrame([self, hight] {
        if (HorseLampCity* me = self.Get()) {
            me->SetUp(hight);
        }
    });
}

void HorseLampCity::SetUp(float hight) {
    RectTransform* move = moveTrf.Get();
    RectTransform* strip = mask.Get();
    if (move == nullptr || strip == nullptr) {
        return;
    }
    poses = move->GetLocalCorners();
    fatherposes = strip->GetLocalCorners();
    const float stripWidth = WidthOf(fatherposes);
    if (!isBarrage && WidthOf(poses) < stripWidth) {
        if (inMiddle) {
            move->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            move->SetPivot({0.5f, 0.5f});
        }
        move->SetAnchoredPosition({0, 0});
        return;
    }
    // With anchor and pivot both at the left middle, anchored x is the notice's left edge measured
    // from its parent's left edge; OnUpdate's comparisons depend on this.
    move->SetAnchors({0, 0.5f}, {0, 0.5f});
    move->SetPivot({0, 0.5f});
    move->SetAnchoredPosition({isStartLeftOrRight ? 0 : stripWidth, hight});
    // Measured again because changing anchors can change the size of a stretched element.
    poses = move->GetLocalCorners();
    moveLength = WidthOf(poses);
    change = {speed, 0};
    inited = true;
}

void HorseLampCity::OnUpdate() {
    if (!inited) {
        return;
    }
    RectTransform* move = moveTrf.Get();
    if (move == nullptr) {
        return;
    }
    const float stripWidth = WidthOf(fatherposes);
    const float dt = farsail::engine::Engine::Get().Time().deltaTime;
    const Vec2 step{-change.x * dt, -change.y * dt};
    Vec2 at = move->AnchoredPosition();
    bool over = false;
    // With a strip of 300 and a notice of 500 this ends the run at x = -200, where the right end
    // meets the strip's edge. It is tested before `loop`, so it wins when both are set.
    if (NoOutMask && at.x <= stripWidth - moveLength) {
        over = true;
    } else if (at.x >= -moveLength) {
        // Without NoOutMask the same notice keeps moving until x falls below -500, when its right
        // end has left the strip.
        move->SetAnchoredPosition(at + step);
    } else if (loop) {
        at.x = stripWidth;
        move->SetAnchoredPosition(at + step);
    } else {
        over = true;
    }
    if (over) {
        // The run is over: the callback once, and no more steps until the next Init.
        inited = false;
        if (callback) {
            callback();
        }
    }
}

void HorseLampCity::Next() {
    if (callback) {
        callback();
    }
}
