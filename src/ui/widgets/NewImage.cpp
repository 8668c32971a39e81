/*
 * Gives interface images their sprites, colours and language variants, and plays sprite sheets.
 * The language components read Config::language once at creation, so a later change of language
 * does not reach objects that already exist. Sprite loads and the frame animation may finish or
 * resume after their object is gone, so both hold a Ref and resolve it again before each use. The
 * clip rectangle is pushed to materials only when Init is called.
 */
#include "ui/widgets/NewImage.h"

#include <cmath>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/AssetLoadOld.h"
#include "ui/widgets/ColourMemory.h"

using farsail::engine::Log;
using farsail::engine::Material;
using farsail::engine::MeshRenderer;
using farsail::engine::Ref;
using farsail::engine::Renderer;
using farsail::engine::Routine;
using farsail::engine::Sprite;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::WaitSeconds;
using farsail::engine::ui::Image;
using farsail::engine::ui::RawImage;
using farsail::engine::ui::RectTransform;

// ---------------------------------------------------------------- NewImage

farsail::engine::Color NewImage::Color() {
    CaptureOldColor(*this);
    return GetColor();
}

void NewImage::Color(farsail::engine::Color color) {
    // The capture has to come before SetColor; afterwards it would remember the new colour as the
    // one to return to.
    CaptureOldColor(*this);
    SetColor(color);
}

void NewImage::SetImage(std::string_view path) {
    // The callback holds a Ref because the image may be destroyed before the load ends. Nothing
    // cancels an earlier request, so of two overlapping loads the callback that runs last decides
    // the sprite.
    Ref<NewImage> self(this);
    AssetLoadOld::Instance().LoadImage(path, [self](Sprite* sprite) {
        NewImage* image = self.Get();
        if (image == nullptr || sprite == nullptr) {
            return;
        }
        image->SetSprite(sprite);
        if (image->isAutoSize) {
            image->SetNativeSize();
        }
    });
}

void NewImage::SetImage(std::string_view path, int32_t index) {
    if (index == keyIndex) {
        SetImage(path);
    }
}

// ---------------------------------------------------------------- language variants

void ChangeImg::OnCreate() {
    Image* image = Owner()->GetComponent<Image>();
    if (image == nullptr) {
        return;
    }
    if (Config::language == Language::English) {
        image->SetSprite(EnglishSprite.Get());
    } else if (Config::language == Language::FChinese) {
        image->SetSprite(ChineseSprite.Get());
    }
}

void ChangeMaterials::OnCreate() {
    Material* source = nullptr;
    if (Config::language == Language::English) {
        source = EnglishMaterial.Get();
    } else if (Config::language == Language::FChinese) {
        source = ChineseMaterial.Get();
    } else {
        // Any other language keeps the material set in the template.
        return;
    }
    MeshRenderer* renderer = Owner()->GetComponent<MeshRenderer>();
    if (renderer == nullptr || source == nullptr) {
        return;
    }
    // Only the properties are copied; the renderer keeps its material object, so references to it
    // stay valid.
    if (Material* own = renderer->GetMaterial()) {
        own->CopyPropertiesFrom(*source);
    }
}

namespace {
bool IsZero(Vec2 v) {
    return v.x == 0 && v.y == 0;
}
bool IsZero(Vec3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

// The template's layout is captured first, since it serves both as the fallback for unset English
// values and as the layout for all other languages.
void ImageFix::OnCreate() {
    RectTransform* rt = RectTransform::Of(Owner());
    if (rt == nullptr) {
        return;
    }
    chineseSize = rt->SizeDelta();
    const Vec2 anchored = rt->AnchoredPosition();
    // The anchored position has two parts, so the depth stored here is 0, and applying chinesePos
    // also sets the element's z to 0.
    chinesePos = {anchored.x, anchored.y, 0};
    chineseQuaternion = GetTransform().LocalEulerAngles();
    if (IsZero(EnglishSize)) {
        EnglishSize = chineseSize;
    }
    if (IsZero(EnglishQuaternion)) {
        EnglishQuaternion = chineseQuaternion;
    }
    // Zero means unset: an EnglishPos of (0, 0, 0) on an element at (40, 10) becomes (40, 10, 0).
    if (IsZero(EnglishPos)) {
        EnglishPos = chinesePos;
    }
    if (Config::language == Language::English) {
        rt->SetSizeDelta(EnglishSize);
        // The native size replaces the EnglishSize just set; without an Image on the object
        // EnglishSize stays in force.
        if (EnglishIsNative) {
            if (Image* image = Owner()->GetComponent<Image>()) {
                image->SetNativeSize();
            }
        }
        rt->SetAnchoredPosition3D(EnglishPos);
        GetTransform().SetLocalEulerAngles(EnglishQuaternion);
    } else {
        rt->SetSizeDelta(chineseSize);
        rt->SetAnchoredPosition3D(chinesePos);
        GetTransform().SetLocalEulerAngles(chineseQuaternion);
    }
}

// ---------------------------------------------------------------- clip rectangle

void ShaderMask::ChangeRect(Material& m, const farsail::engine::Transform& target) {
    (void)target;
    RectTransform* rt = RectTransform::Of(Owner());
    if (rt == nullptr) {
        return;
    }
    // Two opposite corners describe the area fully only while the element is not rotated in the
    // world.
    const auto corners = rt->GetWorldCorners();
    minX = corners[0].x;
    minY = corners[0].y;
    maxX = corners[2].x;
    maxY = corners[2].y;
    m.SetFloat("_MinX", minX);
    m.SetFloat("_MinY", minY);
    m.SetFloat("_MaxX", maxX);
    m.SetFloat("_MaxY", maxY);
}

void ShaderMask::Init() {
    // Every material gets the same rectangle, that of this element. Renderers added later, or a
    // moved element, need another call.
    for (Renderer* renderer : Owner()->GetComponentsInChildren<Renderer>(true)) {
        for (Material* m : renderer->GetMaterials()) {
            if (m != nullptr) {
                ChangeRect(*m, renderer->GetTransform());
            }
        }
    }
}

// ---------------------------------------------------------------- frame animation

void FrameEffect::OnStart() {
    rawImage = Owner()->GetComponent<RawImage>();
    // The sizes are divisors below and in Play, so a zero must not get through.
    if (width < 1 || heigh < 1) {
        Log::Error("FrameEffect: the sheet needs at least one column and one row (width " +
                   farsail::Format(width) + ", heigh " + farsail::Format(heigh) + ")");
        return;
    }
    // A sheet of 4 by 2 gives cells of 0.25 by 0.5, largest offsets of 0.75 and 0.5, and 8 cells.
    // These are computed once, so width and heigh must be set before the start.
    widthFloat = 1.0f / static_cast<float>(width);
    heighFloat = 1.0f / static_cast<float>(heigh);
    maxWidthFloat = 1.0f - 1.0f / static_cast<float>(width);
    maxHeighFloat = 1.0f - 1.0f / static_cast<float>(heigh);
    maxCount = width * heigh;
    StartRoutine(Play(this), "FrameEffect");
}

Routine FrameEffect::Play(Ref<FrameEffect> self) {
    if (FrameEffect* fx = self.Get()) {
        fx->index = 0;
    }
    for (;;) {
        FrameEffect* fx = self.Get();
        if (fx == nullptr) {
            co_return;
        }
        // Texture v grows upward, so rows count down from maxHeighFloat. In a 4 by 2 sheet index 5
        // is column 1 of the lower row: u 0.25, v 0. With IsBack it becomes u 0.5, v 0.5, the cell
        // of index 2.
        float u = fx->widthFloat * static_cast<float>(fx->index % fx->width);
        float v = fx->maxHeighFloat -
                  fx->heighFloat * std::floor(static_cast<float>(fx->index) / static_cast<float>(fx->width));
        if (fx->IsBack) {
            u = fx->maxWidthFloat - u;
            v = fx->maxHeighFloat - v;
        }
        if (RawImage* raw = fx->rawImage.Get()) {
            raw->SetUvRect({u, v, fx->widthFloat, fx->heighFloat});
        }
        // Every cell of the sheet shows, the last one included.
        ++fx->index;
        if (fx->index >= fx->maxCount) {
            fx->index = 0;
        }
        // oneFrameTime is read anew for each cell, so a change takes effect from the next wait.
        co_await WaitSeconds{fx->oneFrameTime};
    }
}
