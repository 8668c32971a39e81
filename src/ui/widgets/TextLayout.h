#pragma once
// Letter spacing and per-language layout of text graphics on window templates.
//
// TextSpacing1: a mesh effect that spreads the characters of the text on its object
// apart by `Spacing`, line by line, keeping the line's alignment, and reports the
// widened width to the object's layout element. The shifts count characters the way
// a generator that emits six stream vertices for every character (line breaks and
// rich-text tags included) would: character k of a line moves by
//   left   Spacing * k
//   centre Spacing * (k - c / 12 + h)      h = 0.5 when c / 6 is even, else 0
//   right  Spacing * ((6k - c) / 6 + 1)
// with c the line's span in that count (six per character plus one line break, the
// last line of a text of several lines without it, plus 6 on the last line) and integer
// divisions truncating toward zero. Each character then moves the quad it drew, found
// through the generator's character table; spaces, breaks, tags and characters cut
// off by the rectangle draw nothing and move nothing.
//
// TextRotation: two layouts of one text element. The one on the template (Chinese,
// often turned upright by rotating the element) is captured when the component is
// created; English values left at zero are derived from it (the size swapped and the
// angle turned by 90 degrees for a rotating direction), and the layout of the client
// language is applied once. The line spacing follows before the first frame.
// Main thread only.
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Graphic.h"

namespace farsail::engine::ui {
class Text;
}

class TextSpacing1 : public farsail::engine::Copyable<TextSpacing1, farsail::engine::ui::BaseMeshEffect> {
public:
    // One line of the six-per-character vertex count.
    struct Line {
        int32_t _startVertexIndex = 0;
        int32_t _endVertexIndex = 0;
        int32_t _vertexCount = 0;
    };

    float Spacing = 1;

    void ModifyMesh(farsail::engine::ui::VertexHelper& vh) override;
};

class TextRotation : public farsail::engine::Copyable<TextRotation> {
public:
    enum class RDEnum { Clockwise = 0, AntiClockwise = 1, UnRotation = 2 };
    // The text alignment plus one; UnAnchor: take the template's.
    enum class MyAnchor {
        UnAnchor = 0,
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    RDEnum RotationDirection = RDEnum::Clockwise;
    // English values; zero (UnAnchor) takes or derives the template's.
    int32_t EnglishFontSize = 0;
    farsail::engine::Vec2 EnglishSize;
    farsail::engine::Vec3 EnglishPos;
    farsail::engine::Vec3 EnglishQuaternion;  // Euler angles
    float EnglishLineSpacing = 0;
    MyAnchor EnglishAlignment = MyAnchor::UnAnchor;
    // The template's values, captured when created (the line spacing before the first frame).
    int32_t chineseFontSize = 0;
    farsail::engine::Vec2 chineseSize;
    farsail::engine::Vec3 chinesePos;
    farsail::engine::Vec3 chineseQuaternion;
    float chineseLineSpacing = 0;
    MyAnchor chineseAlignment = MyAnchor::UnAnchor;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    farsail::engine::ui::Text* TextOf() const;
};
