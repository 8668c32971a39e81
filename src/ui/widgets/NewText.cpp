/*
 * Builds text meshes, draws their vertices for debugging and tints them with gradients. On a mesh
 * rebuild NewText fills the shared text generator, lowers the font size until the result fits,
 * then turns the generator's vertices into quads. The generator is the state these steps share, so
 * the fit pass has to run before the rounding offset or the vertices are read. If an overlay
 * object is set, copies of the vertices go to a TextDebug routine, which stores markers and asks
 * for its own redraw. Gradient works separately, recolouring whatever vertices the mesh already
 * holds.
 */
#include "ui/widgets/NewText.h"

#include <algorithm>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/widgets/ColourMemory.h"

using farsail::engine::Color32;
using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::NextFrame;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::Vec4;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::TextGenerationSettings;
using farsail::engine::ui::TextGenerator;
using farsail::engine::ui::UIVertex;
using farsail::engine::ui::VertexHelper;

namespace {
const Color32 kMarkerGreen{0, 255, 0, 255};
}  // namespace

// ---------------------------------------------------------------- NewText

farsail::engine::Color NewText::Color() {
    CaptureOldColor(*this);
    return GetColor();
}

void NewText::Color(farsail::engine::Color color) {
    // The capture has to come before SetColor, because afterwards the colour to be remembered
    // would already be overwritten.
    CaptureOldColor(*this);
    SetColor(color);
}

// The log line is written even when the index does not match and the text stays as it is. keyIndex
// starts at -1, so a text whose keyIndex was not set accepts index -1.
void NewText::SetText(const std::string& str, int32_t index) {
    Log::Info(str + ":" + farsail::Format(index));
    if (index == keyIndex) {
        SetText(str);
    }
}

void NewText::OnCreate() {
    farsail::engine::ui::Text::OnCreate();
    if (Config::language == Language::English) {
        SetLineSpacing(0.7f);
    } else {
        SetResizeTextForBestFit(false);
    }
}

// Gives the shift, in local units, that moves the first generated vertex onto the pixel grid;
// applied to all vertices it keeps the glyph shapes intact. Generator positions are in pixels,
// hence the division by PixelsPerUnit(): at 2 pixels per unit an x of 5 becomes 2.5, and if that
// snaps to 3 the offset is 0.5. Without vertices the offset is zero.
Vec2 NewText::RoundingOffset() const {
    const std::vector<UIVertex>& verts = const_cast<NewText*>(this)->CachedTextGenerator().Verts();
    if (verts.empty()) {
        return {};
    }
    const float unit = 1.0f / PixelsPerUnit();
    const Vec2 first{verts.front().position.x * unit, verts.front().position.y * unit};
    return PixelAdjustPoint(first) - first;
}

// Needs at least one generated vertex, since front() and back() are undefined on an empty vector;
// FitPass tests the vertex count before each call.
bool NewText::Fits(Vec2 offset) const {
    const std::vector<UIVertex>& verts = const_cast<NewText*>(this)->CachedTextGenerator().Verts();
    const float unit = 1.0f / PixelsPerUnit();
    const float firstY = verts.front().position.y * unit + offset.y;
    const float lastY = verts.back().position.y * unit + offset.y;
    const RectTransform& rt = GetRectTransform();
    const float height = rt.GetRect().height;
    // Vertex heights are measured from the pivot, so the limits depend on it: a height of 100 with
    // pivot y 0.5 gives 50 and -50, with pivot y 1 it gives 0 and -100.
    const float top = height * (1 - rt.Pivot().y);
    const float bottom = -height * rt.Pivot().y;
    return firstY <= top && lastY >= bottom;
}

// Leaves its result in the cached generator, where OnPopulateMesh picks it up. With best fit off,
// one Populate is enough and textDebugFontSize keeps its earlier value.
void NewText::FitPass() {
    const farsail::engine::Rect r = GetPixelAdjustedRect();
    TextGenerationSettings settings = GetGenerationSettings({r.width, r.height});
    TextGenerator& gen = CachedTextGenerator();
    gen.Populate(GetText(), settings);
    if (!settings.resizeTextForBestFit) {
        return;
    }
    textDebugFontSize = gen.FontSizeUsedForBestFit();
    if (gen.VertexCount() == 0 || Fits(RoundingOffset())) {
        return;
    }
    // With best fit still on, the generator would choose a size itself again instead of using the
    // fontSize set in the loop.
    settings.resizeTextForBestFit = false;
    // Starts at the size already chosen, now as a fixed size, and includes the minimum. If no size
    // fits, the vertices and textDebugFontSize of the minimum remain. For a choice of 24 and a
    // minimum of 20 the sizes tried are 24, 23, 22, 21 and 20.
    for (int size = textDebugFontSize; size >= settings.resizeTextMinSize; --size) {
        textDebugFontSize = size;
        settings.fontSize = size;
        gen.Populate(GetText(), settings);
        if (gen.VertexCount() == 0 || Fits(RoundingOffset())) {
            break;
        }
    }
}

void NewText::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (GetFont() == nullptr) {
        return;
    }
    FitPass();
    const std::vector<UIVertex>& verts = CachedTextGenerator().Verts();
    if (verts.empty()) {
        return;
    }
    // Read after FitPass, because a changed font size also moves the first vertex and so changes
    // the offset.
    const Vec2 offset = RoundingOffset();
    const bool snap = offset.x != 0 || offset.y != 0;
    const float unit = 1.0f / PixelsPerUnit();
    SceneObject* debugObject = TextDebug.Get();
    std::vector<UIVertex> collected;
    Vec4 bounds;  // highest y, lowest y, lowest x, highest x
    if (debugObject != nullptr) {
        collected.reserve(verts.size());
        bounds = {verts.front().position.y * unit, verts.front().position.y * unit,
                  verts.front().position.x * unit, verts.front().position.x * unit};
    }
    for (size_t i = 0; i < verts.size(); ++i) {
        // Vertices come in groups of four, and k is the place within the group. A quad is emitted
        // when k reaches 3, so a trailing incomplete group adds nothing to the mesh: 10 vertices
        // give two quads, and the last two reach only the overlay's copy.
        const size_t k = i & 3;
        _tmpVerts[k] = verts[i];
        _tmpVerts[k].position = _tmpVerts[k].position * unit;
        if (snap) {
            _tmpVerts[k].position.x += offset.x;
            _tmpVerts[k].position.y += offset.y;
        }
        if (debugObject != nullptr) {
            const Vec3 p = _tmpVerts[k].position;
            collected.push_back(_tmpVerts[k]);
            bounds = {std::max(bounds.x, p.y), std::min(bounds.y, p.y), std::min(bounds.z, p.x),
                      std::max(bounds.w, p.x)};
        }
        if (k == 3) {
            vh.AddUIVertexQuad(_tmpVerts);
        }
    }
    if (debugObject == nullptr) {
        return;
    }
    // The leading :: is required: inside NewText the plain name TextDebug means the member
    // reference, not the class.
    if (::TextDebug* overlay = debugObject->GetComponent<::TextDebug>()) {
        const bool bestFit = ResizeTextForBestFit();
        const int32_t maxSize = bestFit ? ResizeTextMaxSize() : 0;
        // textDebugFontSize is refreshed only while best fit is on, so otherwise the text's own
        // font size is reported, with 0 as the maximum.
        const int32_t nowSize = bestFit ? textDebugFontSize : FontSize();
        StartRoutine(::TextDebug::Draw(overlay, Owner(), std::move(collected), bounds, maxSize, nowSize),
                     "TextDebug");
    }
}

// ---------------------------------------------------------------- TextDebug

TextDebug::Marker TextDebug::GetOneLine(Vec3 a, float b, int k) {
    // Corners run clockwise from a, the top left one, with y pointing up. Length 5 from (0, 0)
    // gives (0,0), (5,0), (5,-1), (0,-1) for k 0, and a strip 1 wide reaching down to y -5 for any
    // other k.
    Marker m;
    const float w = k == 0 ? b : 1;
    const float h = k == 0 ? 1 : b;
    const Vec3 corners[4] = {
        {a.x, a.y, a.z}, {a.x + w, a.y, a.z}, {a.x + w, a.y - h, a.z}, {a.x, a.y - h, a.z}};
    for (int i = 0; i < 4; ++i) {
        m[static_cast<size_t>(i)].position = corners[i];
        m[static_cast<size_t>(i)].color = kMarkerGreen;
    }
    return m;
}

// The routine outlives the call that starts it, so it owns the vertices by value and holds both
// objects through Ref. The pointers are resolved after the wait, since either object may be gone
// by then.
Routine TextDebug::Draw(Ref<TextDebug> self, Ref<SceneObject> text, std::vector<UIVertex> verts, Vec4 bounds,
                        int32_t maxSize, int32_t nowSize) {
    (void)bounds;
    co_await NextFrame{};
    TextDebug* overlay = self.Get();
    SceneObject* inspected = text.Get();
    if (overlay == nullptr || inspected == nullptr) {
        co_return;
    }
    RectTransform* rect = RectTransform::Of(inspected);
    if (rect == nullptr) {
        co_return;
    }
    overlay->textRect = rect;
    overlay->vertexList.clear();
    const farsail::engine::Rect r = rect->GetRect();
    // Moves positions measured from the text's pivot to positions measured from its rectangle's
    // centre. For a 200 by 50 rectangle with pivot (0, 1) the shift is (-100, 25), which puts a
    // vertex at the pivot in the top left corner.
    overlay->fixPos = {(rect->Pivot().x - 0.5f) * r.width, (rect->Pivot().y - 0.5f) * r.height, 0};
    for (const UIVertex& v : verts) {
        Marker m = GetOneLine({v.position.x, v.position.y, 0}, 1, 0);
        for (UIVertex& corner : m) {
            corner.position += overlay->fixPos;
        }
        overlay->vertexList.push_back(m);
    }
    // Must precede the read of cg, which is empty until the first label has been made.
    overlay->MakeLabel(*rect);
    if (SceneObject* label = overlay->cg.Get()) {
        if (auto* t = label->GetComponent<farsail::engine::ui::Text>()) {
            t->SetText(farsail::Format(maxSize) + "," + farsail::Format(nowSize));
        }
    }
    // Requests the rebuild in which OnPopulateMesh reads the new vertexList.
    overlay->SetVerticesDirty();
}

// Creates the label under the overlay on first use and afterwards returns early, so its position
// comes from the text inspected at that time.
void TextDebug::MakeLabel(const RectTransform& inspected) {
    if (cg.Get() != nullptr) {
        return;
    }
    SceneObject* label = Engine::Get().CreateObject("label", &GetTransform());
    auto* text = label->AddComponent<farsail::engine::ui::Text>();
    text->SetColor({0, 1, 0, 1});
    if (font != nullptr) {
        text->SetFont(font);
    }
    text->SetFontSize(20);
    RectTransform& rt = text->GetRectTransform();
    // A pivot at the middle of the left edge lets the label grow to the right as its text gets
    // longer. For an inspected width of 200 it starts at x 100.
    rt.SetPivot({0, 0.5f});
    label->GetTransform().SetLocalPosition({inspected.GetRect().width / 2, 0, 0});
    label->GetTransform().SetLocalScale(Vec3::One());
    auto* fitter = label->AddComponent<farsail::engine::ui::ContentSizeFitter>();
    fitter->SetHorizontalFit(farsail::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(farsail::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    cg = label;
}

void TextDebug::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    UIVertex quad[4];
    for (const Marker& m : vertexList) {
        std::copy(m.begin(), m.end(), quad);
        vh.AddUIVertexQuad(quad);
    }
}

// ---------------------------------------------------------------- Gradient

namespace {

// Where a vertex lies along the direction within the box (0 at the start edge, 1 at the end edge).
float Along(Gradient::GradientType type, Vec3 p, float minX, float maxX, float minY, float maxY) {
    const float w = maxX - minX;
    const float h = maxY - minY;
    // A box without width or height would divide by zero, so the fraction counts as 0 there. The
    // reversed directions then return 1, which means pure TwoColor.
    const float fx = w != 0 ? (p.x - minX) / w : 0;
    const float fy = h != 0 ? (p.y - minY) / h : 0;
    switch (type) {
        case Gradient::GradientType::TopToDown:
            return 1 - fy;
        case Gradient::GradientType::DownToTop:
            return fy;
        case Gradient::GradientType::LeftToRight:
            return fx;
        case Gradient::GradientType::RightToLeft:
            return 1 - fx;
        case Gradient::GradientType::LeftSlope:
            // Averages both fractions: the top left corner gives 0, the bottom right 1, and the
            // other two corners 0.5.
            return (fx + (1 - fy)) * 0.5f;
        case Gradient::GradientType::RightSlope:
            return ((1 - fx) + (1 - fy)) * 0.5f;
    }
    return 0;
}

uint8_t Blend(uint8_t a, uint8_t b, float t, uint8_t vertex) {
    const float c = (static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t) *
                    static_cast<float>(vertex) / 255.0f;
    return static_cast<uint8_t>(std::clamp(farsail::engine::math::Round(c), 0.0f, 255.0f));
}

}  // namespace

void Gradient::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled() || vh.CurrentVertCount() == 0) {
        return;
    }
    const int count = vh.CurrentVertCount();
    // The span is the number of vertices sharing one box. Eight vertices form the groups 0 to 3
    // and 4 to 7 with Every, and a single group with Whole.
    const int span = m_Whole == Whole::Whole ? count : 4;
    UIVertex v;
    for (int start = 0; start < count; start += span) {
        const int end = std::min(count, start + span);
        vh.PopulateUIVertex(v, start);
        float minX = v.position.x, maxX = v.position.x, minY = v.position.y, maxY = v.position.y;
        // The box must be complete before any vertex of the group is coloured, hence two loops
        // over the same range. Positions are not changed, only colours.
        for (int i = start + 1; i < end; ++i) {
            vh.PopulateUIVertex(v, i);
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        }
        for (int i = start; i < end; ++i) {
            vh.PopulateUIVertex(v, i);
            const float t = std::clamp(Along(m_GradientType, v.position, minX, maxX, minY, maxY), 0.0f, 1.0f);
            v.color = {
                Blend(OneColor.r, TwoColor.r, t, v.color.r), Blend(OneColor.g, TwoColor.g, t, v.color.g),
                Blend(OneColor.b, TwoColor.b, t, v.color.b), Blend(OneColor.a, TwoColor.a, t, v.color.a)};
            vh.SetUIVertex(v, i);
        }
    }
}
