#pragma once
// Text graphics of the game.
//
// NewText: the interface kit's text with a grey state, a first-colour memory, keyed
// updates and a stricter best fit. The first read or write through Color() stores the
// colour the text had then in `oldColor` (once per component); greying and press tints
// restore it. When created it applies the client language once: English texts get line
// spacing 0.7, every other language switches best fit off. Its mesh build runs a fit
// pass: with best fit, the size the generator chose is stepped down one point at a
// time, to the minimum at most, until the first generated vertex lies at or below the
// rectangle's top and the last at or above its bottom (the pixel-snapping offset of the
// first vertex included). With `TextDebug` set, the generated vertices are handed to
// the overlay graphic on that object.
//
// TextDebug: the overlay that shows one frame later a small green marker at every vertex
// of the inspected text and a label "max,used" with the best-fit maximum and the size used.
//
// Gradient: a two-colour mesh effect for texts. Each vertex gets OneColor blended toward
// TwoColor by where it lies along the direction (m_GradientType), measured over its own
// glyph quad (Every) or over the whole text (Whole); the slopes run along the diagonal
// from the upper corner named to the opposite lower one. The blend is multiplied into
// the vertex colour, so a white text shows the gradient itself.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"

class NewText : public farsail::engine::Copyable<NewText, farsail::engine::ui::Text> {
public:
    bool isGrey = false;
    bool isSetOldColor = false;
    // The colour before the first access through Color(); zero until then.
    farsail::engine::Color oldColor{0, 0, 0, 0};
    // The object whose TextDebug overlay receives the generated vertices; none by default.
    farsail::engine::Ref<farsail::engine::SceneObject> TextDebug;
    // The font size the last fit pass used.
    int32_t textDebugFontSize = 0;
    std::string menuName = "样式";
    int32_t key = -1;
    bool isInArray = false;
    // The index of the keyed updates this text accepts.
    int32_t keyIndex = -1;

    // The current colour, capturing `oldColor` first.
    farsail::engine::Color Color();
    // Captures `oldColor` first, then shows `color`.
    void Color(farsail::engine::Color color);

    using farsail::engine::ui::Text::SetText;
    // Logs the text, ":" and the index, then sets the text when index is keyIndex.
    void SetText(const std::string& str, int32_t index);

protected:
    void OnCreate() override;
    void OnPopulateMesh(farsail::engine::ui::VertexHelper& vh) override;

private:
    void FitPass();
    bool Fits(farsail::engine::Vec2 offsetUnit) const;
    farsail::engine::Vec2 RoundingOffset() const;

    farsail::engine::ui::UIVertex _tmpVerts[4];
};

class TextDebug : public farsail::engine::Copyable<TextDebug, farsail::engine::ui::Graphic> {
public:
    using Marker = std::array<farsail::engine::ui::UIVertex, 4>;

    std::shared_ptr<farsail::engine::ui::Font> font;
    std::vector<Marker> vertexList;
    farsail::engine::Ref<farsail::engine::ui::RectTransform> textRect;
    farsail::engine::Vec3 fixPos;
    // The label object, made once.
    farsail::engine::Ref<farsail::engine::SceneObject> cg;

    // The overlay routine: one frame later, markers for `verts` of the text on `text` and
    // the label "maxSize,nowSize". `bounds` (highest y, lowest y, lowest x, highest x) is not used.
    static farsail::engine::Routine Draw(farsail::engine::Ref<TextDebug> self,
                                         farsail::engine::Ref<farsail::engine::SceneObject> text,
                                         std::vector<farsail::engine::ui::UIVertex> verts,
                                         farsail::engine::Vec4 bounds, int32_t maxSize, int32_t nowSize);

    // A green marker from point a of length b and thickness 1: across for k 0, downward for k 1.
    static Marker GetOneLine(farsail::engine::Vec3 a, float b, int k);

protected:
    void OnPopulateMesh(farsail::engine::ui::VertexHelper& vh) override;

private:
    void MakeLabel(const farsail::engine::ui::RectTransform& inspected);
};

class Gradient : public farsail::engine::Copyable<Gradient, farsail::engine::ui::BaseMeshEffect> {
public:
    enum class Whole { Every = 1, Whole = 2 };
    enum class GradientType {
        TopToDown = 1,
        DownToTop = 2,
        LeftToRight = 3,
        RightToLeft = 4,
        LeftSlope = 5,
        RightSlope = 6
    };

    farsail::engine::Color32 OneColor = farsail::engine::Color32::White();
    farsail::engine::Color32 TwoColor = farsail::engine::Color32::White();
    Whole m_Whole = Whole::Every;
    GradientType m_GradientType = GradientType::TopToDown;
    // Kept for the text styles; the span is chosen by m_Whole.
    bool m_Everyword = false;

    void ModifyMesh(farsail::engine::ui::VertexHelper& vh) override;
};
