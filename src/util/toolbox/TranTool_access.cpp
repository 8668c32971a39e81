// [access] Element access by child path: visibility, texts, images, textures,
// skeletons, event keys, group alpha and single components.
#include <memory>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "resources/SkelLoad.h"
#include "ui/EventTriggerListener.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"
#include "util/toolbox/TranTool_element.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
namespace ui = farsail::engine::ui;

namespace {

using farsail::trantool::ElementAt;
// Lookup shared by the path-based members below. Callers test the result for null: SetActive and
// SetAlpha then do nothing, while ComponentAt and SetSkel log an error first.
Transform* At(Transform* item, std::string_view path) {
    return ElementAt(item, path);
}

// Names an element for the error lines without looking it up, so it also works when the path leads
// nowhere. An item named "Panel" with path "Top/Name" gives "Panel/Top/Name"; an empty path gives
// just "Panel".
std::string Describe(const Transform* item, std::string_view path) {
    if (TranTool::IsMissing(item)) {
        return "(missing item)";
    }
    std::string name = item->Owner().Name();
    if (!path.empty()) {
        name += "/" + std::string(path);
    }
    return name;
}

// The component T of the element at path, or null with one error line naming the
// operation and the element (the unguarded setters' report).
template <class T>
T* ComponentAt(Transform* item, std::string_view path, std::string_view operation, std::string_view what) {
    // The two failures are reported apart: a path that finds no element, and an element that lacks
    // the component. Either way the caller gets null and must skip its write.
    Transform* element = At(item, path);
    if (element == nullptr) {
        Log::Error("TranTool." + std::string(operation) + ": no element " + Describe(item, path));
        return nullptr;
    }
    T* component = element->Owner().GetComponent<T>();
    if (component == nullptr) {
        Log::Error("TranTool." + std::string(operation) + ": no " + std::string(what) + " on " +
                   Describe(item, path));
    }
    return component;
}

// The guarded text setter's element lookup with its three reports.
ui::Text* GuardedText(Transform* item, std::string_view path) {
    // The item has to be checked before its name is read, because the name is needed for the later
    // report about a path that was not found.
    if (TranTool::IsMissing(item)) {
        Log::Error("参数 item 不能为空");
        return nullptr;
    }
    const std::string itemName = item->Owner().Name();
    // An empty path means the item itself, so Find is asked only when there is a path to follow.
    Transform* element = path.empty() ? item : item->Find(path);
    if (TranTool::IsMissing(element)) {
        Log::Error("找不到" + itemName + "下的" + std::string(path));
        return nullptr;
    }
    ui::Text* text = element->Owner().GetComponent<ui::Text>();
    if (text == nullptr) {
        Log::Error("在" + element->Owner().Name() + "上没有找到Text组件");
    }
    return text;
}

// Sprite completion of the image setters.
void ApplySprite(ui::Image* image, const std::string& imageName, bool isAutoSize, float transparency,
                 farsail::engine::Sprite* sprite) {
    // The missing sprite is reported before the image is looked at, so a bad name is logged even
    // when the image has gone. In that case the old sprite, size and colour all stay as they were.
    if (sprite == nullptr) {
        Log::Error("找不到图片:" + imageName);
        return;
    }
    if (image == nullptr || !image->Alive()) {
        return;
    }
    image->SetSprite(sprite);
    // The native size comes from the sprite, so this has to follow SetSprite; the other way round
    // would size the image for its previous picture.
    if (isAutoSize) {
        image->SetNativeSize();
    }
    // Only the alpha is replaced; reading the colour first keeps the tint the image already has.
    farsail::engine::Color c = image->GetColor();
    c.a = transparency;
    image->SetColor(c);
}

}  // namespace

// ---------------------------------------------------------------- visibility

void TranTool::SetActive(Transform* item, bool isActive) {
    if (!TranTool::IsMissing(item)) {
        item->Owner().SetActive(isActive);
    }
}

// A path that finds nothing is ignored without a log line, unlike in the text and image setters.
void TranTool::SetActive(Transform* item, bool isActive, std::string_view path) {
    if (Transform* element = At(item, path)) {
        element->Owner().SetActive(isActive);
    }
}

// Switches the direct children only. The parent's own active flag is not touched.
void TranTool::SetChildActive(Transform* tran, bool active) {
    if (TranTool::IsMissing(tran)) {
        return;
    }
    for (int i = 0; i < tran->ChildCount(); ++i) {
        SetActive(tran->Child(i), active);
    }
}

// An index outside the child range matches no child and therefore hides them all: with three
// children, 5 or -1 leaves none active. ChildShowOne differs exactly here.
void TranTool::SetOneChildActive(Transform* item, int32_t num) {
    if (TranTool::IsMissing(item)) {
        return;
    }
    for (int i = 0; i < item->ChildCount(); ++i) {
        item->Child(i)->Owner().SetActive(i == num);
    }
}

// Like SetOneChildActive for a valid index, but an index out of range returns before the loop, so
// the children keep their present state instead of all being hidden.
void TranTool::ChildShowOne(Transform* grid, int32_t index) {
    if (TranTool::IsMissing(grid) || index < 0 || index >= grid->ChildCount()) {
        return;
    }
    for (int i = 0; i < grid->ChildCount(); ++i) {
        SetActive(grid->Child(i), i == index);
    }
}

// ---------------------------------------------------------------- texts

void TranTool::SetText(Transform* item, const std::string& str, std::string_view path) {
    if (ui::Text* text = GuardedText(item, path)) {
        text->SetText(str);
    }
}

// A null pointer is turned into empty text, because building a std::string from null is undefined.
// The label is then cleared rather than left alone.
void TranTool::SetText(Transform* item, const char* str, std::string_view path) {
    SetText(item, std::string(str == nullptr ? "" : str), path);
}

void TranTool::SetText(Transform* item, const farsail::FormatArg& o, std::string_view path,
                       int32_t fontSize) {
    if (ui::Text* text = GuardedText(item, path)) {
        text->SetText(o.Text());
        // Zero or a negative size means "keep the font size the text already has".
        if (fontSize > 0) {
            text->SetFontSize(fontSize);
        }
    }
}

void TranTool::SetText(Transform* item, int64_t o, std::string_view path, int32_t fontSize) {
    SetText(item, farsail::FormatArg(o), path, fontSize);
}

void TranTool::SetText(Transform* item, float o, std::string_view path, int32_t fontSize) {
    SetText(item, farsail::FormatArg(o), path, fontSize);
}

void TranTool::SetText(Transform* item, double o, std::string_view path, int32_t fontSize) {
    SetText(item, farsail::FormatArg(o), path, fontSize);
}

void TranTool::SetText(Transform* item, bool o, std::string_view path, int32_t fontSize) {
    SetText(item, farsail::FormatArg(o), path, fontSize);
}

// Goes through the string form, so the number is written by Format. The unsigned overloads use
// StringTool::ChangeNum instead, so the argument's type decides how the same number is displayed.
void TranTool::SetText(Transform* item, int32_t str, std::string_view path) {
    SetText(item, farsail::Format(str), path);
}

// Widened to 64 bits so that both unsigned overloads share ChangeNum. A failed lookup is reported
// by ComponentAt, not by GuardedText as in the string form.
void TranTool::SetText(Transform* item, uint32_t str, std::string_view path) {
    if (auto* text = ComponentAt<ui::Text>(item, path, "SetText", "text graphic")) {
        text->SetText(StringTool::ChangeNum(static_cast<uint64_t>(str)));
    }
}

void TranTool::SetText(Transform* item, uint64_t str, std::string_view path) {
    if (auto* text = ComponentAt<ui::Text>(item, path, "SetText", "text graphic")) {
        text->SetText(StringTool::ChangeNum(str));
    }
}

// The visibility changes only if the item carries a text component. Without one, the error is
// logged and the item stays shown or hidden as it was.
void TranTool::SetTextShown(Transform* item, uint64_t str, bool active) {
    if (auto* text = ComponentAt<ui::Text>(item, {}, "SetText", "text graphic")) {
        text->SetText(StringTool::ChangeNum(str));
        item->Owner().SetActive(active);
    }
}

// Blanks the label for exactly "1", so a single piece shows no number. The comparison is on text:
// "10" and "01" are written unchanged.
void TranTool::SetTextOneNoShow(Transform* item, const std::string& str, std::string_view path) {
    SetText(item, str == "1" ? std::string() : str, path);
}

void TranTool::SetMeshText(Transform* item, const std::string& str, std::string_view path) {
    if (auto* mesh = ComponentAt<farsail::engine::TextMesh>(item, path, "SetMeshText", "text mesh")) {
        mesh->text = str;
    }
}

// ---------------------------------------------------------------- images, textures, skeletons

void TranTool::SetImage(Transform* item, const std::string& imageName, std::string_view path, bool isAutoSize,
                        float transparency) {
    // Returning here keeps a missing item silent; ComponentAt would log it. A wrong path or a
    // missing image component on an existing item is still reported.
    if (TranTool::IsMissing(item)) {
        return;
    }
    if (auto* image = ComponentAt<ui::Image>(item, path, "SetImage", "image graphic")) {
        SetImage(image, imageName, isAutoSize, transparency);
    }
}

// Takes the number as the image's name, so 1001 loads "1001", and shows it with full alpha.
void TranTool::SetImage(Transform* item, int32_t imageName, std::string_view path, bool isAutoSize) {
    SetImage(item, farsail::Format(imageName), path, isAutoSize, 1);
}

// The callback holds references to locals of this call, and `answered` is read straight after the
// load. Both rely on the loader calling back before LoadImage returns. ApplySprite runs once when
// the loader answers once, and once with null when it does not answer.
void TranTool::SetImage(ui::Image* image, const std::string& imageName, bool isAutoSize, float transparency) {
    farsail::engine::Ref<ui::Image> target(image);
    bool answered = false;
    AssetLoadOld::Instance().LoadImage(imageName, [&](farsail::engine::Sprite* sprite) {
        answered = true;
        ApplySprite(target.Get(), imageName, isAutoSize, transparency, sprite);
    });
    // The loader stays silent for a missing bundle: that is a missing sprite here too.
    if (!answered)
        ApplySprite(target.Get(), imageName, isAutoSize, transparency, nullptr);
}

// Same course as SetImage, including its reliance on an immediate callback, but the sprite is
// requested through LoadImageFromOrigin. A change to how one handles the answer usually belongs in
// both.
void TranTool::SetImageFromOrigin(ui::Image* image, const std::string& imageName, bool isAutoSize,
                                  float transparency) {
    farsail::engine::Ref<ui::Image> target(image);
    bool answered = false;
    AssetLoadOld::Instance().LoadImageFromOrigin(imageName, [&](farsail::engine::Sprite* sprite) {
        answered = true;
        ApplySprite(target.Get(), imageName, isAutoSize, transparency, sprite);
    });
    // The loader stays silent for a missing bundle: that is a missing sprite here too.
    if (!answered)
        ApplySprite(target.Get(), imageName, isAutoSize, transparency, nullptr);
}

void TranTool::SetRawImage(Transform* item, const std::string& imageName, std::string_view path, bool) {
    if (auto* raw = ComponentAt<ui::RawImage>(item, path, "SetRawImage", "texture graphic")) {
        SetRawImage(raw, imageName);
    }
}

// A texture that does not load is passed over without a report, and the previous texture stays.
// The image setters log that case.
void TranTool::SetRawImage(ui::RawImage* rawimage, const std::string& imageName) {
    farsail::engine::Ref<ui::RawImage> target(rawimage);
    AssetLoadOld::Instance().LoadRawImage(imageName, [&](farsail::engine::Texture2D* texture) {
        if (texture != nullptr && target != nullptr) {
            target->SetTexture(texture);
        }
    });
}

void TranTool::SetMeshImage(Transform* item, const std::string& imageName, std::string_view path, bool) {
    if (auto* renderer =
            ComponentAt<farsail::engine::MeshRenderer>(item, path, "SetMeshImage", "mesh renderer")) {
        SetMeshImage(renderer->GetMaterial(), imageName);
    }
}

// The name is relative to a fixed folder: "rock" loads "Res/Image/ChangeImage/rock". A null
// material is accepted and simply receives nothing when the texture arrives.
void TranTool::SetMeshImage(farsail::engine::Material* mat, const std::string& imageName) {
    farsail::engine::Ref<farsail::engine::Material> target(mat);
    AssetLoadOld::Instance().LoadTextureImage("Res/Image/ChangeImage/" + imageName,
                                              [&](farsail::engine::Texture2D* texture) {
                                                  if (texture != nullptr && target != nullptr) {
                                                      target->SetMainTexture(texture);
                                                  }
                                              });
}

void TranTool::SetMeshImage(farsail::engine::MeshRenderer* meshRender, const std::string& imageName) {
    farsail::engine::Ref<farsail::engine::MeshRenderer> target(meshRender);
    AssetLoadOld::Instance().LoadTextureImage(
        "Res/Image/ChangeImage/" + imageName, [&](farsail::engine::Texture2D* texture) {
            if (texture == nullptr || target == nullptr) {
                return;
            }
            // The material is asked for only once a texture is there, so a failed load never
            // touches the renderer. A renderer without a material is skipped.
            if (farsail::engine::Material* mat = target->GetMaterial()) {
                mat->SetMainTexture(texture);
            }
        });
}

// The integer argument is not used. Only the element's existence is checked here; the skeleton
// itself is loaded by SkelLoad.
void TranTool::SetSkel(Transform* item, const std::string& skelPath, int32_t, std::string_view path) {
    Transform* element = At(item, path);
    if (element == nullptr) {
        Log::Error("TranTool.SetSkel: no element " + Describe(item, path));
        return;
    }
    SkelLoad::LoadUISkel(element, skelPath, false);
}

// ---------------------------------------------------------------- keys, alpha, components

void TranTool::SetEvent(Transform* item, std::vector<int32_t> keyIndexs, int32_t, std::string_view path) {
    if (auto* listener = ComponentAt<EventTriggerListener>(item, path, "SetEvent", "EventTriggerListener")) {
        // Replaces the listener's whole key list rather than adding to it. The vector was taken by
        // value, so moving it saves a second copy.
        listener->keyIndexs = std::move(keyIndexs);
    }
}

void TranTool::SetAlpha(Transform* tran, float alpha, std::string_view path) {
    if (Transform* element = At(tran, path)) {
        // An element without a CanvasGroup is given one, and it stays on the element afterwards.
        // The alpha is stored as passed, with no clamping here.
        element->Owner().GetOrAddComponent<ui::CanvasGroup>()->alpha = alpha;
    }
}

void TranTool::DisEffect(Transform* item, std::string_view name) {
    if (TranTool::IsMissing(item)) {
        return;
    }
    // The child sought is named after its parent plus the given suffix: item "Hero" with "_fx"
    // destroys the child "Hero_fx". If there is no such child, nothing happens.
    Transform* found = item->Find(item->Owner().Name() + std::string(name));
    if (!TranTool::IsMissing(found)) {
        farsail::engine::Engine::Get().Destroy(&found->Owner());
    }
}

// Reads the whole vector and writes it back with one part changed, so y and z survive. This setter
// and the two scale setters below use the transform unchecked; the caller must pass a valid one.
void TranTool::SetLocalPositionX(Transform* transform, float newValue) {
    farsail::engine::Vec3 p = transform->LocalPosition();
    transform->SetLocalPosition({newValue, p.y, p.z});
}

void TranTool::SetLocalScaleX(Transform* transform, float newValue) {
    farsail::engine::Vec3 s = transform->LocalScale();
    transform->SetLocalScale({newValue, s.y, s.z});
}

void TranTool::SetLocalScaleY(Transform* transform, float newValue) {
    farsail::engine::Vec3 s = transform->LocalScale();
    transform->SetLocalScale({s.x, newValue, s.z});
}

// ---------------------------------------------------------------- diagnostics

namespace {
void LogObject(const SceneObject* go) {
    Log::Info(go != nullptr && go->Alive() ? go->Name() : std::string("null"));
}
}  // namespace

// A missing transform is mapped to a null object before Owner() is called on it, so it logs
// "null".
void TranTool::TestTran(Transform* tran) {
    LogObject(TranTool::IsMissing(tran) ? nullptr : &tran->Owner());
}

void TranTool::TestTran(SceneObject* go) {
    LogObject(go);
}

// Does nothing but log the object's name, as do TwoChopEffect and TestTran; no effect is started
// or changed.
void TranTool::ChopEffect1(SceneObject* go) {
    LogObject(go);
}

void TranTool::TwoChopEffect(SceneObject* go) {
    LogObject(go);
}
