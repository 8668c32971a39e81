#pragma once
// Image state and the small image components of the window templates.
//
// NewImage: the interface kit's image with a grey state and a first-colour memory: the
// first read or write through Color() stores the colour it had then in `oldColor`, which
// greying and press feedback restore (`oldColor` itself is a plain field). SetImage loads
// a sprite by name through AssetLoadOld (the current language's variant); an empty
// result leaves the image as it is; the keyed form acts only for its keyIndex.
//
// ChangeImg, ChangeMaterials and ImageFix apply the client language once, when they are
// created: a sprite, a material's properties, or size, position and rotation for English
// (and the first two also for traditional Chinese). ImageFix's zero English values take
// the template's own.
//
// ShaderMask::Init hands the world rectangle of its element ("_MinX", "_MinY" from the
// bottom-left corner, "_MaxX", "_MaxY" from the top-right) to every material of every
// renderer at and below its object, inactive ones included, at the moment of the call.
//
// FrameEffect plays a sprite sheet of `width` x `heigh` cells on the texture graphic of
// its object, counting cells from the top-left (from the bottom-right with IsBack), one
// cell every `oneFrameTime` game seconds; after the last cell it starts again at the
// first. A sheet size below 1 logs one error and plays nothing.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Image.h"

class NewImage : public farsail::engine::Copyable<NewImage, farsail::engine::ui::Image> {
public:
    bool isGrey = false;
    bool isSetOldColor = false;
    // The colour to return to; the first access through Color() captures it.
    farsail::engine::Color oldColor{0, 0, 0, 0};
    int32_t key = -1;
    // A sprite loaded by name gives the image its native size.
    bool isAutoSize = false;
    bool isInArray = false;
    // The index of the keyed sprite loads this image accepts.
    int32_t keyIndex = -1;

    farsail::engine::Color Color();
    void Color(farsail::engine::Color color);

    // Loads the interface sprite `path`; an empty result leaves the image unchanged.
    void SetImage(std::string_view path);
    // The same, only when index is keyIndex.
    void SetImage(std::string_view path, int32_t index);
};

class ChangeImg : public farsail::engine::Copyable<ChangeImg> {
public:
    farsail::engine::Ref<farsail::engine::Sprite> EnglishSprite;
    farsail::engine::Ref<farsail::engine::Sprite> ChineseSprite;

protected:
    void OnCreate() override;
};

class ChangeMaterials : public farsail::engine::Copyable<ChangeMaterials> {
public:
    farsail::engine::Ref<farsail::engine::Material> EnglishMaterial;
    farsail::engine::Ref<farsail::engine::Material> ChineseMaterial;

protected:
    void OnCreate() override;
};

class ImageFix : public farsail::engine::Copyable<ImageFix> {
public:
    farsail::engine::Vec2 EnglishSize;
    farsail::engine::Vec3 EnglishPos;
    farsail::engine::Vec3 EnglishQuaternion;  // Euler angles
    bool EnglishIsNative = false;
    farsail::engine::Vec2 chineseSize;
    farsail::engine::Vec3 chinesePos;
    farsail::engine::Vec3 chineseQuaternion;

protected:
    void OnCreate() override;
};

class ShaderMask : public farsail::engine::Copyable<ShaderMask> {
public:
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    void Init();

private:
    void ChangeRect(farsail::engine::Material& m, const farsail::engine::Transform& target);
};

class FrameEffect : public farsail::engine::Copyable<FrameEffect> {
public:
    farsail::engine::Ref<farsail::engine::ui::RawImage> rawImage;
    bool IsBack = false;
    int32_t width = 0;
    int32_t heigh = 0;
    float oneFrameTime = 0.1f;
    float widthFloat = 0, heighFloat = 0;
    float maxWidthFloat = 0, maxHeighFloat = 0;
    int32_t maxCount = 0;
    int32_t index = 0;

protected:
    void OnStart() override;

private:
    static farsail::engine::Routine Play(farsail::engine::Ref<FrameEffect> self);
};
