/*
 * Spreads the glyph quads of a text mesh apart, and lays a text element out anew for the client
 * language. For spacing, ModifyMesh cuts the text into lines, gives each a span in
 * six-per-character counts, gets each character's offset from Shift and moves the quad that the
 * generator's character table names. For the language layout, OnCreate captures the element's
 * current values, fills unset English ones from them and writes one set back; OnStart does the
 * same for line spacing. Capture has to come before writing, since both touch the same properties.
 */
#include "ui/widgets/TextLayout.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Config.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/widgets/NewText.h"

using farsail::engine::Log;
using farsail::engine::TextAnchor;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::Text;
using farsail::engine::ui::UICharInfo;
using farsail::engine::ui::UIVertex;
using farsail::engine::ui::VertexHelper;

// ---------------------------------------------------------------- TextSpacing1

namespace {

enum class Align { Left, Centre, Right };

// Only the horizontal part of the anchor matters here, as the shifts move x alone. The right-hand
// anchors, and any value not listed, fall to the default.
Align AlignOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return Align::Left;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return Align::Centre;
        default:
            return Align::Right;
    }
}

// The shift of the character at stream vertex j of a line starting at `start` with span c.
float Shift(Align align, float spacing, int32_t j, int32_t start, int32_t c) {
    // Take a line of 3 characters followed by another line, so c = 23, with spacing 1. Left gives
    // 0, 1, 2; centre gives -1, 0, 1 (c / 12 = 1, h = 0); right gives -2, -1, 0, which leaves the
    // last character in place. With 4 characters c = 29 and h = 0.5, so centre gives -1.5, -0.5,
    // 0.5, 1.5.
    switch (align) {
        case Align::Left:
            return spacing * static_cast<float>((j - start) / 6);
        case Align::Centre: {
            const float h = (c / 6) % 2 == 0 ? 0.5f : 0.0f;
            return spacing * (static_cast<float>((j - start) / 6 - c / 12) + h);
        }
        case Align::Right:
            return spacing * static_cast<float>((j - start - c) / 6 + 1);
    }
    return 0;
}

}  // namespace

// With the effect inactive or the mesh empty it returns early, and the layout element keeps the
// width it had.
void TextSpacing1::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled() || vh.CurrentVertCount() == 0) {
        return;
    }
    auto* text = Owner()->GetComponent<Text>();
    if (text == nullptr) {
        Log::Error("Missing Text component");
        return;
    }
    const Align align = AlignOf(text->Alignment());
    const std::string& str = text->GetText();
    // The line offsets built from these units are compared with the generator's character indices,
    // so both must count in UTF-16 units; byte offsets of the UTF-8 string would pick wrong quads
    // after any non-ASCII character.
    const std::u16string units = farsail::utf16::FromUtf8(str);
    const std::vector<UICharInfo>& chars = text->CachedTextGenerator().Characters();
    // Binary search, which relies on the table being ordered by index. An index without an entry
    // of its own yields -1 rather than the quad of its neighbour.
    auto quadOf = [&chars](int32_t index) {
        auto at = std::lower_bound(chars.begin(), chars.end(), index,
                                   [](const UICharInfo& c, int32_t i) { return c.index < i; });
        return at != chars.end() && at->index == index ? at->quad : -1;
    };

    // Lines of the text in UTF-16 units, with the index of each line's first unit.
    std::vector<std::pair<int32_t, int32_t>> lines;  // first unit, length
    // Empty text still gives one line of length 0, and a trailing break gives an empty last line:
    // "ab\n" becomes (0, 2) and (3, 0).
    for (size_t from = 0;;) {
        const size_t at = units.find(u'\n', from);
        const size_t end = at == std::u16string::npos ? units.size() : at;
        lines.emplace_back(static_cast<int32_t>(from), static_cast<int32_t>(end - from));
        if (at == std::u16string::npos) {
            break;
        }
        from = at + 1;
    }

    const int32_t quads = vh.CurrentVertCount() / 4;
    bool moved = false;
    float firstShift = 0, lastShift = 0;
    // Declared outside the loop because each line's start is read from the previous line's end.
    Line line;
    UIVertex v;
    for (size_t li = 0; li < lines.size(); ++li) {
        const int32_t n = lines[li].second;
        const bool last = li + 1 == lines.size();
        line._startVertexIndex = li == 0 ? 0 : line._endVertexIndex + 1;
        // For "ab\ncde" the first line takes 18 vertices (0 to 17, c = 17) and the second 18 more
        // (18 to 35, c = 17 + 6 = 23).
        line._vertexCount = (last && lines.size() > 1 ? n : n + 1) * 6;
        line._endVertexIndex = line._startVertexIndex + line._vertexCount - 1;
        const int32_t c = line._endVertexIndex - line._startVertexIndex + (last ? 6 : 0);
        for (int32_t k = 0; k < n; ++k) {
            // A character that drew nothing is skipped but still uses up its k, so those after it
            // keep their larger shift. The upper bound keeps the vertex access inside the mesh.
            const int32_t q = quadOf(lines[li].first + k);
            if (q < 0 || q >= quads) {
                continue;
            }
            const float shift =
                Shift(align, Spacing, line._startVertexIndex + 6 * k, line._startVertexIndex, c);
            // All four corners move by the same amount, so the glyph keeps its shape.
            for (int32_t i = q * 4; i < q * 4 + 4; ++i) {
                vh.PopulateUIVertex(v, i);
                v.position.x += shift;
                vh.SetUIVertex(v, i);
            }
            if (!moved) {
                firstShift = shift;
                moved = true;
            }
            lastShift = shift;
        }
    }

    // In a left-aligned line of 3 characters with Spacing 2, the last shift of 4 is added to the
    // summed advances. Without a font the sum stays 0 and only the shifts count.
    if (auto* element = Owner()->GetComponent<farsail::engine::ui::LayoutElement>()) {
        float width = 0;
        if (const auto& font = text->GetFont()) {
            for (const farsail::engine::ui::CodePoint& cp : farsail::engine::ui::DecodeUtf8(str)) {
                if (cp.value != '\n' && cp.value != '\r') {  // a break has no glyph to measure
                    width += font->Advance(cp.value);
                }
            }
        }
        width += align == Align::Left ? lastShift : firstShift + lastShift;
        element->SetPreferredWidth(width);
    }
}

// ---------------------------------------------------------------- TextRotation

Text* TextRotation::TextOf() const {
    // NewText is itself a Text, and is preferred when present; the result is null if the object
    // has neither.
    if (auto* own = Owner()->GetComponent<NewText>()) {
        return own;
    }
    return Owner()->GetComponent<Text>();
}

void TextRotation::OnCreate() {
    Text* text = TextOf();
    farsail::engine::Transform& t = GetTransform();
    auto* rect = farsail::engine::ui::RectTransform::Of(Owner());
    if (text != nullptr) {
        chineseFontSize = text->FontSize();
        // The offset of one frees 0 to mean "unset"; the cast back below subtracts it again.
        chineseAlignment = static_cast<MyAnchor>(static_cast<int>(text->Alignment()) + 1);
    }
    chineseSize = rect != nullptr ? rect->SizeDelta() : Vec2{};
    chinesePos = t.LocalPosition();
    chineseQuaternion = t.LocalEulerAngles();

    if (EnglishFontSize == 0) {
        EnglishFontSize = chineseFontSize;
    }
    if (RotationDirection == RDEnum::UnRotation) {
        // Only a vector that is zero as a whole counts as unset, so a size with one zero component
        // is kept as given.
        if (EnglishSize == Vec2{}) {
            EnglishSize = chineseSize;
        }
        if (EnglishQuaternion == Vec3{}) {
            EnglishQuaternion = chineseQuaternion;
        }
    } else {
        if (EnglishSize == Vec2{}) {
            // A template of 40 by 200 becomes 200 by 40.
            EnglishSize = {chineseSize.y, chineseSize.x};
        }
        if (EnglishQuaternion == Vec3{}) {
            float turn = RotationDirection == RDEnum::Clockwise ? -90.0f : 90.0f;
            // A negative y scale mirrors the element, which reverses the visible sense of a turn,
            // so the sign flips. From z = 90, Clockwise gives 0 unmirrored and 180 mirrored.
            if (t.LocalScale().y < 0) {
                turn = -turn;
            }
            EnglishQuaternion = {chineseQuaternion.x, chineseQuaternion.y, chineseQuaternion.z + turn};
        }
    }
    // A position of exactly zero cannot be requested for English: it reads as unset and takes the
    // template's.
    if (EnglishPos == Vec3{}) {
        EnglishPos = chinesePos;
    }
    if (EnglishAlignment == MyAnchor::UnAnchor) {
        EnglishAlignment = chineseAlignment;
    }

    const bool english = Config::language == Language::English;
    const MyAnchor alignment = english ? EnglishAlignment : chineseAlignment;
    if (text != nullptr) {
        text->SetFontSize(english ? EnglishFontSize : chineseFontSize);
        // UnAnchor has no matching text alignment (it would cast to -1), so the text then keeps
        // its own.
        if (alignment != MyAnchor::UnAnchor) {
            text->SetAlignment(static_cast<TextAnchor>(static_cast<int>(alignment) - 1));
        }
    }
    if (rect != nullptr) {
        rect->SetSizeDelta(english ? EnglishSize : chineseSize);
    }
    t.SetLocalPosition(english ? EnglishPos : chinesePos);
    t.SetLocalEulerAngles(english ? EnglishQuaternion : chineseQuaternion);
}

void TextRotation::OnStart() {
    Text* text = TextOf();
    if (text == nullptr) {
        return;
    }
    // Read before SetLineSpacing below overwrites it, as the English fallback needs the template's
    // value.
    chineseLineSpacing = text->LineSpacing();
    if (EnglishLineSpacing == 0) {
        EnglishLineSpacing = chineseLineSpacing;
    }
    text->SetLineSpacing(Config::language == Language::English ? EnglishLineSpacing : chineseLineSpacing);
}
