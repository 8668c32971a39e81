/*
 * Cuts a unit's health into layers and draws the current one, jumping or stepping towards each new
 * health. The fields starting with new hold the target, those starting with old what is on screen:
 * ShowHp sets the target, and MoveStep moves the old values until ShowOldToNewQuick copies the
 * target over them. Init has to come first, because it builds the boundaries and colours that the
 * other methods index and finds the child texts and images. A bar has one running animation at
 * most, kept in Co.
 */
#include "triggers/skill/ColorHp.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ColorUtil.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/rows/TableCache.gen.h"
#include "util/ColorTool.h"
#include "util/MathTool.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"

using farsail::engine::Color;
using farsail::engine::Ref;
using farsail::engine::ui::Image;
using farsail::engine::ui::Text;

namespace {

// Gives null without the owner or the child, so the drawing methods test each pointer and a prefab
// may leave out parts of the bar.
template <class T>
T* ChildComponent(farsail::engine::SceneObject* owner, const char* name) {
    farsail::engine::Transform* child = owner != nullptr ? owner->GetTransform().Find(name) : nullptr;
    return child != nullptr ? child->Owner().GetComponent<T>() : nullptr;
}

void SetChildActive(farsail::engine::SceneObject* owner, const char* name, bool active) {
    farsail::engine::Transform* child = owner != nullptr ? owner->GetTransform().Find(name) : nullptr;
    if (child != nullptr) {
        child->Owner().SetActive(active);
    }
}

}  // namespace

void ColorHp::Init(int64_t fullHp, int64_t currentHp, bool _isLockHp) {
    farsail::engine::Log::Error(farsail::Format(fullHp) + "::" + farsail::Format(currentHp));
    // Init may run again on the same bar; the boundaries and colours are appended below, so old
    // ones would shift every layer index.
    InitClear();
    isLockHp = _isLockHp;
    tab.clear();
    if (auto table = TableCache::Instance().hp_colorTable()) {
        for (const auto& [id, row] : *table) {
            tab[id] = row;
        }
    }
    const int32_t n = static_cast<int32_t>(tab.size());
    sum = MathTool::SumAdd(n);
    farsail::engine::SceneObject* owner = Owner();
    text = ChildComponent<Text>(owner, "hptext");
    hp0 = ChildComponent<Image>(owner, "hpone");
    hp1 = ChildComponent<Image>(owner, "hptwo");
    existtext = ChildComponent<Text>(owner, "existtext");
    FullHP = fullHp;
    // Leaving here keeps hpPoints empty, and ShowHp ignores every health while there are fewer
    // than two boundaries.
    if (n == 0) {
        if (!m_loggedNoRows) {
            m_loggedNoRows = true;
            farsail::engine::Log::Error("ColorHp: table hp_color has no rows; the bar shows nothing");
        }
        return;
    }
    int64_t triangle = 0;
    // n layers need n + 1 boundaries. With 3 rows and a full health of 600 the sum is 6 and the
    // boundaries are 0, 100, 300 and 600, so the layers hold 100, 200 and 300.
    for (int32_t i = 0; i <= n; ++i) {
        triangle += i;
        hpPoints.push_back(static_cast<float>(triangle * fullHp) / static_cast<float>(sum));
    }
    // One colour per row, in the order of the layers. A name that does not parse still adds a
    // transparent entry, so the later colours keep their index.
    for (const auto& [id, row] : tab) {
        colors.push_back(farsail::engine::ui::ParseHtmlColor("#" + row->name).value_or(Color{0, 0, 0, 0}));
    }
    // The lock comes last because it paints over the bar; with the lock set, ShowHp returns
    // without drawing.
    ShowHp(currentHp);
    SetLockHp();
}

// Builds on the target so that quick changes add up: with a target of 300 still being animated,
// -50 and then -30 give 220.
void ColorHp::ShowChangeHp(int64_t change) {
    ShowHp(change + static_cast<int64_t>(newCurrentHp));
}

void ColorHp::ShowHp(int64_t currentHp) {
    if (isLockHp || hpPoints.size() < 2) {
        return;
    }
    newCurrentHp = static_cast<float>(currentHp);
    const float health = newCurrentHp;
    for (size_t i = 0; i + 1 < hpPoints.size(); ++i) {
        // Both ends count and the first match wins. With boundaries 0, 100, 300, a health of 100
        // gives layer 0 with fill 1, and 150 gives layer 1 with fill 0.25.
        if (hpPoints[i] <= health && health <= hpPoints[i + 1]) {
            newIndex = static_cast<int32_t>(i);
            const float width = hpPoints[i + 1] - hpPoints[i];
            newFill = width > 0 ? (health - hpPoints[i]) / width : 0;
            break;
        }
    }
    // There is no earlier state to animate from on the first display.
    if (!isInited) {
        isInited = true;
        ShowOldToNewQuick();
        return;
    }
    MoveTo();
}

void ColorHp::SetLockHp() {
    farsail::engine::SceneObject* owner = Owner();
    SetChildActive(owner, "violent", isLockHp);
    SetChildActive(owner, "violentNum", isLockHp);
    if (!isLockHp) {
        return;
    }
    const std::string hidden = ColorTool::ChangeColor("", 5);
    if (text != nullptr) {
        text->SetText(hidden);
    }
    if (existtext != nullptr) {
        existtext->SetText(hidden);
    }
    const Color lock = ColourOf(kLockColour);
    for (Image* image : {hp0, hp1}) {
        if (image != nullptr) {
            image->SetFillAmount(1);
            image->SetColor(lock);
        }
    }
}

void ColorHp::InitClear() {
    sum = 0;
    hpPoints.clear();
    colors.clear();
}

// Also ends each animation, where it replaces the summed float steps with the exact target.
// ShowText has to follow ShowFill, since it empties the front image at health 0.
void ColorHp::ShowOldToNewQuick() {
    oldIndex = newIndex;
    oldFill = newFill;
    oldCurrentHp = newCurrentHp;
    ShowFill(oldIndex, oldFill);
    ShowColor(oldIndex);
    ShowText();
}

void ColorHp::ShowFill(int32_t index, float fill) {
    if (hp0 != nullptr) {
        // The image behind stands for the next lower layer, which is still full; the lowest layer
        // has nothing behind it.
        hp0->SetFillAmount(index > 0 ? 1.0f : 0.0f);
    }
    if (hp1 != nullptr) {
        hp1->SetFillAmount(fill);
    }
}

void ColorHp::ShowColor(int32_t index) {
    if (index > 0 && hp0 != nullptr) {
        hp0->SetColor(ColourOf(static_cast<size_t>(index - 1)));
    }
    if (hp1 != nullptr) {
        hp1->SetColor(ColourOf(static_cast<size_t>(index)));
    }
}

void ColorHp::ShowText() {
    const std::string full = StringTool::ChangeSize(farsail::Format(FullHP), 16);
    if (oldCurrentHp > 0) {
        if (existtext != nullptr) {
            // The layer count is taken from the target, while the health number follows the
            // animated value.
            existtext->SetText("x" + farsail::Format(newIndex + 1));
        }
        if (text != nullptr) {
            text->SetText(farsail::Format(static_cast<int64_t>(oldCurrentHp)) + "/" + full);
        }
        return;
    }
    if (existtext != nullptr) {
        existtext->SetText("x" + farsail::Format(newIndex));
    }
    if (text != nullptr) {
        text->SetText("0/" + full);
    }
    if (hp1 != nullptr) {
        hp1->SetFillAmount(0);
    }
}

// Gives 0 for an index outside the layers, so the health step computed from it is 0 too.
float ColorHp::LayerWidth(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) + 1 >= hpPoints.size()) {
        return 0;
    }
    return hpPoints[static_cast<size_t>(index) + 1] - hpPoints[static_cast<size_t>(index)];
}

Color ColorHp::ColourOf(size_t index) const {
    if (colors.empty()) {
        return Color{0, 0, 0, 0};
    }
    return index < colors.size() ? colors[index] : colors.back();
}

void ColorHp::MoveTo() {
    // The old routine must stop first, or two routines would step the same old values.
    TimeTool::Stop(Co);
    Co = farsail::engine::RoutineHandle();
    // The routine holds a Ref, not the bar itself, and ends once the bar is gone. The shared
    // values keep direction and speed between frames.
    Ref<ColorHp> self(this);
    auto up = std::make_shared<bool>(false);
    auto hpSpeed = std::make_shared<float>(0);
    auto started = std::make_shared<bool>(false);
    Co = MonoTool::Instance().StartRoutine(
        [self, up, hpSpeed, started]() {
            ColorHp* bar = self.Get();
            return bar != nullptr && bar->MoveStep(*up, *hpSpeed, *started);
        },
        nullptr);
}

bool ColorHp::MoveStep(bool& up, float& hpSpeed, bool& started) {
    if (hp1 == nullptr) {
        return false;
    }
    if (!started) {
        started = true;
        up = newIndex > oldIndex || (newIndex == oldIndex && newFill > oldFill);
        // The health number moves in step with the fill: in a layer of 300 health each step is 3.
        hpSpeed = kStep * LayerWidth(oldIndex);
    }
    if (up) {
        oldFill += kStep;
        oldCurrentHp += hpSpeed;
    } else {
        oldFill -= kStep;
        oldCurrentHp -= hpSpeed;
    }
    hp1->SetFillAmount(oldFill);
    ShowText();
    // Tested with >= and <= because float steps rarely land exactly on the target. It has to
    // precede the layer change below: a target fill of 1 going up, or 0 going down, would
    // otherwise run on into the next layer.
    if (oldIndex == newIndex && (up ? oldFill >= newFill : oldFill <= newFill)) {
        ShowOldToNewQuick();
        return false;
    }
    if (up ? oldFill < 1 : oldFill > 0) {
        return true;
    }
    oldIndex += up ? 1 : -1;
    oldFill = up ? 0.0f : 1.0f;
    ShowColor(oldIndex);
    ShowText();
    // The next layer goes on at once as a new animation (direction and health speed
    // of that layer) in the same routine, so Co still names the running animation.
    started = false;
    // Goes only one call deep, as the first step in the new layer leaves the fill near 0.01 or
    // 0.99, well inside it. Going down to a health on a boundary, that step already passes the
    // target fill of 1 and ends there.
    return MoveStep(up, hpSpeed, started);
}
