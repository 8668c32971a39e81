#pragma once
// Image graphics: sprites (simple, sliced, tiled, filled) and raw textures.
// A sprite is a rectangle of a texture in pixels with optional borders (the nine-slice
// margins) and padding (transparent margins trimmed when packed into an atlas); its
// outer texture rectangle covers the whole sprite, the inner one the part inside the
// borders. An image's pixels per unit is the sprite's divided by the canvas's
// reference pixels per unit (100 without a canvas).
#include <memory>
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"

namespace farsail::engine::ui {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;     // pixels in the texture
    Vec4 border;   // left, bottom, right, top, pixels
    Vec4 padding;  // left, bottom, right, top, pixels
    Vec4 outerUV;  // left, bottom, right, top texture coordinates
    Vec4 innerUV;
    float pixelsPerUnit = 100;
    bool packed = false;  // part of an atlas

    // A sprite over `rect` of `texture`, texture coordinates derived from its size.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture, Rect rect,
                                          Vec4 border = {}, float pixelsPerUnit = 100);
    bool HasBorder() const { return border.x != 0 || border.y != 0 || border.z != 0 || border.w != 0; }
};

class Image : public Copyable<Image, Graphic>, public LayoutElementSource {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& OverrideSprite() const { return m_override; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    // The override sprite when set, otherwise the sprite.
    const std::shared_ptr<Sprite>& ActiveSprite() const {
        return m_override != nullptr ? m_override : m_sprite;
    }

    Type GetType() const { return m_type; }
    void SetType(Type t) { Change(m_type, t); }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool v) { Change(m_preserveAspect, v); }
    bool FillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool v) { Change(m_fillCenter, v); }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m) { Change(m_fillMethod, m); }
    float FillAmount() const { return m_fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float v) { Change(m_fillAmount, math::Clamp01(v)); }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool v) { Change(m_fillClockwise, v); }
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int v) { Change(m_fillOrigin, v); }

    float PixelsPerUnit() const;
    // Sizes the element to the active sprite at pixels per unit; anchors collapse to the minimum.
    virtual void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    // The simple drawing rectangle (x0, y0, x1, y1) after padding and preserve-aspect.
    Vec4 GetDrawingDimensions(bool preserveAspect) const;

private:
    template <class T>
    void Change(T& field, T v) {
        if (field != v) {
            field = v;
            SetVerticesDirty();
        }
    }
    void GenerateSimple(VertexHelper& vh) const;
    void GenerateSliced(VertexHelper& vh) const;
    void GenerateTiled(VertexHelper& vh) const;
    void GenerateFilled(VertexHelper& vh) const;
    void GenerateRadial(VertexHelper& vh, Vec4 drawing, Vec4 uv) const;

    std::shared_ptr<Sprite> m_sprite;
    std::shared_ptr<Sprite> m_override;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1;
    bool m_fillClockwise = true;
    int m_fillOrigin = 0;
};

class RawImage : public Copyable<RawImage, Graphic> {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    Rect UvRect() const { return m_uvRect; }
    void SetUvRect(Rect r);
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace farsail::engine::ui
