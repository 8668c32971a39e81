/*
 * Darkens or shrinks a button on press and undoes it on release. ClickBig runs ChangeBig on the
 * button itself; ClickSmall stops it and either puts the old colours back at once or starts
 * ZoomOut on the shared scheduler. Both zoom animations measure against the rest scale, so
 * OnEnable must have recorded it first. `ischanged` links the two halves: ChangeBig sets it and
 * ZoomOut clears it, so a release with no press behind it does not zoom.
 */
#include "ui/UIClickEffect.h"

#include "platform/engine/ui/RectTransform.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"
#include "util/MonoTool.h"

using farsail::engine::Behaviour;
using farsail::engine::Color;
using farsail::engine::NextFrame;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

namespace {

constexpr float kPressedLevel = 0.85f;
constexpr float kZoomOutStep = 0.02f;

}  // namespace

void UIClickEffect::OnCreate() {
    if (isChangeByColor && NeedChangeColorImages.empty() && NeedChangeColorTexts.empty()) {
        Transform* target = &GetTransform();
        if (!needChangeChildPath.empty()) {
            target = target->Find(needChangeChildPath);
        }
        if (target != nullptr) {
            if (NewImage* image = target->Owner().GetComponent<NewImage>()) {
                NeedChangeColorImages = {image};
            } else {
                // Without a NewText this entry is an empty reference, so code that walks the list
                // checks each one before use.
                NeedChangeColorTexts = {target->Owner().GetComponent<NewText>()};
            }
        }
    }
    for (const Ref<NewImage>& image : NeedChangeColorImages) {
        if (NewImage* i = image.Get()) {
            i->oldColor = i->GetColor();
        }
    }
}

void UIClickEffect::OnEnable() {
    // Later enables are ignored: a button hidden in mid-press is still shrunk, and reading its
    // scale then would make the small size the rest size.
    if (!m_enabledOnce) {
        m_enabledOnce = true;
        oldSize = GetTransform().LocalScale();
    }
}

bool UIClickEffect::isTextGrey() const {
    if (ClickZoom || NeedChangeColorTexts.empty()) {
        return false;
    }
    NewText* first = NeedChangeColorTexts.front().Get();
    return first != nullptr && first->isGrey;
}

Vec3 UIClickEffect::GetInpectorEulers(const RectTransform& rect) {
    Vec3 sum;
    for (const Vec3& corner : rect.GetWorldCorners()) {
        sum = sum + corner;
    }
    return {sum.x / 4, sum.y / 4, 0};
}

void UIClickEffect::ClickBig() {
    if (!isChangeByColor || isTextGrey() || (NeedChangeColorImages.empty() && !ClickZoom)) {
        return;
    }
    StopRoutine(ChangeBigCo);
    ChangeBigCo = StartRoutine(ChangeBig(), "ChangeBig");
}

Routine UIClickEffect::ChangeBig() {
    float level = 1;
    float target = kPressedLevel;
    if (ClickZoom) {
        if (RectTransform* rect = RectTransform::Of(Owner())) {
            // The centre is measured before the pivot changes; the new pivot is then placed on
            // that point, so the button shrinks without shifting.
            const Vec3 centre = GetInpectorEulers(*rect);
            rect->SetPivot({0.5f, 0.5f});
            Transform& t = GetTransform();
            t.SetPosition({centre.x, centre.y, t.Position().z});
        }
        level = oldSize.x;
        target = oldSize.x * kPressedLevel;
    }
    ischanged = true;
    for (;;) {
        // The step does not scale with the button, so smaller ones finish sooner: from 0.5 the
        // target is 0.425, passed on the fourth step at 0.42.
        level -= speed;
        if (ClickZoom) {
            GetTransform().SetLocalScale({level, level, level});
        } else {
            // This replaces the colour and its alpha outright, so the release depends on the
            // recorded old colours.
            const Color dark{level, level, level, 1};
            for (const Ref<NewImage>& image : NeedChangeColorImages) {
                NewImage* i = image.Get();
                if (i == nullptr) {
                    co_return;
                }
                i->SetColor(dark);
            }
            for (const Ref<NewText>& text : NeedChangeColorTexts) {
                NewText* t = text.Get();
                if (t == nullptr) {
                    co_return;
                }
                t->SetColor(dark);
            }
        }
        if (level <= target) {
            co_return;
        }
        co_await NextFrame{};
    }
}

void UIClickEffect::ClickSmall(std::function<void()>) {
    if (isTextGrey() || !isChangeByColor) {
        return;
    }
    // Stopped first, or its next step would darken the colours just restored.
    StopRoutine(ChangeBigCo);
    if (!ClickZoom) {
        for (const Ref<NewImage>& image : NeedChangeColorImages) {
            NewImage* i = image.Get();
            // A fully transparent old colour counts as none recorded.
            if (i != nullptr && i->oldColor.a != 0) {
                i->SetColor(i->oldColor);
            }
        }
        for (const Ref<NewText>& text : NeedChangeColorTexts) {
            NewText* t = text.Get();
            if (t != nullptr && t->oldColor.a != 0) {
                t->Color(t->oldColor);
            }
        }
        return;
    }
    if (!ischanged) {
        return;
    }
    MonoTool& scheduler = MonoTool::Instance();
    static_cast<Behaviour&>(scheduler).StopRoutine(zoomOut);
    zoomOut =
        static_cast<Behaviour&>(scheduler).StartRoutine(ZoomOut(this, Owner()), "UIClickEffect.ZoomOut");
}

Routine UIClickEffect::ZoomOut(Ref<UIClickEffect> self, Ref<SceneObject> button) {
    float level = button->GetTransform().LocalScale().x;
    self->ischanged = false;
    for (;;) {
        UIClickEffect* effect = self.Get();
        SceneObject* o = button.Get();
        if (effect == nullptr || o == nullptr) {
            co_return;
        }
        level += kZoomOutStep;
        Transform& t = o->GetTransform();
        t.SetLocalScale({level, level, level});
        // Growth follows x alone, so the last step writes the whole rest scale, which removes any
        // overshoot and restores y and z where they differ.
        if (level >= effect->oldSize.x) {
            t.SetLocalScale(effect->oldSize);
            co_return;
        }
        co_await NextFrame{};
    }
}
