// [grey] Greying whole elements and the two-state displays of claim buttons and reward boxes.
#include <array>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "ui/EventTriggerListener.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"
#include "util/GameTools.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"
#include "util/toolbox/TranTool_element.h"

using farsail::engine::Color;
using farsail::engine::Log;
using farsail::engine::Material;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
namespace ui = farsail::engine::ui;

namespace {

// The tutorial guide's pointer, description and arrow keep their looks inside greyed windows.
bool Exempt(const farsail::engine::Component* c) {
    const std::string& name = c->Owner()->Name();
    return name == "guidehand" || name == "guidedesc" || name == "guidearrow";
}

using farsail::trantool::ElementAt;
// An empty path gives the item itself, which is how callers here act on the whole element.
Transform* At(Transform* item, std::string_view path) {
    return ElementAt(item, path);
}

// The shared grey material, or null with one log line for the whole run.
Material* GreyMaterial() {
    Material* grey = GameTools::grey.Get();
    // The flag is static, so one missing material does not fill the log when many images are
    // greyed.
    static bool told = false;
    if (grey == nullptr && !told) {
        told = true;
        Log::Warning("TranTool: no grey material set; greyed images draw with their default material");
    }
    return grey;
}

Color Uniform(float v) {
    return Color{v, v, v, 1};
}

// The old colour is restored only if the text was marked grey, so un-greying a text that was not
// greyed leaves its colour alone. The mark is set before the grey colour and cleared after the
// restore, so both Color calls run while it is true.
void GreyText(NewText& text, bool state, float grey) {
    if (state) {
        text.isGrey = true;
        text.Color(Uniform(grey));
    } else {
        if (text.isGrey) {
            text.Color(text.oldColor);
        }
        text.isGrey = false;
    }
}

// How one whole-element greying treats what it finds below the element.
struct GreyPass {
    // The callers fill this struct by position, so adding or reordering fields means changing
    // SetAllGrey and SetAllGreyNoBg too.
    bool state = false;
    bool outLineGrey = false;
    float textGrey = 0;
    bool allGrey = false;  // SetAllGrey: inactive images too, the locked sprite; otherwise "bg" images kept
};

// One walk of the subtree: images (inactive ones too for SetAllGrey), and on active
// objects the texts, gradients and (with outLineGrey) outlines.
void GreyWalk(SceneObject& o, const GreyPass& pass, bool active) {
    active = active && o.ActiveInHierarchy();
    // Without allGrey the walk stops at an inactive object and leaves its whole subtree as it is.
    // With allGrey it goes on, but only for the images.
    if (!active && !pass.allGrey) {
        return;
    }
    const std::string& name = o.Name();
    // Both name rules cover only the object's own components. Its children are still walked and
    // judged by their own names.
    const bool exempt = name == "guidehand" || name == "guidedesc" || name == "guidearrow";
    const bool keepImages = !pass.allGrey && name == "bg";
    for (farsail::engine::Component* c : o.Components()) {
        if (exempt) {
            break;
        }
        // Images are tested before the active check below, because SetAllGrey must reach inactive
        // ones as well.
        if (auto* image = dynamic_cast<ui::Image*>(c)) {
            if (keepImages) {
                continue;
            }
            Material* material = nullptr;
            if (pass.state) {
                farsail::engine::Sprite* sprite = pass.allGrey ? image->GetSprite() : nullptr;
                // An image showing this sprite gets no grey material even while the rest is
                // greyed. The test applies to SetAllGrey only.
                const bool locked = sprite != nullptr && sprite->Name() == "Icon_JiNengWeiJieSuo";
                material = locked ? nullptr : GreyMaterial();
            }
            // Un-greying sets a null material, so an image goes back to the default one and not to
            // a material it had before.
            image->SetMaterial(material);
        } else if (!active) {
            continue;
        } else if (auto* text = dynamic_cast<NewText*>(c)) {
            GreyText(*text, pass.state, pass.textGrey);
        } else if (auto* gradient = dynamic_cast<Gradient*>(c)) {
            // Gradients and outlines are switched off while grey and on again afterwards, whatever
            // their state was before.
            gradient->SetEnabled(!pass.state);
        } else if (auto* outline = dynamic_cast<ui::Outline*>(c); outline != nullptr && pass.outLineGrey) {
            outline->SetEnabled(!pass.state);
        }
    }
    Transform& t = o.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        GreyWalk(t.Child(i)->Owner(), pass, active);
    }
}

}  // namespace

void TranTool::SetAllGrey(Transform* tran, bool state, std::string_view path, bool outLineGrey) {
    if (Transform* element = At(tran, path)) {
        GreyWalk(element->Owner(), GreyPass{state, outLineGrey, kTextGrey, true}, true);
    }
}

// Leaves the images of objects named "bg" and all inactive objects alone, and uses its own text
// grey.
void TranTool::SetAllGreyNoBg(Transform* tran, bool state, std::string_view path, bool outLineGrey) {
    if (Transform* element = At(tran, path)) {
        GreyWalk(element->Owner(), GreyPass{state, outLineGrey, kTextGreyNoBg, false}, true);
    }
}

// Greys by tint instead of by material, and only NewImage widgets, since the way back needs their
// isGrey mark and stored oldColor.
void TranTool::SetImageColorGrey(Transform* tran, bool state, std::string_view path, bool) {
    Transform* element = At(tran, path);
    if (element == nullptr) {
        return;
    }
    for (NewImage* image : element->Owner().GetComponentsInChildren<NewImage>()) {
        if (Exempt(image)) {
            continue;
        }
        if (state) {
            image->isGrey = true;
            image->Color(Uniform(kImageGrey));
        } else {
            if (image->isGrey) {
                image->Color(image->oldColor);
            }
            image->isGrey = false;
        }
    }
}

void TranTool::SetImageGrey(ui::Image* image, bool state) {
    if (image == nullptr || !image->Alive()) {
        return;
    }
    image->SetMaterial(state ? GreyMaterial() : nullptr);
}

void TranTool::SetGrey(Transform* tran, bool isGrey) {
    SetImageGrey(tran, isGrey, {});
}

void TranTool::SetImageGrey(Transform* tran, bool state, std::string_view path) {
    Transform* element = At(tran, path);
    if (element == nullptr) {
        return;
    }
    // The element may have no image; the overload called here accepts null and does nothing.
    SetImageGrey(element->Owner().GetComponent<ui::Image>(), state);
}

// Acts on all images found from the element down. Turning it off sets plain white, so an earlier
// tint is not brought back.
void TranTool::SetImageTransparent(Transform* tran, bool state, std::string_view path) {
    Transform* element = At(tran, path);
    if (element == nullptr) {
        return;
    }
    const Color color = state ? Color{0, 0, 0, 0} : Color{1, 1, 1, 1};
    for (ui::Image* image : element->Owner().GetComponentsInChildren<ui::Image>()) {
        image->SetColor(color);
    }
}

// Changes only the element's own image, to white with alpha a, or to opaque white when state is
// false.
void TranTool::SetImageOneTransparent(Transform* tran, bool state, std::string_view path, float a) {
    Transform* element = At(tran, path);
    if (element == nullptr) {
        return;
    }
    if (auto* image = element->Owner().GetComponent<ui::Image>()) {
        image->SetColor(state ? Color{1, 1, 1, a} : Color{1, 1, 1, 1});
    }
}

// State 0 shows the closed box grey, 1 shows it in normal colours, and 2 hides it and shows the
// open one. Any other value hides both. Either child may be absent.
void TranTool::SetBoxState(Transform* box, int32_t state, std::string_view close, std::string_view open,
                           std::function<void(GameObject*)> action) {
    if (IsMissing(box)) {
        return;
    }
    if (Transform* closed = At(box, close)) {
        SetImageGrey(closed->Owner().GetComponent<ui::Image>(), state == 0);
        closed->Owner().SetActive(state == 0 || state == 1);
    }
    if (Transform* opened = At(box, open)) {
        opened->Owner().SetActive(state == 2);
    }
    // A given action replaces the click handler set before. An empty one leaves the existing
    // handler in place.
    if (action) {
        EventTriggerListener::Get(box)->onClick = [action = std::move(action)](GameObject* go) {
            action(go);
        };
    }
}

void TranTool::SetAwardState(Transform* btn, int32_t state, std::string_view path, std::string_view,
                             std::string_view) {
    const std::string get = StringTool::ChangeTextStr(std::string("领取"));
    const std::string geted = StringTool::ChangeTextStr(std::string("已领取"));
    // Only state 2, already claimed, greys the button and its outlines and changes the label. The
    // other states undo the greying, so the call can be repeated on a reused button.
    SetAllGrey(btn, state == 2, "", true);
    SetText(btn, state == 2 ? geted : get, path);
}
