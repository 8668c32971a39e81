#pragma once
// Image graphics: sprites (simple, sliced, tiled, filled) and raw textures. Both show
// engine assets (Sprite and Texture2D, Texture.h: bundle, built-in or made by game
// code), which they share and never own; a sprite or texture since destroyed reads as
// none. An image's pixels per unit is the sprite's divided by the canvas's reference
// pixels per unit (100 without a canvas).
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"

namespace farsail::engine::ui {

class Image : public Copyable<Image, Graphic>, public LayoutElementSource {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // A new sprite marks the image all dirty (layout, vertices, material).
    Sprite* GetSprite() const { return m_sprite.Get(); }
    void SetSprite(Sprite* sprite);
    // Shown instead of the sprite while set; the sprite itself stays.
    Sprite* OverrideSprite() const { return m_override.Get(); }
    void SetOverrideSprite(Sprite* sprite);
    // The override sprite when set (and alive), otherwise the sprite.
    Sprite* ActiveSprite() const {
        Sprite* over = m_override.Get();
        return over != nullptr ? over : m_sprite.Get();
    }

    Type GetType() const { return m_type; }
    void SetType(Type t) { Change(m_type, t); }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool v) { Change(m_preserveAspect, v); }
    bool FillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool v) { Change(m_fillCenter, v); }
    // How a filled image grows with FillAmount.
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m) { Change(m_fillMethod, m); }
    float FillAmount() const { return m_fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float v) { Change(m_fillAmount, math::Clamp01(v)); }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool v) { Change(m_fillClockwise, v); }
    // The edge or corner a fill starts from, numbered per fill method (0 the left or the bottom one).
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int v) { Change(m_fillOrigin, v); }

    float PixelsPerUnit() const;
    // Sizes the element to the active sprite at pixels per unit; anchors collapse to the minimum.
    virtual void SetNativeSize();

    // The sprite's width in canvas units (its borders only for sliced and tiled images); 0 without one.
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

    Ref<Sprite> m_sprite;
    Ref<Sprite> m_override;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1;
    bool m_fillClockwise = true;
    int m_fillOrigin = 0;
};

// A texture (or a part of it, UvRect) drawn over the element's rectangle.
class RawImage : public Copyable<RawImage, Graphic> {
public:
    Texture2D* GetTexture() const { return m_texture.Get(); }
    // A new texture marks the image all dirty.
    void SetTexture(Texture2D* texture);
    Rect UvRect() const { return m_uvRect; }
    // The part of the texture shown, in texture coordinates; (0, 0, 1, 1) the whole.
    void SetUvRect(Rect r);
    // Sizes the element to the shown part of the texture in pixels; anchors collapse to the minimum.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Texture2D> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace farsail::engine::ui
